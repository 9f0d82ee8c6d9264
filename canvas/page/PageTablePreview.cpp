/*
 * Draws what an HTML page mode adds to a page and works out the rectangles its table preview
 * affects. The mode is looked up once, in the constructor; without one the margins are 0 and
 * nothing is drawn.
 */
#include "canvas/page/PageTablePreview.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/HtmlPageMode.h"
#include "graphics/GraphicDrawing.h"
#include "platform/dps/DrawContext.h"

PageTablePreview::PageTablePreview(const GraphicViewGravix& page) : page_(page), mode_(HtmlPageMode::current()) {}

float PageTablePreview::leftMargin() const { return mode_ ? float(mode_->leftMargin(page_)) : 0.0f; }

float PageTablePreview::topMargin() const { return mode_ ? float(mode_->topMargin(page_)) : 0.0f; }

bool PageTablePreview::keptCurrent() const { return mode_ && mode_->keepsPreviewCurrent(page_); }

NSRect PageTablePreview::borderRect() const
{
    const NSRect bounds = page_.bounds();
    const float left = leftMargin();
    const float top = topMargin();
    // Bounds of 600 x 800 at the origin with margins 20 and 10 give a border at (20, 10) of 560 x
    // 780.
    return NSMakeRect(bounds.origin.x + left, top, bounds.size.width - 2 * left, bounds.size.height - 2 * top);
}

void PageTablePreview::drawBorderAndPreview(const NSRect& rect) const
{
    if (!mode_)
        return;
    DrawContext* context = DrawContext::current();
    if (context && mode_->drawsBorder()) {
        const NSRect border = borderRect();
        context->gsave();
        setDrawingColor(*context, mode_->borderColor().get());
        // Width 0 asks for the thinnest line the device can draw, whatever the zoom.
        context->setlinewidth(0);
        context->rectstroke(border.origin.x, border.origin.y, border.size.width, border.size.height);
        context->grestore();
    }
    if (mode_->showsTables(page_))
        mode_->drawTablePreview(const_cast<GraphicViewGravix&>(page_), rect);
}

NSRect PageTablePreview::tableArea(const NSRect& rect) const
{
    // For margins 20 and 10 and a height of 800 the square runs from (18, 790) to (20, 792), just
    // outside the corner.
    const NSRect corner = NSMakeRect(leftMargin() - 2, page_.bounds().size.height - topMargin(), 2, 2);
    return NSUnionRect(rect, corner);
}

NSRect PageTablePreview::tableAreaOfAllGraphics() const
{
    return tableArea(GraphicView::getBBoxOfArray(page_.glist()));
}
