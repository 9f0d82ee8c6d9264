#pragma once
#include "platform/foundation/Ref.h"
#include <QList>
#include <functional>

class Graphic;
class GraphicView;

// What a page adds while it is written as PostScript, for printing and EPS: the procedure set and the
// procedures of the patterns its graphics use, the print scaling of the page setup, and the showpage
// that ends EPS output.
class PagePostScript {
public:
    using GraphicList = QList<Ref<Graphic>>;

    explicit PagePostScript(GraphicView& page) : page_(page) {}

    // Defines the procedure set and the procedures of the patterns the page's graphics use.
    void blastOutDefs();
    void endPageSetup();
    void addToPageSetup();
    // EPS output ends with a showpage; printing does not.
    static void doShowPage();
    // Defines the patterns the graphics use, in the page's own context when none is current.
    void emitPatternsInList(const GraphicList& graphics);

private:
    // The drawing of a print job or an export has its context current already; otherwise the page's own.
    void withDrawingFocus(const std::function<void()>& draw);

    GraphicView& page_;
};
