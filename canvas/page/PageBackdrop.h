#pragma once
#include "canvas/page/PageState.h"
#include <QImage>

class GraphicView;

// The page without a few graphics that move over it, drawn once into an image of the page's cache
// (its pixels, zoom and size), while the animator's working copies run in front of everything else.
// Each redraw it is asked for copies that image into the cache and draws only the moving graphics
// over it, so a frame costs the moving graphics, not the page under them. Any other redraw of the
// page may have changed what lies under them: the image is then drawn again before the next of its
// own. While it lasts the page knows it (PageState::backdrop); it leaves the page when it goes.
class PageBackdrop {
public:
    using GraphicList = PageState::GraphicList;

    // The moving graphics must be the page's frontmost ones whenever a redraw is asked for; when
    // they are not, that redraw draws the whole page as usual.
    PageBackdrop(GraphicView& page, const GraphicList& moving);
    ~PageBackdrop();
    PageBackdrop(const PageBackdrop&) = delete;
    PageBackdrop& operator=(const PageBackdrop&) = delete;

    // Redraws the rectangle into the page's cache and onto the screen, as cache(rect, false) does.
    void redraw(const NSRect& rect);

    // ---- For the page's drawing
    // YES while a redraw of its own is under way.
    bool servesRedraw() const { return redrawing_; }
    // The page's frontmost graphics are the moving ones.
    bool movingAreInFront(const GraphicList& glist) const;
    int movingCount() const { return int(moving_.size()); }
    // The image is drawn for a cache of this size at this zoom and nothing changed since.
    bool isCurrent(QSize cacheSize, float zoom) const;
    // A fresh image for a cache of this size at the zoom, to be drawn by the page; NO, leaving none,
    // when the memory budget has no room for it.
    bool makeImage(QSize cacheSize, float zoom);
    QImage& image() { return image_; }
    void markCurrent() { current_ = true; }
    // The page may have changed under the moving graphics: the image is stale.
    void invalidate() { current_ = false; }

private:
    void dropImage();

    GraphicView& page_;
    GraphicList moving_;
    QImage image_;
    float zoom_ = 0;
    bool current_ = false;
    bool redrawing_ = false;
};
