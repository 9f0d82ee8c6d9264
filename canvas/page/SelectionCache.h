#pragma once
#include "canvas/page/GraphicView.h"

// The selection cache: one image shared by all pages, into which a page draws its selection before the
// selection is dragged, and which is shown at each step of the drag. Its scale is the page's zoom, or
// less where the selection's box would need more pixels than a page's cache may have.
class SelectionCache {
public:
    explicit SelectionCache(GraphicView& page) : page_(page) {}

    // Sizes the image (a new one when null) to the selection's box at the current zoom, within the
    // pixel limit of a page's cache (at a smaller scale where the box would need more).
    void createCacheImage(QImage& image) const;
    static QImage& sharedImage();
    // The shared image, sized for this page's selection.
    QImage& selectionCache();
    // The selection, without knobs, drawn at the cache's scale with its box at the image's origin.
    void cacheSelection();
    // The whole selection shows at the rectangle's origin: copied pixel for pixel when it was drawn at
    // the zoom, scaled up to its box when the pixel limit made it smaller.
    void compositeSelection(const NSRect& rect);

private:
    GraphicView& page_;
};
