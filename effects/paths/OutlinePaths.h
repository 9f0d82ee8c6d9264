#pragma once
#include "platform/foundation/Ref.h"
#include <QList>

class Graphic;
class GraphicView;

// The page's helpers for the paths made from outlines (text turned into paths): the contours of one
// character ordered so that the outer one comes last, the inner ones white so that they show as holes,
// and each put on the page selected without drawing.
class OutlinePaths {
public:
    // The path whose end-point rectangle is wider and taller than every other's moves to the end.
    static void putBiggestLast(QList<Ref<Graphic>>& paths);
    // With other than one path: the biggest last, and every path lying within it unfilled, white and
    // filled when needed.
    static void processAddList(QList<Ref<Graphic>>& paths);
    // Selects the graphic and puts it at the front of the page's list and of the selection.
    static void insertGraphicNoDraw(GraphicView& page, Graphic* graphic);
};
