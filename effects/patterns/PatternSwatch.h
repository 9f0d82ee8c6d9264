#pragma once
#include <QImage>

class Pattern;

// The pattern's swatch: a 28 by 28 point picture filled with the pattern and framed, as the palette's
// cells and drags show it.
class PatternSwatch {
public:
    static constexpr int Size = 28;
    static QImage image(Pattern& pattern);
};
