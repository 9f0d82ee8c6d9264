#include "effects/AutoCreate.h"
#include "canvas/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "effects/GXGraphic.h"

void autoCreateIn(GXGraphic& graphic, GraphicView& view)
{
    view.deselectAll();
    view.setCurrentGraphic(nullptr);
    const NSRect visible = view.visibleRect();
    graphic.getCopyRect();
    NSRect bounds;
    bounds.size = graphic.copyRect().size;
    bounds.origin = view.grid(visible.origin);
    if (NSContainsRect(visible, bounds)) {
        bounds.origin.x = NSMidX(visible) - bounds.size.width / 2;
        bounds.origin.y = NSMidY(visible) - bounds.size.height / 2;
    }
    graphic.setBounds(bounds);
    graphic.setDrawRect(bounds);
    graphic.recalcOuterBounds();
    graphic.select();
    graphic.activate();
    ChangeScope change(makeRef<CreateGraphicsChange>(&view, &graphic), &view);
    view.insertGraphic(&graphic);
    view.scrollRectToVisible(bounds);
}
