#pragma once
#include "platform/appkit/Color.h"

class Archiver;
class Unarchiver;

// The rose of an effect graphic: copies turned about the centre through the angle, in colours from the
// start colour to the end colour.
struct EffectRose {
    int number = 0;
    int stepMethod = 0;
    float angle = 0;
    Ref<Color> startColor;
    Ref<Color> endColor;

    // Sets the values a new graphic starts with; the others, colours included, stay as they are.
    void takeInitialValues();
    // The colours of a rose that is off, which archives leave out.
    void takeOffColors();
    void writeRows(Archiver& coder) const;
    void readRows(Unarchiver& coder, int version);
};
