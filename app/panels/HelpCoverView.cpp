/*
 * Redirects hits within its frame to the control it was given.
 */
#include "app/panels/HelpCoverView.h"

QUILLO_DEFINE_CLASS(HelpCoverView, View)

View* HelpCoverView::hitTest(NSPoint pointInSuperview)
{
    return NSPointInRect(pointInSuperview, frame()) ? realUIObject_ : nullptr;
}
