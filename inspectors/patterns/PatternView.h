#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"

class MakePattern;

// The drawing area of the pattern editor: a page on which the tile's graphics are drawn with the
// canvas's tools around a movable tile box, whose lines run across the whole view and are dragged to
// move its edges. Every finished edit hands the drawing to the editor, which rebuilds its preview.
// Images stay out of tiles; patterns and pattern files dropped on it open in the editor.
class PatternView : public GraphicViewVorlanDesign {
    QUILLO_CLASS(PatternView)
public:
    static constexpr float DefaultTileSize = 24;
    static constexpr float GridSpacing = 4;
    static constexpr float NoCacheAboveZoom = 8;
    // A box released with an edge on or past the opposite one keeps at least this width and height.
    static constexpr float MinimumTileSize = 1;

    PatternView();
    explicit PatternView(NSRect frame);

    // The editor that owns the view (not retained).
    void setController(MakePattern* controller) { controller_ = controller; }
    MakePattern* controller() const { return controller_; }
    bool showPattern() const { return showPattern_; }
    void setShowPattern(bool flag);
    bool dontUpdate() const { return dontUpdate_; }
    // The tile box, in view coordinates.
    void updateBBox(NSRect box) { bbox_ = box; }
    NSRect bboxRect() const { return bbox_; }
    // The default box: 24 by 24 near the middle of the bounds.
    static NSRect defaultBox(NSSize bounds);
    // Loads a pattern's graphics (relative to the tile's corner) as copies placed at the tile box; the
    // editor's undo list is emptied.
    void setGraphics(const QList<Ref<Graphic>>& graphics);
    // Copies of the view's graphics relative to the tile's corner, those outside the box included.
    QList<Ref<Graphic>> allGraphicsCopied() const;
    static bool withinTol(float tolerance, float value, float line) { return line - tolerance <= value && value <= line + tolerance; }

    bool alwaysCache() const override { return true; }
    bool dontCache() const override { return false; }
    void updateTrackedLinks(const NSRect&) override {}
    void drawPageBorder(const NSRect& rect) override;
    void drawAdditionalGraphics(const NSRect& rect) override;
    bool setZoom(float zoom) override;
    // The automatic apply: the editor rebuilds its preview unless an edit is still under way.
    void updateInspector() override;
    void insertGraphic(Graphic* graphic) override;
    bool dragSelectThisRect(NSRect* rect) override;
    void mouseDown(Event* event) override;
    void keyDown(Event* event) override;

    // Images, and groups holding one at any depth, are refused with an alert.
    bool allowPasteOf(Graphic* graphic) override;
    static bool holdsImage(const Graphic* graphic);
    // Pastes the graphic-list type through the page's paste, which filters each graphic; other image data
    // is refused with the alert.
    void pasteKeepingImagesOut(Object* sender);

    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo* info) override;
    bool performDragOperation(DraggingInfo* info) override;
    void concludeDragOperation(DraggingInfo*) override {}

    // Which tile box lines a point is near, at the tolerance.
    struct EdgeHits {
        bool left = false, right = false, bottom = false, top = false;
        bool any() const { return left || right || bottom || top; }
    };
    EdgeHits edgesNear(NSPoint point) const;
    // The box after the edges hit were released at the point: turned over where an edge passed the
    // opposite one, at least MinimumTileSize wide and high, and whole-numbered unless Extra_Precise.
    static NSRect boxAfterDrag(NSRect box, const EdgeHits& hits, NSPoint release, bool extraPrecise);

private:
    void initPatternView();
    void trackEdges(const EdgeHits& hits);
    static void showImageRefusal();
    bool openPatternFiles(const QStringList& files);

    MakePattern* controller_ = nullptr;
    bool showPattern_ = false;
    bool dontUpdate_ = false;
    NSRect bbox_;
};
