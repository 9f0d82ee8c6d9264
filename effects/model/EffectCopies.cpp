/*
 * Supplies starting values and off colours for the copies and carries part of their state through
 * an archive, where reading must follow the order of writing.
 */
#include "effects/model/EffectCopies.h"
#include "effects/model/EffectColor.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

void EffectCopies::takeInitialValues()
{
    number = 4;
    deltaX = 1;
    deltaY = -1;
}

void EffectCopies::takeOffColors()
{
    startColor = Color::black();
    endColor = Color::lightGray();
}

void EffectCopies::writeRows(Archiver& coder) const
{
    // The count and both deltas are not in these rows, so readRows leaves them untouched.
    coder.encodeValues("if", stepMethod, reduction);
    coder.encodeObject(startColor);
    coder.encodeObject(endColor);
}

void EffectCopies::readRows(Unarchiver& coder, int version)
{
    coder.decodeValues("if", &stepMethod, &reduction);
    startColor = readEffectColor(coder, version, Color::black());
    endColor = readEffectColor(coder, version, Color::lightGray());
}
