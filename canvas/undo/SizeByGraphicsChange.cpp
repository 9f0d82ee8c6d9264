#include "canvas/undo/SizeByGraphicsChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(SizeByGraphicsChange, GraphicsChange)

void SizeByGraphicsChange::changeSizesBy(NSSize delta)
{
    for (const Ref<Graphic>& graphic : graphics_)
        graphic->changeSizeBy(&delta);
}

void SizeByGraphicsChange::undoDetails()
{
    changeSizesBy(NSMakeSize(-sizeBy_.x, -sizeBy_.y));
}

void SizeByGraphicsChange::redoDetails()
{
    changeSizesBy(NSMakeSize(sizeBy_.x, sizeBy_.y));
}
