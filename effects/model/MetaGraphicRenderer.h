#pragma once
#include "effects/model/MetaGraphic.h"

// How an effect graphic draws its effects into the current context through its path hooks: the
// graphics state and dash, the shadow, the copies from the farthest to the top one, and each copy's
// graduated or pattern fill and outline rings.
class MetaGraphicRenderer {
public:
    static int drawnCopies(const MetaGraphic& graphic);
    static int drawnFillSteps(const MetaGraphic& graphic);
    static int drawnRings(const MetaGraphic& graphic);
    static void setGraphicsState(MetaGraphic& graphic);
    static void setDash(MetaGraphic& graphic);
    // The length of one repeat of the dash style's pattern; 0 for a solid line.
    static double dashPeriod(int style);
    static void emitPS(MetaGraphic& graphic);
    // The copy offset in the graphic's unscaled frame.
    static NSPoint copyStep(const MetaGraphic& graphic);
    static void prepAndDrawShadow(MetaGraphic& graphic, int copies, float dx, float dy);
    static void drawShadow(MetaGraphic& graphic);
    static void getFillRect(MetaGraphic& graphic, NSRect* rect);
    static void clipAndFillRect(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors);
    // The same with steps colours, fewer than the graphic's own where a draw keeps its work bounded.
    static void clipAndFillRect(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int steps);
    static void setPatternNamed(MetaGraphic& graphic, const QString& name);
    static void setPatternNamedAndFill(MetaGraphic& graphic, const QString& name, bool fill);

private:
    static void drawOutlineRings(MetaGraphic& graphic, const Ref<Color>* colors, const float* widths, int rings,
                                 bool protectedAntialias);
    static void drawFillRings(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int n);
    static void drawFillWedges(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int n, double step);
    static void drawFillBands(MetaGraphic& graphic, const NSRect& rect, const Ref<Color>* colors, int n, double step);
};
