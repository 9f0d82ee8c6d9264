/*
 * Passes the end of the session to the application; the default file opening only prints a notice.
 */
#include "app/AppDelegateVorlanDesign.h"
#include "app/AppVorlanDesign.h"
#include <cstdio>

void AppDelegateVorlanDesign::powerOff()
{
    app_.powerOff();
}

void AppDelegateVorlanDesign::openCommandLineFiles()
{
    std::fputs("AppDelegateVD subclass should implement\n", stdout);
}
