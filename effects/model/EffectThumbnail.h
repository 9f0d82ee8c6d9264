#pragma once
#include <QImage>

class Graphic;

// The picture of a saved effect in the effects library: the effect graphic stretched to fill 80 by 50
// points over a transparent ground.
class EffectThumbnail {
public:
    static constexpr int Width = 80;
    static constexpr int Height = 50;

    static QImage draw(Graphic* graphic);
};
