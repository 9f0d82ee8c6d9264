/*
 * Supplies the rose's starting values and off colours and archives its angle, then its two
 * colours, in the order readRows expects.
 */
#include "effects/model/EffectRose.h"
#include "effects/model/EffectColor.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

void EffectRose::takeInitialValues()
{
    number = 5;
    angle = 360;
}

void EffectRose::takeOffColors()
{
    startColor = Color::black();
    endColor = Color::lightGray();
}

void EffectRose::writeRows(Archiver& coder) const
{
    // Only the angle goes in this row; number and stepMethod survive readRows unchanged.
    coder.encodeValues("f", angle);
    coder.encodeObject(startColor);
    coder.encodeObject(endColor);
}

void EffectRose::readRows(Unarchiver& coder, int version)
{
    coder.decodeValues("f", &angle);
    startColor = readEffectColor(coder, version, Color::black());
    endColor = readEffectColor(coder, version, Color::lightGray());
}
