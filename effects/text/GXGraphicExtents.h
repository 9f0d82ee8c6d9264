#pragma once
#include "effects/text/GXGraphic.h"

// The text-effects graphic's sizes: the text metrics, the laid-out size (drawRect), the rectangle every
// pass covers (copyRect, which sizes the cache image) with the shadow compensation, and the bounds.
class GXGraphicExtents {
public:
    static QByteArray bytes(const QString& text);
    static float charWidth(const GXGraphic& textEffect, const QString& character);
    static void getLowest(const GXGraphic& textEffect, float* below, float* tallest);
    static void getBBoxOffsets(const GXGraphic& textEffect, float* left, float* right, const QString& character);
    static void getXY(const GXGraphic& textEffect, float* x, float* y, float* above, float* below, float* yOff);
    static float baseline(const GXGraphic& textEffect);
    static bool getBasicSize(const GXGraphic& textEffect, NSSize* size, float* cap, float* pad);
    static NSSize effectedSize(int layout, bool useDefaultRadius, float radius, NSSize basic, float cap, float pad,
                               float pointSize);
    static void getEffectedSize(const GXGraphic& textEffect, NSSize* size);
    static void getDrawRect(GXGraphic& textEffect);
    static void getDrawRectFromScratch(GXGraphic& textEffect);
    static void fixUpRects(GXGraphic& textEffect);
    static void getReadyToDisplay(GXGraphic& textEffect);
    static void getSkewRect(const GXGraphic& textEffect, NSRect* rect, float kx, float ky, float angle, float above,
                            float below);
    static void getCopyRect(GXGraphic& textEffect);

private:
    // The outline box of one character's glyphs, in points from its origin (the font must be set).
    static NSRect characterBox(const GXGraphic& textEffect, const QString& character);
    static void copyRectStraight(GXGraphic& textEffect, float W, float H, float A, float B, float theta);
    static NSRect copyRectRose(GXGraphic& textEffect, float W, float A);
    static NSRect copyRectFullCircle(GXGraphic& textEffect, float W, float A, float n, float dx, float dy, float kx,
                                     float ky);
    static float halfCircleShadowReach(const GXGraphic& textEffect, float ps, float belowTail);
    static NSRect copyRectUpperHalf(GXGraphic& textEffect, float W, float A, float pad, float n, float dx, float dy,
                                    float kx, float ky);
    static NSRect copyRectLowerHalf(GXGraphic& textEffect, float W, float A, float H, float pad, float n, float dx,
                                    float dy, float kx, float ky);
};
