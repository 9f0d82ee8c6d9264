/*
 * Keeps a long operation and its progress panel in step on one thread. create builds the panel,
 * beginTiming opens a modal session on it, and each report then updates the controls and runs that
 * session once, which is when a click on Stop can arrive. The click only sets userCanceled_; the
 * operation learns of it from the answer to its next percentageDone. endTiming closes the session
 * and hides the panel, after which the monitor can begin again.
 */
#include "app/TimeMonitor.h"
#include "app/controls/GaugeView.h"
#include "app/panels/PanelWindow.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/foundation/StringTable.h"
#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <cstdio>

QUILLO_DEFINE_CLASS(TimeMonitor, Object)

Ref<TimeMonitor> TimeMonitor::create()
{
    Ref<TimeMonitor> monitor = makeRef<TimeMonitor>();
    // initStuff is virtual, so it runs after construction; called from the constructor it would
    // not reach an override.
    monitor->initStuff();
    return monitor;
}

TimeMonitor::TimeMonitor() = default;

TimeMonitor::~TimeMonitor()
{
    // A monitor dropped in the middle of an operation still ends its modal session here, while
    // window_ is alive.
    if (inUse_) {
        std::fputs("Attempting to free a time monitor that's in use\n", stdout);
        endTiming();
    }
    // The lambda captures this but its context is the button, so the connection would outlast the
    // monitor wherever the window does.
    QObject::disconnect(stopConnection_);
    if (window_) window_->setDelegate(nullptr);
}

void TimeMonitor::initStuff()
{
    makePanel(NSMakeSize(340, 110));
    inUse_ = false;
    if (window_) window_->setFrameAutosaveName(FrameName);
}

QGridLayout* TimeMonitor::makePanel(NSSize size)
{
    window_ = makeRef<PanelWindow>(NSMakeRect(0, 0, size.width, size.height));
    WindowHost* host = window_->host();
    // Without a host the control pointers stay null, which is why the other methods test them
    // before use.
    if (!host) return nullptr;
    auto layout = new QGridLayout(host);
    appIconButton_ = new QLabel(host);
    appIconButton_->setPixmap(QApplication::windowIcon().pixmap(48, 48));
    titleTextField_ = new QLabel(host);
    gaugeView_ = new GaugeView(host);
    doneField_ = new QLabel(host);
    cancelButton_ = new QPushButton(localized(QStringLiteral("vorlanLib"), QStringLiteral("Stop")), host);
    stopConnection_ = QObject::connect(cancelButton_, &QPushButton::clicked, cancelButton_, [this] { stop(); });
    layout->addWidget(appIconButton_, 0, 0, 3, 1);
    layout->addWidget(titleTextField_, 0, 1, 1, 2);
    layout->addWidget(gaugeView_, 1, 1, 1, 2);
    layout->addWidget(doneField_, 2, 1);
    layout->addWidget(cancelButton_, 2, 2, Qt::AlignRight);
    return layout;
}

void TimeMonitor::beginTiming(Object*)
{
    if (gaugeView_) gaugeView_->setPercentage(0);
    fraction_ = 0;
    setTitle(QString());
    userCanceled_ = false;
    // A second begin without an end keeps the session already open.
    if (NSApp && !theSession_) theSession_ = NSApp->beginModalSession(window_.get());
    if (window_ && !window_->frameAutosaveName().isEmpty()) window_->setFrameUsingName(window_->frameAutosaveName());
    inUse_ = true;
}

void TimeMonitor::runSessionOnce()
{
    if (NSApp && theSession_) NSApp->runModalSession(theSession_);
}

bool TimeMonitor::percentageDone(float fraction)
{
    // Tested before the session runs, so a Stop pressed during this call still gets true and the
    // next call answers false.
    if (userCanceled_) return false;
    fraction_ = fraction;
    if (gaugeView_) gaugeView_->setPercentage(fraction);
    runSessionOnce();
    return true;
}

bool TimeMonitor::percentageDone(float fraction, int count)
{
    // Tested here as well, so that the count stays as it was once Stop has been pressed.
    if (userCanceled_) return false;
    if (doneField_) doneField_->setText(QString::number(count));
    return percentageDone(fraction);
}

void TimeMonitor::nextStep(float fraction, const QString& title)
{
    // userCanceled_ is neither tested nor cleared, so a Stop pressed earlier still ends the
    // operation at its next percentageDone.
    setTitle(title);
    fraction_ = fraction;
    if (gaugeView_) gaugeView_->setPercentage(fraction);
    runSessionOnce();
}

void TimeMonitor::stop(Object*)
{
    userCanceled_ = true;
}

void TimeMonitor::endTiming(Object*)
{
    if (NSApp && theSession_) NSApp->endModalSession(theSession_);
    theSession_ = nullptr;
    if (window_) window_->orderOut();
    // The user's choice is forgotten here; a caller that needs userCanceled() must read it before
    // ending.
    userCanceled_ = false;
    inUse_ = false;
}

void TimeMonitor::setTitle(const QString& title)
{
    title_ = title;
    if (!titleTextField_) return;
    titleTextField_->setText(title);
    // Draws the title at once, since the operation may work for long before events are handled
    // again.
    titleTextField_->repaint();
}

void TimeMonitor::setWindowTitle(const QString& title)
{
    if (window_) window_->setTitle(title);
}

void TimeMonitor::toggleDeterminancy()
{
    if (gaugeView_) gaugeView_->setIndeterminate(!gaugeView_->isIndeterminate());
}

void TimeMonitor::cantCancel()
{
    if (!cancelButton_) return;
    cancelButton_->hide();
    cancelButton_->setEnabled(false);
}
