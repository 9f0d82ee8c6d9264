#include "PageWindowFixture.h"
#include "RulerVisibilityOverride.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/views/WindowHost.h"

namespace {

// What the window's host shows is looked at between the drag events of one press: each step of a
// tracking loop must be on the screen before the next one begins.
class LiveFeedbackTest : public PageWindowFixture {
protected:
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        showPage(view, NSMakeSize(600, 800));
    }

    // Whether the screen shows a dark pixel in the column of page x between page heights low and high.
    bool screenShowsColumn(float x, float low, float high) const
    {
        const QImage& screen = window->host()->screenImage();
        const int column = int(x), top = screen.height() - int(high), bottom = screen.height() - int(low);
        for (int px = column - 1; px <= column + 1; ++px)
            for (int py = top + 2; py < bottom - 2; ++py)
                if (screen.rect().contains(px, py) && qGray(screen.pixel(px, py)) < 120) return true;
        return false;
    }

    // Presses at `from`, drags through `steps` and releases at the last one; after each step the screen
    // must show a dark column at the step's x between the height `fixedY` and the step's y.
    void dragAndLook(NSPoint from, float fixedY, const QList<NSPoint>& steps)
    {
        ASSERT_TRUE(window->host());
        events->script.clear();
        EventClock::shared().useFakeTime(0);
        press(from, 0);
        double t = 0;
        for (NSPoint step : steps) {
            t += 0.1;
            drag(step, t);
            events->script.at(t + 0.05, [this, fixedY, step] {
                EXPECT_TRUE(screenShowsColumn(step.x, std::min(fixedY, step.y), std::max(fixedY, step.y)))
                    << "nothing on the screen at x " << step.x << " after the drag to it";
            });
        }
        release(steps.last(), t + 0.1);
        run();
    }
};

TEST_F(LiveFeedbackTest, EveryStepOfADragReachesTheScreen)
{
    struct Case {
        const char* name;
        const Class* tool;
        bool onAKnob;  // a selected rectangle whose upper right knob is pressed
    };
    const Case cases[] = {
        {"rubber band", nullptr, false},
        {"drawing a rectangle", &Rectangle::staticClass(), false},
        {"resizing by a knob", nullptr, true},
    };
    // The page does not erase what an earlier case drew: each case looks at columns of its own.
    float column = 150;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<NSPoint> steps{{column, 120}, {column + 100, 220}, {column + 200, 320}};
        column += 20;
        view->deselectAll(view.get());
        tools.tool = c.tool;
        const NSPoint from = NSMakePoint(50, 50);
        float fixedY = from.y;
        if (c.onAKnob) {
            Ref<Graphic> box = refCast<Graphic>(Rectangle::staticClass().make());
            box->init();
            box->setBounds(NSMakeRect(20, 20, 30, 30));
            view->insertGraphic(box.get());
            view->selectGraphic(box.get());
            ASSERT_EQ(box->knobHit(from), Graphic::UpperRightKnob);
            fixedY = 20;  // the lower left corner stays
        }
        dragAndLook(from, fixedY, steps);
    }
}

TEST_F(LiveFeedbackTest, AGuideDraggedAcrossThePageShowsAtEveryStep)
{
    Ref<GraphicViewVorlanDesign> page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 600, 800));
    const RulerVisibilityOverride rulers([](View*) { return true; });
    showPage(page, NSMakeSize(600, 800));
    page->guideInsertedAt(100, true);
    NSRect knob;
    page->guideList().at(0)->getKnobRect(&knob, false);
    dragAndLook(NSMakePoint(NSMidX(knob), NSMidY(knob)), 0, {{200, 400}, {300, 400}, {400, 400}});
}

}  // namespace
