#pragma once
#include "effects/model/MetaGraphic.h"

// The effect graphic on the page: its offscreen image cache (made at the zoom and pixel phase it is
// drawn at, composited afterwards), the rectangles it covers, its transforms, handles, hit tests and the
// colour drops that pick the part of the effect under the point.
class MetaGraphicDisplay {
public:
    static bool draw(MetaGraphic& graphic);
    static QSize cacheSizeFor(const MetaGraphic& graphic, float z);
    static void getReadyToDisplay(MetaGraphic& graphic);
    static void getCopyRect(MetaGraphic& graphic);
    static void getTransformedRect(const MetaGraphic& graphic, NSRect* rect, float cx, float cy);
    static void getCenter(const MetaGraphic& graphic, NSPoint* center);
    static void getShadowRect(const MetaGraphic& graphic, NSRect* r, float a, float b, float angle, float capHeight,
                              float yoffset);
    static NSRect extendedBounds(const MetaGraphic& graphic);
    static void doTransforms(MetaGraphic& graphic, float factor);
    static void inverseTransforms(MetaGraphic& graphic, float factor);
    static NSPoint convertPointFromView(const MetaGraphic& graphic, NSPoint point);
    static bool pointInDrawRect(const MetaGraphic& graphic, const NSPoint* point);
    static void doHandleTransforms(MetaGraphic& graphic);
    static void drawHandles(MetaGraphic& graphic);
    static void drawAbnormalHandles(MetaGraphic& graphic);
    static bool hit(MetaGraphic& graphic, NSPoint p);
    static int knobHit(MetaGraphic& graphic, NSPoint p);
    static int checkIfKnobHit(MetaGraphic& graphic, NSPoint p);
    static int whatWillBeColoredAt(MetaGraphic& graphic, NSPoint p);
    static void acceptColor(MetaGraphic& graphic, Ref<Color> color, NSPoint p);
    static bool inShadow(const MetaGraphic& graphic, const NSPoint* point);
    static bool nearMultiple(const MetaGraphic& graphic, const NSPoint* point);
    static int quad(const MetaGraphic& graphic, const NSPoint* point);
    static bool nearOffset(const MetaGraphic& graphic, const NSPoint* point);
    static bool fillStart(const MetaGraphic& graphic, const NSPoint* point);

private:
    static bool cacheSuits(const MetaGraphic& graphic, const DrawContext& ctx, float z);
    // NO, drawing nothing, when the cache budget has no room for the cache.
    static bool drawIntoCache(MetaGraphic& graphic, float z, QPointF phase);
    static void compositeCache(MetaGraphic& graphic, DrawContext& ctx, QPoint pixel);
    static float outlineMargin(const MetaGraphic& graphic);
    static NSRect shadowRect(const MetaGraphic& graphic, const NSRect& outlined);
    static PSMatrix transformMatrix(const MetaGraphic& graphic, float factor, NSPoint t);
    static PSMatrix drawingMatrix(const MetaGraphic& graphic, float factor);
};
