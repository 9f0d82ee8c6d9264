/*
 * Gathers operations on a MetaGraphic as static functions of a class without data members, so
 * whatever they change lives in the graphic passed in or elsewhere outside the class. The two that
 * take the graphic as const, resizesWithoutScale() and drawResizingLineWidth(), answer a question
 * about it.
 */
#pragma once
#include "effects/model/MetaGraphic.h"

// Interactive creation and resizing of effect graphics, and their sizing, moving and unscaling.
class MetaGraphicResize {
public:
    static void setInitialBounds(MetaGraphic& graphic);
    static void setGeometry(MetaGraphic& graphic, const MetaGraphic::Geometry& geometry);
    static bool resizesWithoutScale(const MetaGraphic& graphic);
    static bool create(MetaGraphic& graphic, Event* event, PageViewServices* view);
    static void resize(MetaGraphic& graphic, Event* event, int code, PageViewServices* view);
    static int moveCorner(MetaGraphic& graphic, int code, NSPoint point, bool constrain);
    static int reallyMoveCorner(MetaGraphic& graphic, int code, NSPoint p, bool constrain);
    // No graphic is passed, the arguments come by value and nothing is returned, so the result can
    // reach a caller only through state kept outside this call.
    static void setDeltasForCorner(int code, float hw, float hh, NSPoint offset, bool constrain);
    static void updateScaleAfterResize(MetaGraphic& graphic);
    static void afterResize(MetaGraphic& graphic);
    static void nonScaledTweak(MetaGraphic& graphic);
    static void changeXscaleAndYscale(MetaGraphic& graphic, float x, float y);
    static void sizeTo(MetaGraphic& graphic, float width, float height);
    static void sizeToNaturalAspectRatio(MetaGraphic& graphic);
    static void moveBy(MetaGraphic& graphic, const NSPoint* offset);
    static void unscale(MetaGraphic& graphic, Object*);
    static float drawResizingLineWidth(const MetaGraphic& graphic);
    static void drawResizing(MetaGraphic& graphic);
};
