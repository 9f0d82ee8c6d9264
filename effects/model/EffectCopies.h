#pragma once
#include "platform/appkit/Color.h"

class Archiver;
class Unarchiver;

// The multiple copies of an effect graphic: how many, the step from one to the next, how much the
// farthest shrinks (a percentage) and the colours they run through from the farthest to the top one.
struct EffectCopies {
    int number = 0;
    int stepMethod = 0;
    float deltaX = 0;
    float deltaY = 0;
    float reduction = 0;
    Ref<Color> startColor;
    Ref<Color> endColor;

    // Sets the values a new graphic starts with; the others, colours included, stay as they are.
    void takeInitialValues();
    // The colours of copies that are off, which archives leave out.
    void takeOffColors();
    void writeRows(Archiver& coder) const;
    void readRows(Unarchiver& coder, int version);
};
