#include "app/controls/QLDataWell.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(QLDataWell, View)

void QLDataWell::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return;
    const NSRect box = bounds();
    context->gsave();
    context->setgray(0.5);
    context->rectfill(box.origin.x, box.origin.y, box.size.width, box.size.height);
    context->setgray(0.85);
    context->rectfill(box.origin.x + 1, box.origin.y + 1, box.size.width - 2, box.size.height - 2);
    context->grestore();
}
