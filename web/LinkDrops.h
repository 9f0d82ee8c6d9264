#pragma once
#include "canvas/exchange/PageLinkDrops.h"

class Graphic;
class GraphicViewGravix;

// Links by dragging onto a page: a URL dropped from a browser makes the graphics under the point links
// (each its own undoable "URL change") or, on empty canvas, a new text effect showing the link; a
// dropped HTML file does the same with its path relative to the document's export folder. A drag that
// carries an image is left to the page.
class LinkDrops : public PageLinkDrops {
public:
    // What a drop at a point made, or would make.
    enum Result { NothingMade = 0, NewGraphic = 1, GraphicsLinked = 2 };

    QStringList draggedTypes() const override;
    bool takesDrag(GraphicView& page, DraggingInfo* info) override;
    unsigned draggingUpdated(GraphicView& page, DraggingInfo* info) override;
    bool performDragOperation(GraphicView& page, DraggingInfo* info) override;
    void concludeDragOperation(GraphicView& page, DraggingInfo* info) override;
    bool loadFile(GraphicView& page, const QString& path, const QString& extension, bool doLink, NSPoint point,
                  bool* loaded) override;

    // Whether the types are a link drag: a URL type and no image.
    static bool weShallHandleIt(const QStringList& types);
    // Links the graphics at the point (page coordinates) to the URL, or places a new text effect showing
    // the title (or the URL); with an empty URL only answers what a drop would do. A null title is none.
    static int acceptsURL(GraphicViewGravix& page, const QString& url, const QString& title, NSPoint point);
    // The application and the window come forward, and the URL inspector shows.
    static void afterDrop(GraphicViewGravix& page);
    // The one instance, which WebInstall hands to the pages.
    static LinkDrops& shared();

private:
    static void linkGraphic(GraphicViewGravix& page, Graphic* graphic, const QString& url, const QString& title);
    static bool placeLinkedTextEffect(GraphicViewGravix& page, const QString& url, const QString& title, NSPoint point);
};
