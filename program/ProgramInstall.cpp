/*
 * Forwards to the install and uninstall functions of the libraries, one after another and with no
 * state of its own, so the order of the lines is the order in which the libraries are installed.
 */
#include "program/ProgramInstall.h"
#include "animation/AnimationInstall.h"
#include "app/AppInstall.h"
#include "canvas/CanvasInstall.h"
#include "console/ConsoleInstall.h"
#include "effects/EffectsInstall.h"
#include "inspectors/InspectorsInstall.h"
#include "trace/TraceInstall.h"
#include "web/WebInstall.h"

void ProgramInstall::installLibraries()
{
    CanvasInstall::install();
    AppInstall::install();
    EffectsInstall::install();
    InspectorsInstall::install();
    WebInstall::install();
}

void ProgramInstall::installPanels()
{
    TraceInstall::install();
    ConsoleInstall::install();
    AnimationInstall::install();
}

void ProgramInstall::uninstallPanels() { TraceInstall::uninstall(); }
