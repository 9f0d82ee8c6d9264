/*
 * Picks the decoder by class version, 399 still taking the old form and 400 an object, before
 * applying the fallback.
 */
#include "effects/model/EffectColor.h"
#include "graphics/Graphic.h"
#include "platform/foundation/Unarchiver.h"

Ref<Color> readEffectColor(Unarchiver& coder, int version, const Ref<Color>& fallback)
{
    Ref<Color> color = version <= 399 ? Graphic::decodeNXColor(coder) : coder.decodeObjectOfClass<Color>();
    return color ? color : fallback;
}
