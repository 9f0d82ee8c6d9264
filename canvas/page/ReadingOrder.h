#pragma once
#include "graphics/Graphic.h"
#include <QList>

// The order in which a reader meets graphics on a page: top edges from the top down, then left edges
// from the left.
class ReadingOrder {
public:
    using GraphicList = QList<Ref<Graphic>>;

    // Sorts the graphics; those level with each other and at the same left edge keep their order.
    static void sort(GraphicList& graphics);
    // The text-carrying graphics among the given ones in reading order, groups opened where they hold
    // text (their components in reading order within the group).
    static GraphicList textGraphics(const GraphicList& graphics);
};
