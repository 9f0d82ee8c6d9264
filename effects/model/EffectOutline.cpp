/*
 * Archives the outline together with the line width and colour its caller owns; reading stores
 * those two straight into the caller's variables.
 */
#include "effects/model/EffectOutline.h"
#include "effects/model/EffectColor.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

void EffectOutline::takeInitialValues()
{
    endWidth = 4;
    neonNumber = 4;
}

void EffectOutline::takeOffColors(Ref<Color>& lineColor)
{
    // Overwrites the caller's own line colour, not just a member of this struct.
    lineColor = Color::black();
    endColor = Color::white();
}

void EffectOutline::writeRows(Archiver& coder, float lineWidth, const Ref<Color>& lineColor) const
{
    // neonNumber stays out of the row, so reading does not change it.
    coder.encodeValues("ffii", lineWidth, endWidth, stepMethod, neonStepMethod);
    coder.encodeObject(lineColor);
    coder.encodeObject(endColor);
}

void EffectOutline::readRows(Unarchiver& coder, int version, float& lineWidth, Ref<Color>& lineColor)
{
    coder.decodeValues("ffii", &lineWidth, &endWidth, &stepMethod, &neonStepMethod);
    lineColor = readEffectColor(coder, version, Color::black());
    endColor = readEffectColor(coder, version, Color::white());
}
