/*
 * Drives the text inspector through its controls, as a user would, and checks the outcome on the
 * selected text effects, in the document's count of done changes and in the inspector's own state.
 * Most tests select one or two effects first and show the inspector afterwards, so that it opens
 * over that selection; a few show it over nothing. Values travel both ways: from a control to the
 * selected graphics, and from a graphic or the shared font manager back to the controls. Kerning
 * depends on one more link, the range computed from the characters selected in the text field.
 */
#include "EffectInspectorFixture.h"
#include "inspectors/text/FontKernInspector.h"
#include "inspectors/effects/RadiusInspector.h"
#include "inspectors/effects/RoseInspector.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/appkit/text/PlainText.h"
#include "platform/appkit/controls/TextField.h"
#include <QPlainTextEdit>
#include <QTest>

namespace {

class FontKernInspectorTest : public EffectInspectorTest {
protected:
    void TearDown() override
    {
        // The font manager is shared by the whole process, so a font chosen in one test would
        // still be selected in the next one. It is cleared before the base class takes its own
        // state down.
        FontManager::shared().setSelectedFont(nullptr);
        EffectInspectorTest::TearDown();
    }
    Ref<GXGraphic> addText(const char* text, float x = 10, float y = 10)
    {
        Ref<GXGraphic> g = addGraphic<GXGraphic>(x, y);
        g->setStringValue(QString::fromLatin1(text));
        return g;
    }
    // The inspector shown over two selected text effects holding the text.
    void showOverTwo(const char* text)
    {
        a = addText(text);
        b = addText(text, 100, 100);
        select({a.get(), b.get()});
        inspector = show();
    }
    // Loads the inspector through the controller, as the panel does, and hands it back with its
    // concrete type. The check is an EXPECT because the ASSERT macros need a function returning
    // void; after a failure the test therefore goes on with whatever pointer comes back.
    FontKernInspector* show()
    {
        controller->loadInspector(controller->fontKern());
        auto* shown = dynamic_cast<FontKernInspector*>(controller->fontKern());
        EXPECT_TRUE(shown && shown->isLoaded());
        return shown;
    }
    // The user puts the text in the field and ends it with the key.
    void typeAndEnd(const char* text, Qt::Key key)
    {
        inspector->theText()->setString(QString::fromLatin1(text));
        // Qt separates the two keys: Key_Enter is the one on the keypad and is sent with the
        // keypad modifier, Key_Return is the main one and goes without. The tests below depend on
        // the difference.
        QTest::keyClick(inspector->theText()->textEdit(), key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    }
    // Gives a copy of the kern values, or an empty vector when the graphic has no array, so that
    // results compare directly with a literal list. The cast is unchecked: pass only a GXGraphic.
    static std::vector<float> kerns(const Graphic* g)
    {
        const std::vector<float>* values = static_cast<const GXGraphic*>(g)->kernArray();
        return values ? *values : std::vector<float>();
    }
    int effectsOnPage() const { return int(page->glist().size()); }

    // Null until a test calls showOverTwo or assigns the result of show; typeAndEnd dereferences
    // it, so one of the two must come first.
    FontKernInspector* inspector = nullptr;
};

TEST_F(FontKernInspectorTest, EveryControlRecordsItsChangeOnTheSelection)
{
    showOverTwo("Hello");
    const Ref<Color> red = rgb(1, 0, 0);
    // Each row holds the change's name, the attribute, its setter, one value for each of the two
    // effects, the user's act and the value expected from it. Where the type allows, the expected
    // value differs from both earlier ones: 48 is neither 12 nor 18.
    checkChangeTable({
        {"Text Path", "effect", "setEffect:", {1, 2}, pick(inspector->modeMatrix(), 3), 3},
        {"Text Color", "textColor", "changeTextColor:", {rgb(0, 1, 0), rgb(0, 0, 1)}, paint(inspector->textColorWell(), red), red},
        {"Background Color", "bgColor", "changeBgColor:", {rgb(0, 1, 0), rgb(0, 0, 1)}, paint(inspector->bgColorWell(), red),
         red},
        {"Use Background", "useBgColor", "changeUseBgColor:", {false, true}, toggle(inspector->useBgColorSwitch(), true), true},
        {"Use Kern", "useKern", "changeUseKern:", {false, true}, toggle(inspector->useKernSwitch(), true), true},
        {"Font Size", "fontSizePtr", "getNewFontSize:", {12.0f, 18.0f},
         [&] {
             inspector->fontSizeSlider()->setFloatValue(48);
             // Setting the slider from code is followed by a direct call of the action that
             // applies the size to the selection.
             inspector->adjustKernFactor();
         },
         48.0f},
    });
    EXPECT_EQ(FontManager::shared().selectedFont()->pointSize(), 48) << "the font panel follows the size";
}

TEST_F(FontKernInspectorTest, KernRangeFollowsTheSelectionOfTheText)
{
    // Range entries stand for the gap before a character. Selecting 2+3 in "Hello" covers
    // characters 2 to 4 and gives 2 to 4, while 0+5 gives 1 to 4, because nothing precedes
    // character 0. A caret at 3 gives just 3 to 3, and a single character has no gap, so both "H"
    // cases stay at 0 to 0.
    struct Case {
        const char* text;
        int location, length, start, end;
    } cases[] = {
        {"H", 0, 0, 0, 0}, {"H", 0, 1, 0, 0}, {"Hello", 3, 0, 3, 3}, {"Hello", 0, 5, 1, 4}, {"Hello", 2, 3, 2, 4},
    };
    inspector = show();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.text << " " << c.location << "+" << c.length);
        inspector->setString(QString::fromLatin1(c.text));
        inspector->theText()->setSelectedRange(c.location, c.length);
        inspector->updateRange();
        EXPECT_EQ(inspector->kernRange().start, c.start);
        EXPECT_EQ(inspector->kernRange().end, c.end);
    }
}

// Showing a graphic again selects the characters on both sides of the kerned gaps.
TEST_F(FontKernInspectorTest, ShowingAGraphicSelectsTheKernedCharacters)
{
    Ref<GXGraphic> g = addText("Hello");
    inspector = show();
    inspector->setString(QStringLiteral("Hello"));
    // Each case is start, end, then the expected location and length. Gaps 2 to 4 need the
    // character before the first gap, so the selection begins at 1 and spans 4. Range 0 to 1
    // cannot reach further back than 0 and spans 2. Equal ends, 3 to 3, come back as a caret with
    // length 0.
    const std::tuple<int, int, int, int> cases[] = {{2, 4, 1, 4}, {0, 1, 0, 2}, {3, 3, 3, 0}};
    for (const auto& [start, end, location, length] : cases) {
        inspector->setStartPos(start, end);
        inspector->takeValuesFromGXG(g.get());
        EXPECT_EQ(inspector->theText()->selectedLocation(), location) << start;
        EXPECT_EQ(inspector->theText()->selectedLength(), length) << start;
    }
}

TEST_F(FontKernInspectorTest, KerningChangesEverySelectedEffectWithoutAnEntry)
{
    showOverTwo("Hello");
    inspector->setString(QStringLiteral("Hello"));
    // Selecting all of "Hello" gives the range 1 to 4, which is why entry 0 stays at 0 in every
    // list below.
    inspector->theText()->selectAll();
    inspector->kernOut(nullptr);
    for (MetaGraphic* g : {a.get(), b.get()}) EXPECT_EQ(kerns(g), (std::vector<float>{0, 1, 1, 1, 1}));
    EXPECT_TRUE(inspector->useKern());
    // Each step moves the values by 1, so two steps inwards take them from 1 through 0 to -1.
    // Negative kerns are allowed.
    inspector->kernIn(nullptr);
    inspector->kernIn(nullptr);
    EXPECT_EQ(kerns(b.get()), (std::vector<float>{0, -1, -1, -1, -1}));
    EXPECT_TRUE(inspector->kernField()->stringValue().isEmpty()) << "two selected: no one value to show";
    inspector->kernField()->setStringValue(QStringLiteral("abc"));
    inspector->kern(inspector->kernField());
    EXPECT_EQ(kerns(a.get())[1], -1) << "text that is no number changes nothing";
    // A caret at 2 narrows the range to entry 2 alone. The typed 2.5 replaces the -1 there instead
    // of being added to it, which would give 1.5.
    inspector->theText()->setSelectedRange(2, 0);
    inspector->kernField()->setStringValue(QStringLiteral("2.5"));
    inspector->kern(inspector->kernField());
    EXPECT_EQ(kerns(a.get()), (std::vector<float>{0, -1, 2.5f, -1, -1}));
    // Kerning reaches the graphics directly and leaves nothing to undo; the count stays at zero
    // after the reset further down as well.
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
    select({a.get()});
    inspector->echoKern();
    EXPECT_FLOAT_EQ(inspector->kernField()->floatValue(), 2.5f) << "one selected: its value at the range";
    inspector->resetKernArray(nullptr);
    EXPECT_FALSE(a->useKern());
    EXPECT_FALSE(inspector->useKern());
    EXPECT_TRUE(inspector->kernField()->stringValue().isEmpty());
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
}

TEST_F(FontKernInspectorTest, DoublingTheSizeDoublesTheKernsInOneEntry)
{
    showOverTwo("Hello");
    // Both effects are prepared by direct calls, which record nothing, so the count of 1 checked
    // later belongs to the slider alone. Despite its name, getNewFontSize sets the size. The range
    // {1, 4, 2} puts the value 2 into entries 1 to 4.
    for (MetaGraphic* g : {a.get(), b.get()}) {
        const float size = 24;
        static_cast<GXGraphic*>(g)->getNewFontSize(&size);
        const GXGraphic::KernRange range{1, 4, 2};
        static_cast<GXGraphic*>(g)->kernTo(&range);
    }
    inspector->fontSizeSlider()->setFloatValue(48);
    // The kerns scale with the size: 48 / 24 = 2, so each 2 becomes 4 and the leading 0 stays 0.
    inspector->adjustKernFactor();
    for (MetaGraphic* g : {a.get(), b.get()}) {
        EXPECT_EQ(static_cast<GXGraphic*>(g)->fontSize(), 48);
        EXPECT_EQ(kerns(g), (std::vector<float>{0, 4, 4, 4, 4}));
    }
    ASSERT_EQ(document->numberOfDoneChanges(), 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Font Size");
    // Size and kerns belong to the same entry, so a single undo must bring back both. Recording
    // them apart would leave kerns of 4 on text of size 24.
    document->undoChange();
    EXPECT_EQ(static_cast<GXGraphic*>(a.get())->fontSize(), 24);
    EXPECT_EQ(kerns(a.get()), (std::vector<float>{0, 2, 2, 2, 2}));
}

TEST_F(FontKernInspectorTest, SizeSliderStopsAtOneAndTakesTypedSizesAboveItsRange)
{
    showOverTwo("Hello");
    SliderDualActing* slider = inspector->fontSizeSlider();
    // 30.6 separates cutting off from rounding, which would give 31.
    slider->setFloatValue(30.6f);
    inspector->adjustKernFactor();
    EXPECT_EQ(static_cast<GXGraphic*>(a.get())->fontSize(), 30) << "outside decimal mode the whole value";
    // The order of the cases matters. "200" is accepted first, then "0" is refused and leaves that
    // 200 in place, and "1" is the smallest size taken.
    for (const auto& [typed, kept] : {std::pair{"200", 200.0f}, {"0", 200.0f}, {"1", 1.0f}}) {
        slider->textPal()->setStringValue(QString::fromLatin1(typed));
        slider->sendTextAction(slider->textPal());
        EXPECT_EQ(slider->floatValue(), kept) << typed;
    }
}

// Before the text inspector is first shown its controls are absent: a new text effect is straight,
// without background, and keeps its own colours.
TEST_F(FontKernInspectorTest, ATextEffectMadeBeforeTheInspectorWasShownIsStraightWithoutBackground)
{
    // The test is only meaningful while the inspector has not been loaded, so it must not call
    // show.
    ASSERT_FALSE(controller->fontKern()->isLoaded());
    Ref<GXGraphic> g = makeRef<GXGraphic>();
    // The layout and background are first set to something other than the expected result, so the
    // checks prove that the call below resets them. The blue text colour must come through
    // unchanged.
    g->setEffect(GXGraphic::FullCircle);
    g->changeUseBgColor(true);
    g->setTextColor(rgb(0, 0, 1));
    controller->loadValuesIntoGXG(g.get());
    EXPECT_EQ(g->effect(), GXGraphic::Straight);
    EXPECT_FALSE(g->useBgColor());
    ASSERT_TRUE(g->textColor());
    EXPECT_TRUE(g->textColor()->isEqual(rgb(0, 0, 1).get()));
    EXPECT_EQ(Graphic::make<GXGraphic>()->effect(), GXGraphic::Straight);
}

TEST_F(FontKernInspectorTest, NewEffectsTakeTheFontPanelsFontAndTheSliderFollows)
{
    inspector = show();
    // The slider starts at 24 and the font manager at 36, so the result shows which one wins: the
    // font does, and the slider is moved to match it.
    inspector->fontSizeSlider()->setFloatValue(24);
    FontManager::shared().setSelectedFont(Font::fontWithName(QStringLiteral("Times-Roman"), 36));
    Ref<GXGraphic> g = makeRef<GXGraphic>();
    inspector->loadValuesIntoGXG(g.get());
    EXPECT_EQ(g->fontSize(), 36);
    EXPECT_EQ(g->font()->fontName(), "Times-Roman");
    EXPECT_EQ(inspector->fontSizeSlider()->floatValue(), 36);
}

TEST_F(FontKernInspectorTest, EnterMakesASecondEffectAndReturnChangesTheSelectedOne)
{
    Ref<GXGraphic> g = addText("Hello");
    select({g.get()});
    inspector = show();
    typeAndEnd("World", Qt::Key_Enter);
    ASSERT_EQ(effectsOnPage(), 2);
    EXPECT_EQ(page->glist().front()->stringValue(), "World");
    EXPECT_EQ(g->stringValue(), "Hello");
    // Return acts on the selected effect, so the first one is selected again after Enter has added
    // another. The count is read only now, to leave out anything recorded while making that one.
    select({g.get()});
    const int before = document->numberOfDoneChanges();
    typeAndEnd("Again", Qt::Key_Return);
    EXPECT_EQ(effectsOnPage(), 2);
    EXPECT_EQ(g->stringValue(), "Again");
    ASSERT_EQ(document->numberOfDoneChanges(), before + 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Text Change");
    document->undoChange();
    EXPECT_EQ(g->stringValue(), "Hello");
}

TEST_F(FontKernInspectorTest, ReturnWithNoneOrSeveralSelectedMakesANewEffect)
{
    showOverTwo("Hello");
    // With two effects selected there is no single one to change, so Return adds a third instead;
    // with none selected it adds a fourth. New effects go to the front of the page's list.
    typeAndEnd("Two", Qt::Key_Return);
    EXPECT_EQ(effectsOnPage(), 3);
    select({});
    typeAndEnd("None", Qt::Key_Return);
    ASSERT_EQ(effectsOnPage(), 4);
    EXPECT_EQ(page->glist().front()->stringValue(), "None");
    EXPECT_EQ(a->stringValue(), "Hello");
}

// An empty text makes no text effect; a key that ended the editing beeps.
TEST_F(FontKernInspectorTest, AnEmptyTextMakesNoEffect)
{
    inspector = show();
    // The beep count is a running total, so only its growth is compared: one beep for each of the
    // two keys.
    const int beeps = Application::beepCount();
    typeAndEnd("", Qt::Key_Enter);
    typeAndEnd("", Qt::Key_Return);
    EXPECT_EQ(effectsOnPage(), 0);
    EXPECT_EQ(Application::beepCount(), beeps + 2);
    // Calling the end of editing directly leaves out the key, and then the empty text is passed
    // over silently.
    inspector->theTextDidEnd();
    EXPECT_EQ(effectsOnPage(), 0);
    EXPECT_EQ(Application::beepCount(), beeps + 2) << "no key ended the editing";
}

TEST_F(FontKernInspectorTest, AnUnknownSenderChangesNothing)
{
    showOverTwo("Hello");
    testing::internal::CaptureStdout();
    // The sender is a graphic, not one of the inspector's controls, so no branch takes it and a
    // message is printed. The output is compared letter by letter, spelling included.
    inspector->loadValueOf(a.get());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "fontkern isnspect someone called, but no one answereed\n");
    EXPECT_EQ(document->numberOfDoneChanges(), 0);
}

// A new text effect takes the layout of the text inspector and the values of the rose or radius
// inspector that belongs to it.
TEST_F(FontKernInspectorTest, NewEffectsTakeTheRoseOrRadiusValuesOfTheirLayout)
{
    inspector = show();
    auto* rose = dynamic_cast<RoseInspector*>(controller->roseObj());
    auto* radius = dynamic_cast<RadiusInspector*>(controller->radiusObj());
    // The sliders are reached through both pointers below, so the test has to stop here if either
    // inspector or its view is absent.
    ASSERT_TRUE(rose && rose->view() && radius && radius->view());
    rose->numberSlider()->setIntValue(9);
    radius->radiusSlider()->setFloatValue(150);
    inspector->setTextPathMode(GXGraphic::Rose);
    Ref<GXGraphic> petals = Graphic::make<GXGraphic>();
    EXPECT_EQ(petals->effect(), GXGraphic::Rose);
    EXPECT_EQ(petals->numberRoseCopies(), 9);
    // Only the inspector belonging to the layout hands over its values: the rose gets the 9 copies
    // but not the radius of 150, and the half circle the reverse.
    EXPECT_NE(petals->radius(), 150);
    inspector->setTextPathMode(GXGraphic::UpperHalfCircle);
    Ref<GXGraphic> circle = Graphic::make<GXGraphic>();
    EXPECT_EQ(circle->effect(), GXGraphic::UpperHalfCircle);
    EXPECT_EQ(circle->radius(), 150);
    EXPECT_NE(circle->numberRoseCopies(), 9);
}

}
