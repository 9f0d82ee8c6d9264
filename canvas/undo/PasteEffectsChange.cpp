/*
 * Makes the inherited undo and redo work through PasteEffectsDetail for each graphic.
 */
#include "canvas/undo/PasteEffectsChange.h"
#include "canvas/undo/PasteEffectsDetail.h"

QUILLO_DEFINE_CLASS(PasteEffectsChange, SimpleGraphicsChange)

const Class* PasteEffectsChange::changeDetailClass() const
{
    return &PasteEffectsDetail::staticClass();
}
