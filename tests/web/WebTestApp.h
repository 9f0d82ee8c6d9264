#pragma once
#include <QApplication>

// The web tests' application: a widgets application, since the export's panel accessory is a widget;
// made on first use and kept for the run.
inline QApplication& webTestApp()
{
    static int argc = 1;
    static char name[] = "test_web";
    static char* argv[] = {name, nullptr};
    static QApplication* app = qobject_cast<QApplication*>(QCoreApplication::instance())
        ? qobject_cast<QApplication*>(QCoreApplication::instance())
        : new QApplication(argc, argv);
    return *app;
}
