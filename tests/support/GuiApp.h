#pragma once
#include <QGuiApplication>

// Fonts load through QRawFont, which needs a QGuiApplication: made on first use, kept for the run.
inline QGuiApplication& guiApp()
{
    static int argc = 1;
    static char name[] = "test_dps";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = QGuiApplication::instance()
        ? static_cast<QGuiApplication*>(QGuiApplication::instance())
        : new QGuiApplication(argc, argv);
    return *app;
}
