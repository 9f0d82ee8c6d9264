#pragma once
#include "canvas/page/GraphicView.h"
#include <functional>
#include <optional>
#include <vector>

// Brackets a rendering of a page for export (PostScript, TIFF and PNG for the pasteboard and files) or
// for a print job:
// what the rendering changes on the page (a list of graphics standing in for the page's own, the
// zoom, the graphics' saving-TIFF marks and their caches) is put back when the guard ends, also when
// the rendering throws.
class ExportStateGuard {
public:
    explicit ExportStateGuard(GraphicView& page) : page_(page) {}
    ~ExportStateGuard();
    ExportStateGuard(const ExportStateGuard&) = delete;
    ExportStateGuard& operator=(const ExportStateGuard&) = delete;

    // The graphics stand in for the page's list until the guard ends.
    void useList(const GraphicView::GraphicList& graphics);
    // The page's saveZoom now, its restoreZoom at the end.
    void saveZoom();
    // Zoom 1, every graphic's cache dropped and its saving-TIFF mark set; all undone at the end.
    void renderAtActualSize();
    // Runs when the guard ends, before the page's own state is put back; the last added runs first.
    void atEnd(std::function<void()> restore);

private:
    GraphicView& page_;
    std::optional<GraphicView::GraphicList> ownList_;
    std::optional<float> zoomBefore_;
    GraphicView::GraphicList markedSavingTiff_;
    bool zoomSaved_ = false;
    std::vector<std::function<void()>> atEnd_;
};
