/*
 * Holds the class definition macro that names View as AcceptingView's superclass.
 */
#include "canvas/AcceptingView.h"

QUILLO_DEFINE_CLASS(AcceptingView, View)
