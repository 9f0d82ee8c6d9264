/*
 * Adds two labels to the progress panel that makePanel builds, in the row it leaves free beneath
 * its own controls: the USER environment variable and the application version.
 */
#include "app/SplashTimeMonitor.h"
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

QUILLO_DEFINE_CLASS(SplashTimeMonitor, TimeMonitor)

Ref<SplashTimeMonitor> SplashTimeMonitor::create()
{
    Ref<SplashTimeMonitor> monitor = makeRef<SplashTimeMonitor>();
    monitor->initStuff();
    return monitor;
}

void SplashTimeMonitor::initStuff()
{
    // The base initStuff is not called, so this panel gets no frame autosave name.
    QGridLayout* layout = makePanel(NSMakeSize(360, 150));
    if (!layout) return;
    QWidget* panel = layout->parentWidget();
    userNameField_ = new QLabel(qEnvironmentVariable("USER"), panel);
    layout->addWidget(userNameField_, 3, 1);
    auto version = new QLabel(panel);
    layout->addWidget(version, 3, 2, Qt::AlignRight);
    setVersionField(version);
}

void SplashTimeMonitor::setVersionField(QLabel* field)
{
    // A null field only clears the pointer.
    versionField_ = field;
    if (field) field->setText(QCoreApplication::applicationVersion());
}
