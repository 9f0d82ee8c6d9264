/*
 * Checks the controls for choosing a line width: the strip of bars, the custom panel opened by a
 * double click, and the preview tied to a slider and a text field. Mouse input is queued before
 * the press is delivered, and answers to modal panels are registered before the click that opens
 * them, because both are used up while the mouse call is still running. An action log stands in
 * for the inspector and shows when a control reports a change. Controls are linked by hand in one
 * test and by an interface file in another, with finalInit called after the links are in place.
 */
#include "InspectorTestSupport.h"
#include "inspectors/lines/LineView.h"
#include "inspectors/lines/LineWidthCustom.h"
#include "inspectors/lines/LineWidthView.h"
#include "inspectors/effects/RotSliderView.h"
#include "platform/appkit/interface/InterfaceLoader.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Panel.h"
#include "platform/dps/RasterDrawContext.h"
#include <QImage>
#include <QLineEdit>
#include <QTest>

namespace {

class LineWidthTest : public InspectorControlTest {
protected:
    Ref<LineWidthView> strip(float width)
    {
        Ref<LineWidthView> view = makeRef<LineWidthView>(NSMakeRect(0, 0, width, 20));
        window->contentView()->addSubview(view);
        view->setTarget(&log);
        view->setAction(QStringLiteral("picked"));
        return view;
    }

    // Hears both messages: picked from the strip and loadValueOf from the preview.
    ActionLog log{"picked", "loadValueOf"};
};

}

TEST_F(LineWidthTest, TheBarUnderThePointerGivesTheWidth)
{
    // The result depends on the pointer's x and not on the strip's width: x 10 gives 2 on strips
    // of 100 and 200. At 0 and left of the strip the thinnest line, 0.15, is taken, while 150 on a
    // strip of 100 still gives 37.
    struct Case {
        float stripWidth;
        float x;
        float lineWidth;
    } cases[] = {
        {100, 10, 2}, {100, 2, 0.15f}, {100, 0, 0.15f}, {100, -20, 0.15f}, {200, 10, 2}, {100, 150, 37},
    };
    for (const Case& c : cases) {
        Ref<LineWidthView> view = strip(c.stripWidth);
        // This takes a pointer position, unlike setFloatValue, which takes a line width.
        view->setValue(c.x);
        EXPECT_FLOAT_EQ(view->floatValue(), c.lineWidth) << c.stripWidth << " " << c.x;
        view->removeFromSuperview();
    }
}

TEST_F(LineWidthTest, DraggingPicksAWidthAndSendsTheActionAtTheRelease)
{
    Ref<LineWidthView> view = strip(100);
    // The drag passes 30 and ends at 10, where the width is 2; the log must hold one action for
    // the whole gesture, not one per step.
    view->mouseDown(scriptDrag(NSMakePoint(50, 10), {{30, 10}, {10, 10}}, 0, 0).get());
    EXPECT_FLOAT_EQ(view->floatValue(), 2);
    EXPECT_EQ(log.received, (std::vector<std::string>{"picked"}));
    EXPECT_EQ(window->firstResponder(), view.get());
    EXPECT_FLOAT_EQ(view->labelX(), 68);
    view->setFloatValue(10);
    EXPECT_FLOAT_EQ(view->labelX(), 61) << "the label moves left from 10 on";
}

// The width's figures stand on the strip's light grey right of the bars, and are drawn dark to be read.
TEST_F(LineWidthTest, TheWidthIsShownDarkOnTheStripsGrey)
{
    // Made at its default size and then placed wider, as an interface file places it.
    Ref<LineWidthView> view = strip(100);
    view->setFrameSize(NSMakeSize(280, 20));
    view->setFloatValue(1);
    QImage pixels(280, 20, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::white);
    {
        // The context and its focus end with this block, before the pixels are read.
        RasterDrawContext context(pixels, RasterDrawContext::imageBaseMatrix(pixels), true);
        DrawContext::Focus focus(context);
        view->drawRect(view->bounds());
    }
    int dark = 0, light = 0;
    // Scans the full height from the label's left edge to the strip's end. The image began white,
    // so a spot the strip failed to paint would count as light.
    for (int y = 0; y < pixels.height(); ++y)
        for (int x = int(view->labelX()); x < pixels.width(); ++x) {
            dark += qGray(pixels.pixel(x, y)) < 100 ? 1 : 0;
            light += qGray(pixels.pixel(x, y)) > 200 ? 1 : 0;
        }
    EXPECT_GT(dark, 10) << "the figures";
    EXPECT_EQ(light, 0) << "nothing white on the grey";
}

TEST_F(LineWidthTest, ADoubleClickTypesAWidthInTheCustomPanel)
{
    Ref<LineWidthView> view = strip(100);
    LineWidthCustom* custom = LineWidthCustom::shared();
    ASSERT_TRUE(custom);
    // The rows build on each other: width and actions are what stands after the row, and actions
    // is a running total. So -3 gives 0 with the first action, 4.5 the second, then the cancelled
    // 7, 12pt and 30000 leave 4.5 and 2, and 1000 brings the third.
    struct Case {
        const char* typed;
        bool cancel;
        float width;
        size_t actions;
    } cases[] = {
        {"-3", false, 0, 1}, {"4.5", false, 4.5f, 2}, {"7", true, 4.5f, 2}, {"12pt", false, 4.5f, 2},
        // A stroke wider than the widest line is refused with the reason.
        {"30000", false, 4.5f, 2}, {"1000", false, 1000, 3},
    };
    for (const Case& c : cases) {
        const size_t asked = presenter.questions().size();
        const bool refused = qstrcmp(c.typed, "30000") == 0;
        // Registered before the double click, since the panel runs inside mouseDown. The row is
        // captured by reference, which holds because the panel is answered within the same pass of
        // the loop.
        presenter.answerModal([&](Window* panel) {
            EXPECT_EQ(panel, custom->window());
            QLineEdit* edit = custom->field()->lineEdit();
            EXPECT_EQ(edit->selectedText(), edit->text()) << "the width shows selected";
            edit->clear();
            QTest::keyClicks(edit, QLatin1String(c.typed));
            if (c.cancel)
                custom->cancel(nullptr);
            else
                QTest::keyClick(edit, Qt::Key_Return);
        });
        // Answers the alert that follows the panel when the width is refused.
        if (refused) presenter.answerAlert(1);
        // The final 2 is the click count, which makes this press a double click.
        Ref<Event> doubleClick = Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(10, 10), 0, 0, window->windowNumber(), 2);
        view->mouseDown(doubleClick.get());
        EXPECT_FLOAT_EQ(view->floatValue(), c.width) << c.typed;
        EXPECT_EQ(log.received.size(), c.actions) << c.typed;
        if (refused) {
            // A refusal adds two questions, the panel and then the alert, so the last one is the
            // alert with its reason.
            ASSERT_EQ(presenter.questions().size(), asked + 2);
            EXPECT_TRUE(presenter.questions().back().message.contains(QLatin1String("1,000 points")));
        }
    }
}

// The width's figures only show the width: a click on them picks nothing (it picked the bar under
// them, 22 points on the inspector's strip), and a drag into them stops at the last bar left of them.
TEST_F(LineWidthTest, AClickOnTheWidthsFiguresPicksNoBar)
{
    Ref<LineWidthView> view = strip(100);
    view->setFloatValue(1);
    // Read after the width is set, because the label's place depends on the width.
    const float figures = view->labelX();
    view->mouseDown(Event::mouseEventWithType(NSLeftMouseDown, NSMakePoint(figures + 10, 10), 0, 0, window->windowNumber()).get());
    EXPECT_FLOAT_EQ(view->floatValue(), 1);
    EXPECT_TRUE(log.received.empty());
    view->mouseDown(scriptDrag(NSMakePoint(10, 10), {{figures + 20, 10}}, 0, 0).get());
    // Width times step gives the bar's x on the strip, which can be compared with the label's left
    // edge.
    EXPECT_LT(view->floatValue() * view->step(), figures) << "the bar picked lies left of the figures";
    EXPECT_EQ(log.received.size(), 1u);
}

TEST_F(LineWidthTest, ThePreviewFollowsItsSliderAndTellsTheInspector)
{
    Ref<TextField> field = makeRef<TextField>(NSMakeRect(0, 30, 50, 22));
    Ref<SliderDualActing> slider = makeRef<SliderDualActing>(NSMakeRect(0, 60, 120, 20));
    slider->setTextPal(field);
    slider->finalInit();
    Ref<LineView> preview = makeRef<LineView>(NSMakeRect(0, 90, 120, 20));
    window->contentView()->addSubview(preview);
    // Slider and target are set before finalInit, after which the preview shows 0.15, the slider
    // ends at 12 and the field shows 0.15 rounded to one decimal.
    preview->setSlider(slider);
    preview->setMyTarg(&log);
    preview->finalInit();
    EXPECT_FLOAT_EQ(preview->lineWidth(), 0.15f);
    EXPECT_FLOAT_EQ(slider->maxValue(), 12);
    EXPECT_EQ(field->stringValue(), QStringLiteral("0.2")) << "the width shown again in the new format";
    slider->increment(nullptr);
    EXPECT_FLOAT_EQ(preview->lineWidth(), 0.25f);
    ASSERT_EQ(log.received, (std::vector<std::string>{"loadValueOf"}));
    // The log hears from the preview, not from the slider that was moved.
    EXPECT_EQ(log.senders[0], preview.get());
    field->setStringValue(QStringLiteral("-1"));
    QTest::keyClick(field->lineEdit(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(preview->lineWidth(), 0.25f) << "the width may not go below 0";
    // 18 lies above the earlier maximum of 12, so the maximum is raised first.
    preview->setMax(20);
    preview->setFloatValue(18);
    EXPECT_FLOAT_EQ(preview->lineWidth(), 18);
}

TEST_F(LineWidthTest, AnInterfaceFileLinksTheControlsToEachOther)
{
    class Owner : public InterfaceOwner {
    public:
        // The outlet names tie the file's objects to these members; loading fills them in.
        Owner()
        {
            addOutlet(QStringLiteral("slider"), &slider);
            addOutlet(QStringLiteral("field"), &field);
            addOutlet(QStringLiteral("preview"), &preview);
            addOutlet(QStringLiteral("dial"), &dial);
        }
        Ref<SliderDualActing> slider;
        Ref<TextField> field;
        Ref<LineView> preview;
        Ref<RotSliderView> dial;
    } owner;
    auto fixture = [](const char* name) { return QStringLiteral(QUILLO_SOURCE_DIR "/tests/fixtures/interface/") + QLatin1String(name); };
    QString error;
    ASSERT_TRUE(InterfaceLoader::loadFile(fixture("LinkedSlider.ui"), &owner, &error)) << error.toStdString();
    EXPECT_EQ(owner.slider->textPal(), owner.field.get());
    EXPECT_EQ(owner.preview->slider(), owner.slider.get());
    EXPECT_EQ(owner.dial->textPal(), owner.field.get());
    owner.slider->finalInit();
    owner.preview->finalInit();
    // The typed 3 reaches the preview by way of the slider, which proves that the links made by
    // the file work and are not just set.
    owner.field->setStringValue(QStringLiteral("3"));
    QTest::keyClick(owner.field->lineEdit(), Qt::Key_Return);
    EXPECT_FLOAT_EQ(owner.preview->lineWidth(), 3);

    // A second owner keeps the failed load away from the controls already linked; the error must
    // name the target that was not found.
    Owner other;
    EXPECT_FALSE(InterfaceLoader::loadFile(fixture("BrokenLink.ui"), &other, &error));
    EXPECT_TRUE(error.contains(QLatin1String("nowhere"))) << error.toStdString();
}
