/*
 * Draws a box with rounded corners and manages their radius, which is stored as an absolute length
 * in radial_.radius. Relative values are converted against half the shorter side of bounds_ on the
 * way in and out. The drawing methods subtract the radius without checking it; isValid is where it
 * is cut down to fit.
 */
#include "effects/shapes/MRoundBox.h"
#include "effects/EffectInspectorServices.h"
#include "graphics/PSOperations.h"
#include "graphics/shapes/RoundBox.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(MRoundBox, MetaGraphic)
QUILLO_ARCHIVABLE(MRoundBox, MetaGraphic::ClassVersion)

static const bool mRoundBoxTwinRegistered
    = (Graphic::setPlainGraphic(MRoundBox::staticClass(), RoundBox::staticClass()), true);

void MRoundBox::init()
{
    MetaGraphic::init();
    radial_.radius = DefaultRadius;
}

QString MRoundBox::title() const { return localized("vorlanLib", "Round Box"); }

void MRoundBox::drawPath()
{
    // The operators take the straight parts between the corners: a box 100 by 60 with radius 10
    // passes 80 and 40.
    PSNewRoundBoxPath(radial_.radius, drawRect_.size.width - 2 * radial_.radius, drawRect_.size.height - 2 * radial_.radius);
}

void MRoundBox::drawPathAndStroke()
{
    PSNewFramedRoundBox(radial_.radius, drawRect_.size.width - 2 * radial_.radius, drawRect_.size.height - 2 * radial_.radius);
}

void MRoundBox::drawPathAndFill()
{
    PSNewFilledRoundBox(radial_.radius, drawRect_.size.width - 2 * radial_.radius, drawRect_.size.height - 2 * radial_.radius);
}

// A corner radius is no negative and no larger than the largest offset; a relative one is a fraction
// of half the shorter side, from 0.
static bool usableRadius(float radius) { return radius >= 0 && radius <= MetaGraphic::MaxOffset; }

void MRoundBox::changeRadius(const float* value)
{
    if (!value || !usableRadius(*value))
        return;
    radial_.radius = *value;
    redrawIf(true);
}

float MRoundBox::relativeToRadius(float fraction) const
{
    // In a box 100 by 60, a fraction of 0.5 gives 0.5 * 60 / 2 = 15.
    return fraction * std::min(bounds_.size.width, bounds_.size.height) / 2;
}

float MRoundBox::radiusToRelative() const
{
    const float half = std::min(bounds_.size.width, bounds_.size.height) / 2;
    // A box with no width or height would divide by 0, so it answers 0.
    return half == 0 ? 0 : radial_.radius / half;
}

void MRoundBox::changeRelativeRadius(const float* value)
{
    if (!value || !usableRadius(*value))
        return;
    redrawIf(true);
    radial_.radius = relativeToRadius(*value);
}

const float* MRoundBox::relativeRadiusPtr() const
{
    // Shared by all round boxes: the next call overwrites the value.
    static float shared;
    shared = radiusToRelative();
    return &shared;
}

void MRoundBox::changeRadiusIsRelative(bool flag)
{
    gx2Flags_.set(RadiusIsRelative, flag);
    redrawIf(true);
}

bool MRoundBox::isValid()
{
    // This check also changes the object: in a box 25 by 40 the limit is 12.5 rounded down, so a
    // radius of 20 becomes 12.
    const float largest = std::floor(std::min(drawRect_.size.width / 2, drawRect_.size.height / 2));
    if (radial_.radius > largest)
        radial_.radius = largest;
    return MetaGraphic::isValid();
}

Object* MRoundBox::firstInspector()
{
    EffectInspectorServices* controller = EffectInspectorServices::shared();
    return controller ? controller->objectRadiusInspector() : nullptr;
}

Object* MRoundBox::defaultInspector() { return firstInspector(); }

void MRoundBox::encodeWithCoder(Archiver& coder) const
{
    MetaGraphic::encodeWithCoder(coder);
    coder.encodeValues("f", radial_.radius);
}

void MRoundBox::initWithCoder(Unarchiver& coder)
{
    MetaGraphic::initWithCoder(coder);
    // Read after the inherited data, in the order encodeWithCoder writes.
    coder.decodeValues("f", &radial_.radius);
}
