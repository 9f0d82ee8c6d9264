/*
 * Sets up a finished text effect on a page view: it is measured, placed, selected and activated
 * before it is inserted inside an undo scope.
 */
#include "effects/AutoCreate.h"
#include "canvas/CanvasServices.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "effects/text/GXGraphic.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/views/View.h"

void autoCreateIn(GXGraphic& graphic, View& page)
{
    auto* services = dynamic_cast<PageViewServices*>(&page);
    if (!services)
        return;
    services->deselectAll(nullptr);
    CanvasServices::shared().setCurrentGraphic(nullptr);
    const NSRect visible = page.visibleRect();
    graphic.getCopyRect();
    NSRect bounds;
    bounds.size = graphic.copyRect().size;
    bounds.origin = services->grid(visible.origin);
    // The test is made at the snapped origin; an effect of 200 by 100 in a visible area of 600 by
    // 800 at (0, 0) then moves to (200, 350).
    if (NSContainsRect(visible, bounds)) {
        bounds.origin.x = NSMidX(visible) - bounds.size.width / 2;
        bounds.origin.y = NSMidY(visible) - bounds.size.height / 2;
    }
    graphic.setBounds(bounds);
    graphic.setDrawRect(bounds);
    graphic.recalcOuterBounds();
    graphic.select();
    graphic.activate();
    // Opened before the insertion so that undo covers it.
    ChangeScope change(CreateGraphicsChange::onPage(&page, &graphic), &page);
    services->insertGraphic(&graphic);
    page.scrollRectToVisible(bounds);
}
