#pragma once
#include "platform/appkit/Color.h"

class Unarchiver;

// A colour of an effect's archive rows: the old colour form below class version 400; nil gives the
// fallback, the colour the effect has while it is off.
Ref<Color> readEffectColor(Unarchiver& coder, int version, const Ref<Color>& fallback);
