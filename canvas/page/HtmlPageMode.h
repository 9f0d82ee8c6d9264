#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Geometry.h"

class GraphicViewGravix;
class GraphicViewVorlanDesign;

// What a product page asks of web publishing about the document it belongs to: whether the document is
// in HTML mode and shows the table preview, the HTML margins of the page's settings record, the page
// border's setting and colour, the drawing of the table preview, and the page colour carried into the
// page's own settings. Web publishing sets it at start-up; without it a page draws no border and no
// preview.
class HtmlPageMode {
public:
    virtual ~HtmlPageMode() = default;

    virtual bool isHTML(const GraphicViewVorlanDesign& page) const = 0;
    // The document's table preview flag; the preview is drawn while it is set, HTML mode or not.
    virtual bool showsTables(const GraphicViewGravix& page) const = 0;
    // The left and top margins of the page's settings record, in points.
    virtual int leftMargin(const GraphicViewVorlanDesign& page) const = 0;
    virtual int topMargin(const GraphicViewVorlanDesign& page) const = 0;
    // The application's page border setting and colour.
    virtual bool drawsBorder() const = 0;
    virtual Ref<Color> borderColor() const = 0;
    // The grid of the page's table over the rectangle.
    virtual void drawTablePreview(GraphicViewGravix& page, const NSRect& rect) = 0;
    // The page takes a new background colour: an HTML page whose own record takes its colour from the
    // page takes it too.
    virtual void pageColorWillChange(GraphicViewVorlanDesign& page, const Ref<Color>& color) = 0;

    // The preview counts as kept current by the page operations only in HTML mode with the preview on.
    bool keepsPreviewCurrent(const GraphicViewGravix& page) const;

    // The mode web publishing set, or null.
    static HtmlPageMode* current();
    // Sets the mode (not owned); null removes it.
    static void set(HtmlPageMode* mode);
};
