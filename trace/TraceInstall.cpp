/*
 * Passes installing and uninstalling on to the trace panel's controller.
 */
#include "trace/TraceInstall.h"
#include "trace/TracerControl.h"

void TraceInstall::install() { TracerControl::install(); }

void TraceInstall::uninstall() { TracerControl::uninstall(); }
