#pragma once
#include "effects/text/GXGraphic.h"
#include "platform/dps/PSMatrix.h"
#include <QList>

// How a text effect draws itself: the drawing space, the text shown or turned into outlines (kerned where
// kerning is on), and the five layouts, each running the effect passes (shadow, copies, graduated or
// pattern fill, plain fill, neon outline rings) on the whole text or on each character.
class GXGraphicLayout {
public:
    static void doTransforms(GXGraphic& textEffect, float);
    static void inverseTransforms(GXGraphic& textEffect, float);
    static void kernShow(GXGraphic& textEffect);
    static void kernCharpathAndFill(GXGraphic& textEffect, bool fill);
    static void drawPath(GXGraphic& textEffect);
    static void drawPathAndStroke(GXGraphic& textEffect);
    static float roseStep(float angle, int petals);
    static void emitPS(GXGraphic& textEffect);
    // Where each character's glyphs lie on the page as a circle layout draws its top copy: one matrix a
    // composed character, from the glyph's own space (its origin on the baseline) to the page. None for
    // the straight and rose layouts, and when nothing would be drawn.
    static QList<PSMatrix> circleGlyphPlacements(GXGraphic& textEffect);

private:
    static void showCharacter(GXGraphic& textEffect, const QString& character);
    static void charpathCharacter(GXGraphic& textEffect, const QString& character, bool fill);
    static void fillSteps(GXGraphic& textEffect, const NSRect& box, const GXGraphic::Passes& p);
    static void strokeOutlineRings(GXGraphic& textEffect, const GXGraphic::Passes& p,
                                   const std::function<void(bool)>& outlines);
    static void runPasses(GXGraphic& textEffect, const GXGraphic::Passes& p, int copy, const Ref<Color>& copyColor,
                          const Ref<Color>& fillIfNeededColor, const std::function<void()>& glyphs,
                          const std::function<void(bool)>& outlines, const std::function<void()>& gradedFill);
    static void gradedFillOfText(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p,
                                 float startX);
    static void drawStraight(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p);
    static void runPassesOnText(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p,
                                int copy, const Ref<Color>& copyColor, const Ref<Color>& fillIfNeededColor);
    static void drawRose(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p);
    static float circleStartAngle(const GXGraphic& textEffect, const GXGraphic::Metrics& m);
    static void placeOnCircle(GXGraphic& textEffect, const GXGraphic::Metrics& m, float R,
                              const std::function<void(const QString&, float)>& draw);
    static void drawCircle(GXGraphic& textEffect, const GXGraphic::Metrics& m, const GXGraphic::Passes& p);
    // The layout's measures and the passes' colours; false when a circle layout has no radius to draw on.
    static bool measure(GXGraphic& textEffect, GXGraphic::Metrics& m, GXGraphic::Passes& p);
    // The circle's centre offset and the radius the characters stand on.
    static float circleOffset(const GXGraphic& textEffect, const GXGraphic::Metrics& m);
    static float circleRadius(const GXGraphic& textEffect, const GXGraphic::Metrics& m);
    // The ramps of the passes, their counts kept within the work one draw may take.
    static void buildColours(const GXGraphic& textEffect, int characters, GXGraphic::Passes* p);
};
