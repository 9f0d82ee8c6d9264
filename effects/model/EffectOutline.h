#pragma once
#include "platform/appkit/Color.h"

class Archiver;
class Unarchiver;

// The outline of an effect graphic and its neon rings: the rings run from the graphic's line width and
// line colour to the end width and colour. The line width and colour are the graphic's own, so the
// archive rows take them from the caller.
struct EffectOutline {
    float endWidth = 0;
    int stepMethod = 0;
    int neonNumber = 0;
    int neonStepMethod = 0;
    Ref<Color> endColor;

    // Sets the values a new graphic starts with; the others, colours included, stay as they are.
    void takeInitialValues();
    // The end colour of an outline that is off, which archives leave out.
    void takeOffColors(Ref<Color>& lineColor);
    void writeRows(Archiver& coder, float lineWidth, const Ref<Color>& lineColor) const;
    void readRows(Unarchiver& coder, int version, float& lineWidth, Ref<Color>& lineColor);
};
