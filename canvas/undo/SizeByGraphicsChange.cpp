/*
 * Saves every graphic's geometry in the order of graphics_, and undo matches the two lists by
 * index. Redo does not use saved sizes: it grows the graphics by the same vector again, starting
 * from the restored geometry.
 */
#include "canvas/undo/SizeByGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SizeByGraphicsChange, GraphicsChange)

void SizeByGraphicsChange::changeSizesBy(NSSize delta)
{
    for (const Ref<Graphic>& graphic : graphics_)
        graphic->changeSizeBy(&delta);
}

void SizeByGraphicsChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    old_.clear();
    for (const Ref<Graphic>& graphic : graphics_)
        old_.append(graphic->geometry());
}

void SizeByGraphicsChange::undoDetails()
{
    for (qsizetype i = 0; i < graphics_.size() && i < old_.size(); ++i)
        graphics_[i]->setGeometry(old_[i]);
}

void SizeByGraphicsChange::redoDetails()
{
    changeSizesBy(NSMakeSize(sizeBy_.x, sizeBy_.y));
}
