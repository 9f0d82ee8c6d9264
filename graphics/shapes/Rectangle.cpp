/*
 * Draws the box as an outline, a fill or both, each in a plain and a rotated form chosen by
 * RotationSet. Unfilled is tested first, so a rectangle neither filled nor framed still gets its
 * outline; with a side below one unit nothing is drawn.
 */
#include "graphics/shapes/Rectangle.h"
#include "graphics/PSOperations.h"
#include "platform/foundation/Archivable.h"

QUILLO_DEFINE_CLASS(Rectangle, Graphic)
QUILLO_ARCHIVABLE(Rectangle, 0)

bool Rectangle::draw()
{
    const float x = bounds_.origin.x, y = bounds_.origin.y, w = bounds_.size.width, h = bounds_.size.height;
    if (w < 1 || h < 1)
        return false;
    const bool rotated = g2Flag(RotationSet);
    if (!isFilled()) {
        rotated ? PSrFramedRectangle(rotation_, x, y, w, h) : PSFramedRectangle(x, y, w, h);
    } else if (!isFramed()) {
        rotated ? PSrFilledRectangle(rotation_, x, y, w, h) : PSFilledRectangle(x, y, w, h);
    } else {
        const float gray = outlineGray();
        rotated ? PSrRectangle(gray, rotation_, x, y, w, h) : PSRectangle2(gray, x, y, w, h);
    }
    return true;
}
