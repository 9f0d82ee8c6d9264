/*
 * Saves an arc's shape before the edit and exchanges it with the edited one on undo.
 */
#include "canvas/undo/ArcMoveChange.h"
#include "graphics/Graphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(ArcMoveChange, GraphicsChange)

ArcMoveChange::Shape ArcMoveChange::read() const
{
    Shape shape;
    graphic_->getStartAngle(&shape.startAngle, &shape.endAngle, &shape.radius, &shape.bounds);
    return shape;
}

void ArcMoveChange::apply(const Shape& shape)
{
    graphic_->setStartAngle(shape.startAngle, shape.endAngle, shape.radius, shape.bounds);
}

void ArcMoveChange::saveBeforeChange()
{
    GraphicsChange::saveBeforeChange();
    if (graphic_)
        old_ = read();
}

void ArcMoveChange::undoDetails()
{
    // Must precede apply, which overwrites the edited shape that redo needs.
    new_ = read();
    apply(old_);
}

void ArcMoveChange::redoDetails() { apply(new_); }
