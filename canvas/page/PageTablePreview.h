#pragma once
#include "platform/foundation/Geometry.h"

class GraphicViewGravix;
class HtmlPageMode;

// The HTML page mode of one product page: the border inset by the page's HTML margins, the table
// preview drawn after it, and the areas that keep the preview current while graphics change. Without
// web publishing's mode a page draws neither and keeps nothing current.
class PageTablePreview {
public:
    explicit PageTablePreview(const GraphicViewGravix& page);

    // The border (when the application draws one), then the preview when the document shows it.
    void drawBorderAndPreview(const NSRect& rect) const;
    // The page's bounds less the left margin on either side and the top margin above and below.
    NSRect borderRect() const;
    // The rectangle and the 2 x 2 square at the table's top-left corner: every grid line the rectangle's
    // graphics can move lies inside.
    NSRect tableArea(const NSRect& rect) const;
    // The table area of the bounding box of all the page's graphics.
    NSRect tableAreaOfAllGraphics() const;
    // The document is in HTML mode and shows the preview.
    bool keptCurrent() const;
    float leftMargin() const;
    float topMargin() const;

private:
    const GraphicViewGravix& page_;
    HtmlPageMode* mode_;
};
