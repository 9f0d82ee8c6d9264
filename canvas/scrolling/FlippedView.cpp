/*
 * Holds only the class definition; the behaviour is in the header.
 */
#include "canvas/scrolling/FlippedView.h"

QUILLO_DEFINE_CLASS(FlippedView, View)
