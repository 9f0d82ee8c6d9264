#pragma once
#include "platform/foundation/Geometry.h"
#include <QString>
#include <QStringList>

class DraggingInfo;
class GraphicView;

// What a higher subsystem (the web subsystem: links by dragging) does with drags over a page before the
// page's own handling. The page registers its extra types, asks `takesDrag` in each drag method and
// gives a dropped file to `loadFile` first. Until one is set, pages handle every drag themselves.
class PageLinkDrops {
public:
    virtual ~PageLinkDrops() = default;

    virtual QStringList draggedTypes() const = 0;
    // Whether the drag goes to the methods below instead of the page's own.
    virtual bool takesDrag(GraphicView& page, DraggingInfo* info) = 0;
    virtual unsigned draggingUpdated(GraphicView& page, DraggingInfo* info) = 0;
    virtual bool performDragOperation(GraphicView& page, DraggingInfo* info) = 0;
    virtual void concludeDragOperation(GraphicView& page, DraggingInfo* info) = 0;
    // Whether it took the dropped file; when it did, `loaded` says whether something was made of it.
    virtual bool loadFile(GraphicView& page, const QString& path, const QString& extension, bool doLink, NSPoint point,
                          bool* loaded) = 0;

    // The handler in force, or null; set (not owned) by the subsystem at start-up.
    static PageLinkDrops* shared();
    static void setShared(PageLinkDrops* drops);
};
