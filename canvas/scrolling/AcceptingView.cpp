/*
 * Defines the class of a view whose behaviour sits in its header.
 */
#include "canvas/scrolling/AcceptingView.h"

QUILLO_DEFINE_CLASS(AcceptingView, View)
