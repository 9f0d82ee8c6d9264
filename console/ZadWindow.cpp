/*
 * Builds a window from a view's subviews and keeps key equivalents to its content view.
 */
#include "console/ZadWindow.h"

QUILLO_DEFINE_CLASS(ZadWindow, Window)

Ref<ZadWindow> ZadWindow::holding(View* content)
{
    Ref<ZadWindow> window = makeRef<ZadWindow>(content->frame());
    // Loops over a copy, since each removal changes the view's own list.
    for (Ref<View> view : std::vector<Ref<View>>(content->subviews())) {
        view->removeFromSuperview();
        window->contentView()->addSubview(view);
    }
    return window;
}

bool ZadWindow::performKeyEquivalent(Event* event)
{
    return contentView() && contentView()->performKeyEquivalent(event);
}
