/*
 * Starts the radius at 100 and archives it as a single float, whose layout ignores the class
 * version.
 */
#include "effects/model/EffectRadius.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

void EffectRadius::takeInitialValues()
{
    radius = 100;
}

void EffectRadius::writeRows(Archiver& coder) const
{
    coder.encodeValues("f", radius);
}

void EffectRadius::readRows(Unarchiver& coder, int)
{
    coder.decodeValues("f", &radius);
}
