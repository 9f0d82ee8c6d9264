/*
 * Registers FlippedView with the class system as a View subclass.
 */
#include "canvas/FlippedView.h"

QUILLO_DEFINE_CLASS(FlippedView, View)
