/*
 * Draws a rounded box with one of six operations, picked by fill, outline and rotation, and stores
 * its radius as a percentage so that the corners follow the box when its smaller side changes.
 */
#include "graphics/shapes/RoundBox.h"
#include "graphics/PSOperations.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(RoundBox, Graphic)
QUILLO_ARCHIVABLE(RoundBox, 0)

void RoundBox::init()
{
    Graphic::init();
    radius_ = DefaultRadius;
}

float RoundBox::cornerRadius() const
{
    // On a 200 by 80 box a radius of 50 gives 40 units, half the height; 25 gives 20.
    return radius_ / 100 * std::min(bounds_.size.width, bounds_.size.height);
}

bool RoundBox::draw()
{
    const float x = bounds_.origin.x, y = bounds_.origin.y, w = bounds_.size.width, h = bounds_.size.height;
    if (w < 1 || h < 1)
        return false;
    const float k = cornerRadius();
    const bool rotated = g2Flag(RotationSet);
    // An unfilled box is framed without asking isFramed(), so the outline flag matters only once
    // there is a fill.
    if (!isFilled()) {
        rotated ? PSrFramedRoundBox(rotation_, k, x, y, w, h) : PSFramedRoundBox(k, x, y, w, h);
    } else if (!isFramed()) {
        rotated ? PSrFilledRoundBox(rotation_, k, x, y, w, h) : PSFilledRoundBox(k, x, y, w, h);
    } else {
        const float gray = outlineGray();
        rotated ? PSrRoundBox(gray, rotation_, k, x, y, w, h) : PSRoundBox(gray, k, x, y, w, h);
    }
    return true;
}

void RoundBox::encodeWithCoder(Archiver& coder) const
{
    Graphic::encodeWithCoder(coder);
    // Follows the base's values; initWithCoder must read in the same order.
    coder.encodeValues("f", radius_);
}

void RoundBox::initWithCoder(Unarchiver& coder)
{
    Graphic::initWithCoder(coder);
    coder.decodeValues("f", &radius_);
}
