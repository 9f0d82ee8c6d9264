/*
 * Supplies the class definition for PanelWindow, with Window as its base.
 */
#include "app/panels/PanelWindow.h"

QUILLO_DEFINE_CLASS(PanelWindow, Window)
