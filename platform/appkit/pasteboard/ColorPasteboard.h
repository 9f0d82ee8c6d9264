#pragma once
#include "platform/foundation/Ref.h"

class Color;
class Pasteboard;
class QColor;

// Colours on pasteboards and in drags: the colour type holds an archived colour; colours from other
// programs arrive as Qt colours.
class ColorPasteboard {
public:
    // Null when the pasteboard holds no colour or it does not decode.
    static Ref<Color> colorFromPasteboard(Pasteboard* pasteboard);
    static void writeColor(const Color& color, Pasteboard* pasteboard);
    // A colour from outside as calibrated RGB, alpha dropped when the program ignores it; null for an
    // invalid one.
    static Ref<Color> colorFromQColor(const QColor& color);
};
