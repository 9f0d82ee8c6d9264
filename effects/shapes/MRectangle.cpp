/*
 * Draws a rectangle from (0, 0) at the size of drawRect_, as a path, a frame or a fill, and
 * decides when smoothing may be switched on.
 */
#include "effects/shapes/MRectangle.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/PSOperations.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"

QUILLO_DEFINE_CLASS(MRectangle, MetaGraphic)
QUILLO_ARCHIVABLE(MRectangle, MetaGraphic::ClassVersion)
QUILLO_CAPABILITIES(MRectangle, Capability::ArrowsInside)

static const bool mRectangleTwinRegistered
    = (Graphic::setPlainGraphic(MRectangle::staticClass(), Rectangle::staticClass()), true);

QString MRectangle::title() const { return localized("vorlanLib", "Rectangle"); }

void MRectangle::drawPath() { PSrectpath(0, 0, drawRect_.size.width, drawRect_.size.height); }

void MRectangle::drawPathAndStroke() { PSFramedRectangle(0, 0, drawRect_.size.width, drawRect_.size.height); }

void MRectangle::drawPathAndFill() { PSFilledRectangle(0, 0, drawRect_.size.width, drawRect_.size.height); }

void MRectangle::changeOverSample(bool flag)
{
    // Only switching on can be refused, and only if every condition holds: an outline of 1.5
    // without fill, neon or rotation is refused, one of 2 is not. Switching off goes straight
    // through.
    if (flag && !useFill() && !useNeon() && outWidth() < 2 && rotation_ == 0)
        return;
    MetaGraphic::changeOverSample(flag);
}
