#pragma once
#include "platform/foundation/Geometry.h"
#include <QImage>
#include <functional>

class Pasteboard;
class View;

// A drag out of a view: the image follows the pointer while the drag pasteboard's contents travel
// through Qt's drag and drop, to a view of this program (DragDestination) or to another program. The
// drag runs until it is dropped or given up, and answers the operation the destination took
// (NSDragOperationNone when refused). Tests put a runner of their own in place of Qt's drag.
class DragSession {
public:
    struct Request {
        QImage image;
        // Where the image's lower-left corner starts, and where the pointer was pressed (window base).
        NSPoint imageOrigin;
        NSPoint pointer;
        View* source = nullptr;
        Pasteboard* pasteboard = nullptr;
        // The operations the source allows (NSDragOperation... bits).
        unsigned operationMask = 0;
        bool slideBack = true;
    };
    using Runner = std::function<unsigned(const Request&)>;

    static unsigned dragImage(const Request& request);
    // Replaces the drag (null restores Qt's); answers the one it replaced.
    static Runner setRunner(Runner runner);

private:
    static unsigned runWithQt(const Request& request);
};
