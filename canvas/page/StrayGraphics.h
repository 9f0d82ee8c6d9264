#pragma once
#include "graphics/Graphic.h"
#include <QList>

// Finds the stray graphics of a page: graphics at most one point wide and high, graphics at most one
// point in one direction that are not lines (of either line class), and graphics lying wholly off the page.
class StrayGraphics {
public:
    using GraphicList = QList<Ref<Graphic>>;

    explicit StrayGraphics(NSRect page) : page_(page) {}

    bool isStray(const Graphic& graphic) const;
    // Takes the stray graphics out of the list, from its end; a group is searched through its
    // components and goes, counted, when none is left. Answers the list's graphics that went (a
    // group's components not among them) and adds every graphic that went to the count.
    GraphicList removeFrom(GraphicList& graphics);
    int count() const { return count_; }

private:
    NSRect page_;
    int count_ = 0;
};
