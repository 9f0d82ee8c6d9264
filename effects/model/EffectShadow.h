#pragma once
#include "platform/appkit/Color.h"

class Archiver;
class Unarchiver;

// The shadow of an effect graphic: its slant and height as factors of the graphic, its offset and colour.
struct EffectShadow {
    float x = 0;
    float y = 0;
    float offset = 0;
    Ref<Color> color;

    // Sets the values a new graphic starts with; the others, colours included, stay as they are.
    void takeInitialValues();
    // The colour of a shadow that is off, which archives leave out.
    void takeOffColors();
    void writeRows(Archiver& coder) const;
    void readRows(Unarchiver& coder, int version);
};
