/*
 * Supplies a fill's starting values and off colours, and archives its settings as one row of
 * numbers followed by three colours, which must be read back in that order.
 */
#include "effects/model/EffectFill.h"
#include "effects/model/EffectColor.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

void EffectFill::takeInitialValues()
{
    method = 2;
    direction = 3;
    numSteps = 40;
    lineWidth = 0.15f;
    offset = NSMakePoint(0.42f, 0.62f);
}

void EffectFill::takeOffColors()
{
    startColor = Color::black();
    endColor = underLineColor = Color::white();
}

void EffectFill::writeRows(Archiver& coder) const
{
    // numSteps is not in this row, so readRows keeps whatever count the fill already has.
    coder.encodeValues("iifff", method, direction, lineWidth, offset.x, offset.y);
    coder.encodeObject(startColor);
    coder.encodeObject(endColor);
    coder.encodeObject(underLineColor);
}

void EffectFill::readRows(Unarchiver& coder, int version)
{
    coder.decodeValues("iifff", &method, &direction, &lineWidth, &offset.x, &offset.y);
    // These fallbacks match takeOffColors; change both together.
    startColor = readEffectColor(coder, version, Color::black());
    endColor = readEffectColor(coder, version, Color::white());
    underLineColor = readEffectColor(coder, version, Color::white());
}
