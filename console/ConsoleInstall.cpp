/*
 * Hands the installation on to ConsoleHooks, which registers the console's hooks.
 */
#include "console/ConsoleInstall.h"
#include "console/ConsoleHooks.h"

void ConsoleInstall::install() { ConsoleHooks::install(); }
