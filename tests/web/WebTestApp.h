#pragma once
#include "tests/app/AppTestSupport.h"
#include <QApplication>

// The web tests' application: the program's own widgets application (the export's panel accessory is a
// widget, and the settings panels run in the application's tests), made on first use and kept for the run.
inline QApplication& webTestApp()
{
    return *appTestApplication();
}
