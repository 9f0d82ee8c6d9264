#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"

class DrawContext;

// How one drawing page draws: its graphics kept in an offscreen cache at the current zoom and copied
// to the screen in whole pixels, or drawn straight to the screen or the printer; under them the page
// colour, the grid, the tiled background image and the guides; and the file name and date printed on a
// sheet. While a backdrop runs (PageBackdrop), its redraws copy the page under the moving graphics
// from it and draw only them.
class PageDrawing {
public:
    explicit PageDrawing(GraphicViewVorlanDesign& page) : page_(page) {}

    static float fastZoomAbove();
    bool dontCache() const;
    // Redraws the rectangle into the cache (when the page caches) and onto the screen.
    void cache(const NSRect& rect, bool updateLinks);
    // The graphic, just put in front of all others, is drawn over the cache, which holds everything
    // under it already, rather than the rectangle around it being drawn again from the back.
    void cacheInFront(Graphic* graphic, const NSRect& rect);
    void drawRect(NSRect rect);
    // After a zoom from oldZoom: the graphics drop their renderings at it, and so does the page; its
    // next redraw makes the cache at the new zoom.
    void changeCacheFrom(float oldZoom);
    // Draws again, into the cache and onto the screen, where stand-ins for EPS pictures were drawn.
    void redrawAwaitedPictures();
    // The background image and, while a ruler is shown, the guides.
    void drawAdditionalGraphics(const NSRect& rect);
    // The background image tiled over the rectangle, or else (with fill) the page colour.
    void drawBackgroundGraphics(const NSRect& rect, bool fill);
    static bool colorIsWhite(const Color* color);
    bool eitherRulerIsVisible() const;
    static std::function<bool(View* scrollView)> setRulerVisibilityQuery(std::function<bool(View* scrollView)> query);
    View* enclosingScrollView() const;
    void beforePrinting();
    void afterPrinting();
    void drawSheetBorder();
    // The name and the current date in 8-point fixed-pitch type at (20, 28); nothing for an empty name.
    static void outputFileAndDate(const QString& name);

private:
    bool cacheIsUsable() const;
    // Makes the cache when there is none and draws the part of the page shown into it; whether it did.
    bool ensureCacheImage();
    // Draws the parts of the rectangle that the cache does not hold yet.
    void fillInCache(const NSRect& rect);
    // The rectangle changed: it is drawn again where it is shown, elsewhere once it is shown.
    void redrawInCache(const NSRect& rect);
    void drawIntoCache(const NSRect& rect);
    void showFromCache(const NSRect& rect);
    void drawUnderGraphics(DrawContext& context, const NSRect& rect);
    void tileBackgroundImage(Graphic& image, const NSRect& rect);
    void drawDirectly(const NSRect& rect, bool onScreen);
    // The page's graphics from the back, all but the frontmost `leavingOutFront` of them.
    void drawGraphicsFromBack(const NSRect& rect, int leavingOutFront = 0);
    void drawGraphic(Graphic& graphic, const NSRect& rect);
    void noteOutsideRedraw();
    void prepareBackdrop();
    bool drawOverBackdrop(DrawContext& context, const NSRect& rect);
    void compositeCache(const NSRect& rect);

    GraphicViewVorlanDesign& page_;
};
