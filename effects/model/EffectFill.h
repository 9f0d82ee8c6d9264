#pragma once
#include "platform/appkit/Color.h"
#include "platform/foundation/Geometry.h"

class Archiver;
class Unarchiver;

// The graduated fill of an effect graphic: its method and direction, the steps from the start colour
// to the end colour, the width and colour of the lines a clipped fill draws under, and the offset of
// the fill's centre as a fraction of the box.
struct EffectFill {
    int method = 0;
    int direction = 0;
    int numSteps = 0;
    NSPoint offset;
    float lineWidth = 0;
    Ref<Color> startColor;
    Ref<Color> endColor;
    Ref<Color> underLineColor;

    // Sets the values a new graphic starts with; the others, colours included, stay as they are.
    void takeInitialValues();
    // The colours of a fill that is off, which archives leave out.
    void takeOffColors();
    void writeRows(Archiver& coder) const;
    void readRows(Unarchiver& coder, int version);
};
