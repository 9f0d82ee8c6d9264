/*
 * Supplies the shadow's starting values and off colour, and archives its offset and then its
 * colour.
 */
#include "effects/model/EffectShadow.h"
#include "effects/model/EffectColor.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

void EffectShadow::takeInitialValues()
{
    x = 1;
    y = 1;
}

void EffectShadow::takeOffColors()
{
    color = Color::lightGray();
}

void EffectShadow::writeRows(Archiver& coder) const
{
    // x and y are not written here, so readRows leaves both alone.
    coder.encodeValues("f", offset);
    coder.encodeObject(color);
}

void EffectShadow::readRows(Unarchiver& coder, int version)
{
    coder.decodeValues("f", &offset);
    color = readEffectColor(coder, version, Color::lightGray());
}
