/*
 * Plays animations on a page and checks both the frames and what is left behind.
 * getBottomAndPlayList picks the players and the mode; then a test either steps an AnimationRun by
 * hand, with doPrimaryTranslations once and nextStep for frames counted from 0, or lets
 * animateTest or animateAndSave play it whole. A run moves copies while the real graphics are
 * hidden and deselected, and its end puts the page back. Three oval classes carry static hooks,
 * which their copies share, to fail a step, act within a frame or count drawings.
 */
#include "tests/animation/AnimatorTestSupport.h"
#include "app/pages/ZoomMultiPageAccessory.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "platform/appkit/events/EventQueue.h"
#include "platform/appkit/events/EventScript.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Exception.h"
#include "tests/support/ImageComparison.h"
#include <functional>
#include <vector>

namespace {

// An oval whose drawing preparation fails once armed, as a damaged graphic might in a frame step.
class FailingOval : public Circle {
    QUILLO_CLASS(FailingOval)
public:
    // Outlives the test that sets it, so it has to go back to false before a later step or test
    // draws such an oval.
    static inline bool armed = false;
    void getReadyToDisplay() override
    {
        if (armed) Exception::raise(Exception::InternalInconsistency, QStringLiteral("a frame step failed"));
        Circle::getReadyToDisplay();
    }
};

// An oval that runs a test's step each time it is made ready to draw, as its copies are in every frame.
class SteppedOval : public Circle {
    QUILLO_CLASS(SteppedOval)
public:
    static inline std::function<void()> onStep;
    void getReadyToDisplay() override
    {
        // Calling an empty std::function throws, so an oval with no step set just draws as usual.
        if (onStep) onStep();
        Circle::getReadyToDisplay();
    }
};

// An oval that counts the times it is drawn.
class CountedOval : public Circle {
    // The using line keeps the other draw overloads of Graphic visible, which the override below
    // would otherwise hide.
    QUILLO_CLASS(CountedOval)
public:
    using Graphic::draw;
    // Nothing sets this back to 0, so a test notes the count at one moment and compares with it
    // later.
    static inline int draws = 0;
    bool draw() override
    {
        ++draws;
        return Circle::draw();
    }
};

}

QUILLO_DEFINE_CLASS(FailingOval, Circle)
QUILLO_ARCHIVABLE(FailingOval, 0)
QUILLO_DEFINE_CLASS(SteppedOval, Circle)
QUILLO_ARCHIVABLE(SteppedOval, 0)
QUILLO_DEFINE_CLASS(CountedOval, Circle)
QUILLO_ARCHIVABLE(CountedOval, 0)

namespace {

// The scale stays at 1 from start to end, so a graphic with this record changes at most its x
// position. With frames at 0 the record is one that is not played.
AnimationRecord::Parameters recordOf(int frames, float txStart = 0, float txEnd = 0)
{
    AnimationRecord::Parameters p;
    p.numFrames = frames;
    p.sxStart = p.syStart = p.sxEnd = p.syEnd = 1;
    p.txStart = txStart;
    p.txEnd = txEnd;
    p.bbox = NSMakeRect(0, 0, 100, 100);
    p.bgColor = Color::white();
    return p;
}

class AnimatorPlay : public AnimatorTest {
protected:
    void give(const Ref<Graphic>& graphic, const AnimationRecord::Parameters& p)
    {
        graphic->setAnimationRecord(makeRef<AnimationRecord>(p));
    }
    // What the page looks like to someone who did not watch: its lists, flags, undo list and edited mark.
    struct PageState {
        // Plain pointers, compared by identity and in list order: a copy left on the page, or the
        // same graphics in another order, makes two states differ. They own nothing, so the test
        // has to keep its graphics alive.
        QList<Graphic*> graphics;
        QList<Graphic*> selection;
        std::vector<NSRect> bounds;
        std::vector<bool> visible;
        bool canUndo;
        bool edited;
        bool operator==(const PageState&) const = default;
    };
    // Flags are read from the graphics in page order, so bounds and visible line up with graphics
    // index by index.
    PageState state() const
    {
        PageState s;
        for (const Ref<Graphic>& g : page->glist()) {
            s.graphics.append(g.get());
            s.bounds.push_back(g->bounds());
            s.visible.push_back(g->isVisible());
        }
        for (const Ref<Graphic>& g : page->slist()) s.selection.append(g.get());
        s.canUndo = document->canUndo();
        s.edited = document->isDirty();
        return s;
    }
};

TEST_F(AnimatorPlay, PresetStepsEveryCopyAndLeavesThePageAsItWas)
{
    Ref<Graphic> oval = addOval(100, 100, 80, 60);
    select({oval.get()});
    // Clears the edited mark before the state is taken; otherwise the page would already count as
    // edited and a run that marked it could not be told apart.
    document->clean();
    const PageState before = state();
    ASSERT_TRUE(animator().getBottomAndPlayList(*page));
    EXPECT_EQ(animator().playMode(), 0);

    std::vector<float> scales, rotations;
    {
        AnimationRun run({page, animator().playList(), AnimationRun::PanelParameters, animator().parameters()});
        // Five frames, from the 5 typed in SetUp.
        ASSERT_EQ(run.frameCount(), 5);
        EXPECT_FALSE(oval->isVisible());
        EXPECT_TRUE(page->slist().isEmpty());
        run.doPrimaryTranslations();
        for (int k = 0; k < run.frameCount(); ++k) {
            run.nextStep(k);
            scales.push_back(run.copies().first()->xscale());
            rotations.push_back(run.copies().first()->rotation());
        }
    }
    // Five frames have four gaps: the scale grows by (1 - 0.25) / 4 = 0.1875 a frame and the
    // rotation by (360 - 180) / 4 = 45. Both ends are included, and these numbers are exact in
    // binary, so they can be compared without a tolerance.
    const std::vector<float> expectedScales = {0.25f, 0.4375f, 0.625f, 0.8125f, 1};
    const std::vector<float> expectedRotations = {180, 225, 270, 315, 360};
    EXPECT_EQ(scales, expectedScales);
    EXPECT_EQ(rotations, expectedRotations);
    EXPECT_EQ(oval->xscale(), 1) << "the real graphic never moved";
    EXPECT_TRUE(state() == before);

    FailingOval::armed = false;
    Ref<Graphic> failing = Graphic::make<FailingOval>();
    failing->setBounds(NSMakeRect(300, 300, 40, 40));
    page->placeGraphic(failing.get());
    select({oval.get(), failing.get()});
    document->clean();
    const PageState beforeFailure = state();
    // Armed once the oval is placed and selected and the state is taken, so the exception strikes
    // in the playing and not in the preparation.
    FailingOval::armed = true;
    ASSERT_TRUE(animator().getBottomAndPlayList(*page));
    // The exception does not reach the test: animateAndSave reports it by returning false.
    EXPECT_FALSE(animator().animateAndSave(false));
    FailingOval::armed = false;
    EXPECT_TRUE(state() == beforeFailure) << "a failed step still puts everything back";
    EXPECT_EQ(page->state().backdrop, nullptr) << "the page under the copies is not kept after the run";
}

// A preview frame copies the page under the copies from the picture of it made at the run's first
// frame and draws only the copies over it, yet shows what the whole page redrawn shows; a change of the
// page under them during the run shows in the next frame.
TEST_F(AnimatorPlay, APreviewFrameShowsWhatTheWholePageRedrawnShows)
{
    Ref<Graphic> oval = addOval(120, 120, 80, 60);
    std::vector<Ref<Graphic>> under;
    for (const NSRect& box : {NSMakeRect(90, 100, 140, 40), NSMakeRect(150, 80, 30, 150), NSMakeRect(60, 60, 300, 260)}) {
        // Counted ovals lie around the animated one, so a frame that redrew the page in full would
        // raise the count.
        under.push_back(Graphic::make<CountedOval>());
        under.back()->setBounds(box);
        page->placeGraphic(under.back().get());
    }
    select({oval.get()});
    animator().updateFrame(nullptr);
    ASSERT_TRUE(animator().getBottomAndPlayList(*page));
    ASSERT_FALSE(page->cacheImage().isNull()) << "the page caches";
    const auto showsTheWholePage = [this](const std::string& when) {
        // The copy is needed because the next line redraws the whole page into the same cache
        // image, which would otherwise replace the frame under test.
        const QImage frame = page->cacheImage().copy();
        page->cache(page->bounds(), false);
        EXPECT_EQ(ImageComparison::of(frame, page->cacheImage(), 0, 2).differing, 0) << when;
    };
    // Each length gets a run of its own, because the check at its end overwrites the cache. With
    // last at 0 the inner loop is skipped and frame 0 itself is compared.
    for (int last : {0, 2, 4}) {
        AnimationRun run({page, animator().playList(), AnimationRun::PanelParameters, animator().parameters()});
        run.doPrimaryTranslations();
        run.redraw(run.nextStep(0));
        // Taken after frame 0, whose drawing of the ovals into the page picture is allowed and not
        // counted.
        const int drawsAtTheStart = CountedOval::draws;
        for (int k = 1; k <= last; ++k) run.redraw(run.nextStep(k));
        EXPECT_EQ(CountedOval::draws, drawsAtTheStart) << "frames 1 to " << last << " draw only the copy";
        showsTheWholePage("frame " + std::to_string(last));
    }

    AnimationRun run({page, animator().playList(), AnimationRun::PanelParameters, animator().parameters()});
    run.doPrimaryTranslations();
    run.redraw(run.nextStep(0));
    const NSRect before = under[0]->bounds();
    const NSPoint down = NSMakePoint(0, 30);
    under[0]->moveBy(&down);
    // Redraws both the place the oval left and the one it reached: from (90, 100, 140, 40) moved
    // up by 30, the union is (90, 100, 140, 70). Old bounds alone would miss the top strip.
    page->cache(NSUnionRect(before, under[0]->bounds()), false);
    run.redraw(run.nextStep(1));
    showsTheWholePage("after an oval under the copy moved");
}

TEST_F(AnimatorPlay, PlayModesChooseWhoPlaysWhat)
{
    // The graphic placed last is the frontmost, so these are added from back to front, and the
    // play list is expected from front to back.
    Ref<Graphic> back = addOval(300, 100, 40, 40);
    Ref<Graphic> middle = addOval(200, 100, 40, 40);
    Ref<Graphic> front = addOval(100, 100, 40, 40);
    give(front, recordOf(4));
    give(back, recordOf(9));
    give(middle, recordOf(0));

    struct Case {
        const char* name;
        std::vector<Graphic*> selected;
        int mode;
        std::vector<Graphic*> plays;
        int frames;
    };
    type(controls().numberFramesField, "6");
    // In the first and third case the 9 comes from the oval at the back, although the front one
    // has 4 frames. In the third, middle has a record too, but its 0 frames keep it out.
    const Case cases[] = {
        {"both with records play their own", {front.get(), back.get()}, 2, {front.get(), back.get()}, 9},
        {"one without a record: the panel's values for both", {front.get(), middle.get()}, 0,
         {front.get(), middle.get()}, 6},
        {"nothing selected: every playable record", {}, 1, {front.get(), back.get()}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Typed anew for each case, so the 6 expected in the second does not depend on the 9-frame
        // record loaded in the first.
        type(controls().numberFramesField, "6");
        page->deselectAll(page);
        for (Graphic* g : c.selected) g->select();
        // Mode 0 needs a selected graphic without a record, so middle loses its own for that case
        // and has one of 0 frames in the others.
        middle->setAnimationRecord(c.mode == 0 ? nullptr : makeRef<AnimationRecord>(recordOf(0)));
        ASSERT_TRUE(animator().getBottomAndPlayList(*page));
        EXPECT_EQ(animator().playMode(), c.mode);
        std::vector<Graphic*> plays;
        for (const Ref<Graphic>& g : animator().playList()) plays.push_back(g.get());
        EXPECT_EQ(plays, c.plays);
        EXPECT_EQ(animator().parameters().numFrames, c.frames) << "the backmost player's record is loaded";
        animator().animateAndSave(false);
        // Playing gives back the selection it found, which is empty in mode 1.
        EXPECT_EQ(page->slist().size(), c.mode == 1 ? 0 : c.selected.size());
    }

    front->setAnimationRecord(nullptr);
    // Now front has no record, while back and middle have 0 frames, so no graphic on the page can
    // play.
    back->setAnimationRecord(makeRef<AnimationRecord>(recordOf(0)));
    page->deselectAll(page);
    EXPECT_FALSE(animator().getBottomAndPlayList(*page)) << "a record of 0 frames is never played";
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().saveTiffs(nullptr);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions()[0].title, QStringLiteral("Animation"));
    EXPECT_TRUE(presenter.questions()[0].message.startsWith(QStringLiteral("Nothing is selected")));
}

TEST_F(AnimatorPlay, AShortRecordIsRecentredWhenItsFramesRunOutOnlyOnce)
{
    Ref<Graphic> longOne = addOval(300, 100, 40, 40);
    // Placed last and so in front, which makes its copy the first of the run's copies. The long
    // one at the back supplies the frame count of 7.
    Ref<Graphic> shortOne = addOval(100, 100, 40, 40);
    // A distance of 30 over 3 frames gives steps of 10. From x = 100 frames 0 to 2 reach 130,
    // frame 3 returns to 100 and steps to 110, and frame 6 adds its 10 to 130 and gives 140.
    give(shortOne, recordOf(3, 0, 30));
    give(longOne, recordOf(7));
    page->deselectAll(page);
    ASSERT_TRUE(animator().getBottomAndPlayList(*page));
    ASSERT_EQ(animator().parameters().numFrames, 7);

    std::vector<float> xs;
    AnimationRun run({page, animator().playList(), AnimationRun::EveryRecord, animator().parameters()});
    run.doPrimaryTranslations();
    for (int k = 0; k < run.frameCount(); ++k) {
        run.nextStep(k);
        xs.push_back(run.copies().first()->bounds().origin.x);
    }
    // 10 points a frame (moves round to whole pixels); at frame 3 it starts again from where it stood,
    // then repeats its steps by the modulo without going back again.
    const float expected[] = {110, 120, 130, 110, 120, 130, 140};
    ASSERT_EQ(xs.size(), std::size(expected));
    for (size_t k = 0; k < xs.size(); ++k) EXPECT_NEAR(xs[k], expected[k], 1.5) << "frame " << k;
}

TEST_F(AnimatorPlay, AClickStopsAContinuousPreviewAfterTheFrameItCameIn)
{
    Ref<Graphic> oval = addOval(100, 100, 80, 60);
    select({oval.get()});
    controls().continuousSwitch->setState(1);
    controls().slowSwitch->setState(1);
    // Queued before the preview starts, since a continuous preview does not return by itself. The
    // click's time, 12.5, lies ahead on the scripted clock.
    events.script.mouse(NSLeftMouseDown, document->window()->windowNumber(), NSMakePoint(10, 10), 12.5);
    animator().animateTest(nullptr);
    controls().slowSwitch->setState(0);
    EXPECT_DOUBLE_EQ(EventClock::shared().now(), 12.5) << "two passes of five slow frames and a part of the third";
    EXPECT_TRUE(EventQueue::shared().isEmpty()) << "the click was taken";
    ASSERT_EQ(page->glist().size(), 1);
    EXPECT_TRUE(oval->isVisible() && oval->isSelected());
}

// The graphics a preview selects again are what the inspector and the page controls show afterwards,
// not the empty selection they were shown during the run: the click that stops a preview makes the
// document window key again, which updates the inspector while only the hidden copies are on the page.
TEST_F(AnimatorPlay, APreviewGivesTheInspectorAndThePageControlsTheSelectionBack)
{
    Ref<Graphic> oval = Graphic::make<SteppedOval>();
    oval->setBounds(NSMakeRect(100, 100, 80, 60));
    page->placeGraphic(oval.get());
    select({oval.get()});
    page->updateInspector();
    auto* scroll = dynamic_cast<TiledScrollView*>(document->scrollView());
    // A scroll view of another kind gives null here rather than a bad call, and the assertion
    // below then ends the test.
    auto* pageControls = scroll ? dynamic_cast<ZoomMultiPageAccessory*>(scroll->zoomAccessory()) : nullptr;
    ASSERT_NE(pageControls, nullptr);
    ASSERT_EQ(pageControls->graphicName(), oval->graphicName());
    QString shownDuringTheRun;
    // Runs inside the frames, while animateTest has not yet returned. The name is overwritten at
    // each step, so the last one is what remains.
    SteppedOval::onStep = [&] {
        document->windowDidBecomeKey(document->window());
        shownDuringTheRun = pageControls->graphicName();
    };
    animator().animateTest(nullptr);
    // The step refers to local variables of this test, so it must not stay set once they are gone.
    SteppedOval::onStep = nullptr;
    // An empty string here would mean that the step never ran, so this also proves that the window
    // became key during the run.
    ASSERT_EQ(shownDuringTheRun.toStdString(), "Nothing Selected");
    ASSERT_TRUE(oval->isSelected());
    EXPECT_EQ(pageControls->graphicName().toStdString(), oval->graphicName().toStdString());
}

}
