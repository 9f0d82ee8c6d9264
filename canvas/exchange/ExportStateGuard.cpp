/*
 * Records each page setting before changing it, and the destructor undoes them in a fixed order:
 * added callbacks, graphics' marks, zoom, then the list. Call useList before renderAtActualSize,
 * which marks the graphics of the list current at that moment.
 */
#include "canvas/exchange/ExportStateGuard.h"
#include "graphics/Graphic.h"

ExportStateGuard::~ExportStateGuard()
{
    for (auto it = atEnd_.rbegin(); it != atEnd_.rend(); ++it)
        (*it)();
    for (const Ref<Graphic>& graphic : markedSavingTiff_) {
        graphic->freeCache();
        graphic->setIsSavingTiff(false);
    }
    if (zoomBefore_)
        page_.setZoomForPrinting(*zoomBefore_);
    if (zoomSaved_)
        page_.restoreZoom();
    if (ownList_)
        page_.state().glist = *ownList_;
}

void ExportStateGuard::useList(const GraphicView::GraphicList& graphics)
{
    if (!ownList_)
        ownList_ = page_.state().glist;
    page_.state().glist = graphics;
}

void ExportStateGuard::saveZoom()
{
    zoomSaved_ = true;
    page_.saveZoom();
}

void ExportStateGuard::renderAtActualSize()
{
    if (!zoomBefore_ && page_.zoom() != 1) {
        zoomBefore_ = page_.zoom();
        page_.setZoomForPrinting(1);
    }
    for (const Ref<Graphic>& graphic : page_.state().glist) {
        // A repeated call marks only graphics not yet marked.
        if (markedSavingTiff_.contains(graphic))
            continue;
        graphic->freeCache();
        graphic->setIsSavingTiff(true);
        markedSavingTiff_.append(graphic);
    }
}

void ExportStateGuard::atEnd(std::function<void()> restore)
{
    atEnd_.push_back(std::move(restore));
}
