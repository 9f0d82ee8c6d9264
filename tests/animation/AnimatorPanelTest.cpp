/*
 * Tests the animator's panel from its controls to the page: values are typed or stepped by arrows,
 * and the results are read from the animator's parameters, the graphics, the undo title and the
 * drawing. The frame box is observed in two places: loosePage is drawn into a recording whose
 * lines can be compared, while the image of the document's window shows whether a redraw took
 * place. Beeps are checked as differences, since the count is not reset here.
 */
#include "tests/animation/AnimatorTestSupport.h"
#include "tests/app/DocumentTestSupport.h"
#include "canvas/undo/ChangeManager.h"
#include "platform/appkit/views/WindowHost.h"
#include "platform/dps/RecordingDrawContext.h"
#include <algorithm>
#include <functional>

namespace {

class AnimatorPanel : public AnimatorTest {
protected:
    // A page outside a window, without a cache, draws straight into the recording.
    QStringList recordedPage()
    {
        // The focus has to be in place before drawRect, so that the drawing goes into the
        // recording.
        RecordingDrawContext context;
        DrawContext::Focus focus(context);
        loosePage->drawRect(loosePage->bounds());
        return context.lines();
    }
    void setFrameBox(int x, int y, int width, int height)
    {
        // In the order of the form's cells. They are set by code, so changeTheFrame is called
        // afterwards to have the animator read them.
        const int values[] = {x, y, width, height};
        for (size_t i = 0; i < 4; ++i) controls().frameForm[i]->setIntValue(values[i]);
        animator().changeTheFrame(nullptr);
    }
    void clickArrow(const Ref<Matrix>& arrows, int cell)
    {
        arrows->performClick(cell, 0);
    }

    Ref<GraphicViewGravix> loosePage = doctest::page({doctest::oval(100, 100, 80, 60)});
};

TEST_F(AnimatorPanel, FrameBoxIsDrawnBehindTheGraphicsWhileThePanelIsUp)
{
    // The drawing with the panel closed is the reference; the panel is then brought up for the
    // second one.
    const QStringList without = [this] {
        animator().windowWillClose(animator().panel());
        return recordedPage();
    }();
    ASSERT_TRUE(animator().orderFrontAnimator(nullptr));
    setFrameBox(50, 60, 200, 100);
    const QStringList with = recordedPage();

    // Both lines lie outside the box of 50 60 200 100. The black one is 2 points out, so its
    // origin loses 2 and its size gains 4: 48 58 204 104. The red one is 1 point out: 49 59 202
    // 102.
    const qsizetype black = with.indexOf(QStringLiteral("rectstroke 48 58 204 104"));
    const qsizetype red = with.indexOf(QStringLiteral("rectstroke 49 59 202 102"));
    ASSERT_GE(black, 0) << with.join('\n').toStdString();
    EXPECT_EQ(red, black + 2) << "then the red line, 1 point out";
    EXPECT_EQ(with.at(black - 3), QStringLiteral("rectfill 50 60 200 100")) << "filled with the background first";
    EXPECT_EQ(with.at(black - 1), QStringLiteral("setgray 0"));
    EXPECT_EQ(with.at(red - 1), QStringLiteral("setrgbcolor 1 0 0"));
    // Everything after the box is what the page draws without it: the border and the graphics.
    const qsizetype boxLines = with.size() - without.size();
    EXPECT_EQ(with.mid(red + 1), without.mid(red + 1 - boxLines));
    EXPECT_TRUE(std::none_of(without.begin(), without.end(), [](const QString& line) { return line.startsWith("rectstroke 48"); }));
}

TEST_F(AnimatorPanel, TypedValuesAreCheckedWhereTheyEnter)
{
    struct Case {
        const char* frames;
        int framesUsed;
        const char* framesShown;
        bool beeps;
    };
    // Whole numbers that fit an int are brought into the range 1 to MaxFrames without a beep. 3e9
    // is above 2147483647 and, like -1e30 and a word, is refused with a beep, which leaves the 7
    // typed before.
    const Case cases[] = {{"0", 1, "1", false},
                          {"-3", 1, "1", false},
                          {"10000000", AnimationRecord::MaxFrames, "100000", false},
                          {"3e9", 7, "7", true},
                          {"-1e30", 7, "7", true},
                          {"many", 7, "7", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        // Each case starts from an accepted 7, so that a refused entry has a known value to fall
        // back to.
        type(controls().numberFramesField, "7");
        animator().getVariables();
        const int beeps = Application::beepCount();
        type(controls().numberFramesField, c.frames);
        animator().getVariables();
        EXPECT_EQ(animator().parameters().numFrames, c.framesUsed);
        EXPECT_EQ(controls().numberFramesField->stringValue(), QLatin1String(c.framesShown));
        EXPECT_EQ(Application::beepCount() - beeps, c.beeps ? 1 : 0);
    }

    // Scales are typed in per cent and held as factors: 0 is raised to 10, held as 0.1, while nan
    // leaves the former 100, held as 1.
    type(controls().scaleStartForm[0], "0");
    type(controls().scaleEndForm[1], "nan");
    animator().getVariables();
    EXPECT_FLOAT_EQ(animator().parameters().sxStart, 0.1f) << "0 per cent runs at 10";
    EXPECT_EQ(controls().scaleStartForm[0]->stringValue(), QStringLiteral("10"));
    EXPECT_FLOAT_EQ(animator().parameters().syEnd, 1) << "a scale that is no number keeps the last";
    EXPECT_EQ(controls().scaleEndForm[1]->stringValue(), QStringLiteral("100"));

    // 2147480000 fits an int but leaves only 3647 numbers above it, fewer than the 100000 frames
    // an animation may have.
    for (const char* start : {"3e9", "-1", "2147480000"}) {
        type(controls().startNumField, start);
        animator().getVariables();
        EXPECT_EQ(animator().parameters().startFrame, 0) << start;
    }
}

TEST_F(AnimatorPanel, CurrentTakesTheSelectionsBoxAndTheArrowsStepItsCells)
{
    Ref<Graphic> oval = addOval(120, 200, 80, 40);
    select({oval.get()});
    animator().updateFrame(nullptr);
    EXPECT_EQ(animator().frameBox(), NSMakeRect(120, 200, 80, 40));

    // From 0 5 0 3 the clicks try to lower the width, then lower x, raise the height and lower y.
    // x may go below 0 and the width may not, which gives -1 4 0 4.
    setFrameBox(0, 5, 0, 3);
    const int beeps = Application::beepCount();
    clickArrow(controls().decrementMatrix, 2);
    EXPECT_EQ(Application::beepCount(), beeps + 1) << "a width of 0 goes no lower";
    clickArrow(controls().decrementMatrix, 0);
    clickArrow(controls().incrementMatrix, 3);
    clickArrow(controls().decrementMatrix, 1);
    EXPECT_EQ(animator().frameBox(), NSMakeRect(-1, 4, 0, 4));
    EXPECT_EQ(controls().frameForm[0]->stringValue(), QStringLiteral("-1"));

    page->deselectAll(page);
    presenter.answerAlert(NSAlertDefaultReturn);
    animator().updateFrame(controls().panel.get());
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Animation"));
    EXPECT_EQ(animator().frameBox(), NSMakeRect(-1, 4, 0, 4)) << "nothing selected leaves the box";
}

TEST_F(AnimatorPanel, SettingsGoIntoTheSelectionAndResetTakesThemOutInOneStep)
{
    Ref<Graphic> first = addOval(100, 100, 50, 50);
    Ref<Graphic> second = addOval(300, 100, 50, 50);
    Ref<Graphic> third = addOval(500, 100, 50, 50);
    select({first.get(), second.get()});
    type(controls().numberFramesField, "12");
    animator().saveToGraphic(controls().panel.get());
    ASSERT_TRUE(first->animationRecord() && second->animationRecord());
    EXPECT_EQ(first->animationRecord()->numFrames(), 12);
    EXPECT_FALSE(third->animationRecord());

    animator().resetVariables(nullptr);
    EXPECT_FALSE(first->animationRecord() || second->animationRecord());
    EXPECT_EQ(controls().continuousSwitch->state(), 1);
    EXPECT_EQ(controls().rotationStartField->stringValue(), QStringLiteral("0"));
    EXPECT_EQ(undoTitle(), QStringLiteral("Undo Animation Settings"));

    document->undoChange();
    EXPECT_TRUE(first->animationRecord() && second->animationRecord()) << "both come back in one step";
    // The step undone was the reset; the one now on top is the saving of the settings, which has
    // the same title.
    EXPECT_EQ(undoTitle(), QStringLiteral("Undo Animation Settings"));
}

TEST_F(AnimatorPanel, ClosingThePanelTakesTheFrameBoxOffEveryPage)
{
    // The fixture has the panel up already, so the box is drawn without opening it here.
    setFrameBox(10, 10, 40, 40);
    EXPECT_TRUE(recordedPage().contains(QStringLiteral("rectfill 10 10 40 40")));
    animator().panel()->performClose();
    EXPECT_FALSE(recordedPage().contains(QStringLiteral("rectfill 10 10 40 40")));
    EXPECT_FALSE(animator().drawBBox());
}

// Whether the window manager or the program miniaturizes the panel, the frame box leaves the pages,
// which are redrawn without it, and comes back with the panel.
TEST_F(AnimatorPanel, MiniaturizingThePanelTakesTheFrameBoxOffUntilItComesBack)
{
    setFrameBox(10, 10, 40, 40);
    const auto boxDrawn = [this] { return recordedPage().contains(QStringLiteral("rectfill 10 10 40 40")); };
    // Looks for the box's red line in the window's image. Limits instead of the exact colour let
    // blended pixels count.
    const auto redOnScreen = [this] {
        const QImage& shown = document->window()->backingImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x) {
                const QColor c = shown.pixelColor(x, y);
                if (c.red() > 200 && c.green() < 80 && c.blue() < 80) return true;
            }
        return false;
    };
    // The first way changes the state of the Qt window directly, without a call of miniaturize,
    // and keeps the other state flags. Both ways must have the same effect on the pages.
    const struct {
        const char* what;
        std::function<void(Window&)> away, back;
    } ways[] = {
        {"the window manager",
         [](Window& w) { w.host()->setWindowState(w.host()->windowState() | Qt::WindowMinimized); },
         [](Window& w) { w.host()->setWindowState(w.host()->windowState() & ~Qt::WindowMinimized); }},
        {"the program", [](Window& w) { w.miniaturize(); }, [](Window& w) { w.deminiaturize(); }},
    };
    for (const auto& way : ways) {
        ASSERT_TRUE(boxDrawn() && redOnScreen()) << way.what;
        way.away(*animator().panel());
        EXPECT_FALSE(boxDrawn()) << way.what;
        EXPECT_FALSE(redOnScreen()) << way.what << ": the page is redrawn without the box";
        way.back(*animator().panel());
        EXPECT_TRUE(boxDrawn()) << way.what;
        EXPECT_TRUE(redOnScreen()) << way.what;
    }
}

TEST_F(AnimatorPanel, ToolsMenuOpensThePanel)
{
    // Hidden first, so that the menu command has to bring the panel up.
    animator().panel()->orderOut();
    ASSERT_TRUE(item("loadAnimator"));
    EXPECT_EQ(item("loadAnimator")->title(), QStringLiteral("Animator..."));
    EXPECT_TRUE(item("loadAnimator")->keyEquivalents().isEmpty());
    app->sendAction(QStringLiteral("loadAnimator"), nullptr, nullptr);
    EXPECT_TRUE(animator().isPanelShown());

    AnimatorServices::setShared(nullptr);
    const int beeps = Application::beepCount();
    app->sendAction(QStringLiteral("loadAnimator"), nullptr, nullptr);
    EXPECT_EQ(Application::beepCount(), beeps + 1) << "no animator: a beep";
    // Puts back the shared animator taken away above, which later tests would otherwise miss.
    AnimationInstall::install();
}

}
