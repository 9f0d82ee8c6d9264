#pragma once
#include "canvas/page/GraphicView.h"

class Change;
class DraggingInfo;

// The files of a drop from another program and the point they go to, kept for the deferred load.
struct DroppedFiles {
    QStringList files;
    NSPoint point;
};

// Drag and drop onto one page: what a drag over the page offers, colours, patterns and effects files
// dropped on its graphics, and dropped files and foreign data placed on the page.
class PageDrop {
public:
    using GraphicList = GraphicView::GraphicList;
    // The kinds of dropped files, by extension or content.
    enum DroppedFileKind { NotImportable, ImageFile, GraphicListFile, GravixImageFile, EffectsFile, TextFile };
    // Files dropped from another program wait this long, then load from the run loop.
    static constexpr double DeferredDropDelay = 0.1;

    explicit PageDrop(GraphicView& page) : page_(page) {}

    // File names, colours, patterns and every image type the pictures read.
    void registerForDragging();
    unsigned draggingEntered(DraggingInfo* info);
    unsigned draggingUpdated(DraggingInfo* info);
    // Colours, patterns and effects files act here; the other drops act when concluded.
    bool performDragOperation(DraggingInfo* info);
    // Loads dropped files, deferred when they come from another program, or places foreign data.
    void concludeDragOperation(DraggingInfo* info);

    // With null only whether a graphic at the point takes it; with a value it is applied, as one
    // undoable change.
    bool acceptsColor(const Ref<Color>& color, NSPoint point);
    bool acceptsPattern(const Ref<Object>& pattern, NSPoint point);
    // The base page takes no effects files; the product page does.
    bool acceptsEffect(const QString& path, NSPoint point);
    // The record for a colour dropped on the graphic's part at the point; null for a part no record names.
    Ref<Change> colorChangeForGraphic(Graphic* graphic, NSPoint point);

    DroppedFileKind kindOfDroppedFile(const QString& path) const;
    // Whether the extension is one of an image file the page reads.
    bool isNXImageFile(const QString& extension) const;
    // Loads one dropped file by its kind at the point; answers whether it was placed.
    bool loadFile(const QString& path, const QString& extension, bool doLink, NSPoint point);
    // type 0: an image file, 1: a graphic-list file, 2: a legacy text-effect file.
    bool createImageForDraggedFile(const QString& path, NSPoint point, bool doLink, int type);
    // 1 when placed, 0 for a file that is not importable, -1 (after the alert) when an importable file
    // gave no graphic.
    int createGraphicForDraggedFile(const QString& path, NSPoint point, bool doLink);
    Ref<Graphic> graphicForImageFile(const QString& path, bool isLink);
    Ref<Graphic> graphicForQuilloImageFile(const QString& path);
    Ref<Graphic> graphicForGravixImageFile(const QString& path, NSPoint point);
    // Defers the load of the dropped files by DeferredDropDelay.
    void fixImageProblem(const QStringList& files, NSPoint point);
    void loadTheFilesInDict(const DroppedFiles& dropped);

private:
    // What the drag at the page's point would do; the flags come from draggingEntered.
    unsigned dragOperationAt(DraggingInfo* info, bool entering);
    NSPoint dropPoint(DraggingInfo* info) const;
    // Selects the graphic alone without drawing it, the window brought forward.
    void takeDropOn(Graphic* graphic);
    // Redraws the graphic after a drop changed it and tells the inspector.
    void showDropResult(Graphic* graphic);
    // Loads each file at the point; answers whether any was placed.
    bool loadDroppedFiles(const QStringList& files, NSPoint point);
    // After a drop placed something: the arrow tool, the window in front, the inspector told.
    void finishDrop();

    GraphicView& page_;
};
