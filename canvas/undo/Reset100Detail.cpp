/*
 * Saves and restores a graphic's scale, rotation and flips as one set, so that they are read and
 * set together in a single call.
 */
#include "canvas/undo/Reset100Detail.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_CLASS(Reset100Detail, ChangeDetail)

Reset100Detail::Transform Reset100Detail::read() const
{
    Transform t;
    graphic()->getXScale(&t.xscale, &t.yscale, &t.rotation, &t.hFlip, &t.vFlip);
    return t;
}

void Reset100Detail::apply(const Transform& t)
{
    graphic()->setXScale(t.xscale, t.yscale, t.rotation, t.hFlip, t.vFlip);
}

void Reset100Detail::recordIt()
{
    old_ = read();
}

void Reset100Detail::undoIt()
{
    // Read before the old set is applied, or redo would have nothing to return to.
    new_ = read();
    apply(old_);
}

void Reset100Detail::redoIt()
{
    apply(new_);
}
