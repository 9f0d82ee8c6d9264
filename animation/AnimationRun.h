#pragma once
#include "canvas/page/GraphicView.h"
#include "canvas/page/PageBackdrop.h"
#include "graphics/AnimationRecord.h"
#include <optional>

class ChangeManager;

// One run of an animation on a page. While it lasts, working copies of the graphics stand on the page in
// their place (the real ones hidden and deselected), the document takes no undo records, and the frame
// tables exist; when it ends, however it ends, the real graphics come back as they were and the copies,
// the tables and the hold on the undo list go. Its redraws draw the page under the copies once (a
// PageBackdrop, dropped with the run) and then only the copies over it.
class AnimationRun {
public:
    using GraphicList = GraphicView::GraphicList;
    // Whose parameters each graphic plays: the panel's (all alike), or each graphic its own record's.
    enum Mode { PanelParameters = 0, EveryRecord = 1, SelectedRecords = 2 };

    struct Setup {
        GraphicView* page = nullptr;
        GraphicList graphics;  // front to back, as on the page
        Mode mode = PanelParameters;
        AnimationRecord::Parameters parameters;  // the panel's: every graphic's in mode 0, the frame box always
    };

    explicit AnimationRun(const Setup& setup);
    ~AnimationRun();
    AnimationRun(const AnimationRun&) = delete;
    AnimationRun& operator=(const AnimationRun&) = delete;

    int frameCount() const { return panelRecord_->numFrames(); }
    const GraphicList& copies() const { return copies_; }
    Mode mode() const { return mode_; }

    // Moves every copy by its start translation; a pass begins so.
    void doPrimaryTranslations();
    // Applies frame k to every copy and answers the rectangle to redraw: where the copies were and are,
    // and the frame box.
    NSRect nextStep(int frame);
    // Puts every copy back on the centre of its real graphic, between two passes of continuous play.
    void restoreGraphicsAfterLoop();
    // Redraws the rectangle of the page into its cache and onto the screen, as cache(rect, false)
    // does, and flushes the window.
    void redraw(const NSRect& rect);

private:
    void copyAndHideGraphics();
    void replaceRealOnes();
    void fillArrays();
    void freeArrays();
    void moveByStartTranslation(Graphic& copy, const AnimationRecord& record);
    void restoreGraphicNumber(int index);
    // Applies table index i of the record's channels; YES when it scaled or rotated.
    static bool applyTables(Graphic& copy, const AnimationRecord& record, int index);
    NSRect frameArea(const NSRect& copiesBox) const;

    GraphicView& page_;
    ChangeManager* changeManager_;
    Mode mode_;
    Ref<AnimationRecord> panelRecord_;
    GraphicList realGraphics_;
    GraphicList copies_;
    std::optional<PageBackdrop> backdrop_;
};
