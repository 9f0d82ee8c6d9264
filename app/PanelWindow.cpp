/*
 * Defines PanelWindow as a class derived from Window, adding nothing else here.
 */
#include "app/PanelWindow.h"

QUILLO_DEFINE_CLASS(PanelWindow, Window)
