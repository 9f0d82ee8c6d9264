/*
 * Tests three inspectors: boxes on the effect fixture's page, and text and date graphics on a
 * drawing page. Controls are set and made to send their action, then the graphics, the other
 * controls and the number of done changes are compared. The inspectors differ in what they record:
 * box and paragraph edits each add a change, while date edits add none and show only in the
 * document's count of attribute changes. New graphics are also filled from the controls' current
 * values.
 */
#include "DrawingPageFixture.h"
#include "EffectInspectorFixture.h"
#include "app/controls/SliderDualActing.h"
#include "graphics/shapes/BoxGraphic.h"
#include "graphics/text/DateText.h"
#include "graphics/text/TextGraphic.h"
#include "inspectors/BoxGraphicInspector.h"
#include "inspectors/text/DateTextInspector.h"
#include "inspectors/text/TextGraphicInspector.h"
#include "platform/appkit/text/AttributedString.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/RTFWriter.h"

namespace {

// Two selected boxes in the box inspector.
class BoxInspector : public EffectInspectorTest {
protected:
    void SetUp() override
    {
        EffectInspectorTest::SetUp();
        for (int i = 0; i < 2; ++i) {
            boxes[i] = Graphic::make<BoxGraphic>();
            // The boxes stand at x = 20 and x = 120, each 60 wide, so they do not overlap.
            boxes[i]->setBounds(NSMakeRect(20 + 100 * i, 20, 60, 40));
            page->insertIntoGlist(boxes[i].get(), 0);
        }
        select({boxes[0].get(), boxes[1].get()});
        inspector = dynamic_cast<BoxGraphicInspector*>(controller->boxGraphicInspector());
        ASSERT_TRUE(inspector);
        controller->loadInspector(inspector);
        ASSERT_TRUE(inspector->isLoaded());
    }
    Ref<BoxGraphic> boxes[2];
    BoxGraphicInspector* inspector = nullptr;
};

TEST_F(BoxInspector, EachControlIsOneUndoableChangeOfTheSelectedBoxes)
{
    BoxGraphicInspector* in = inspector;
    // Each row is undone before the next begins, so the two graphicType values of one row do not
    // reach the graphicStyle row. The fill colour appears twice because both the well and the grey
    // matrix set it, and both must use the same undo name.
    checkChangeTable(
        {
            {"Box Color", "color", "changeColor:", {AttributeValue(rgb(0, 0, 1)), AttributeValue(rgb(0, 1, 0))},
             paint(in->bgColorWell(), rgb(1, 0, 0)), AttributeValue(rgb(1, 0, 0))},
            {"Box Border Color", "borderColor", "changeBorderColor:",
             {AttributeValue(rgb(0, 0, 1)), AttributeValue(rgb(0, 1, 0))}, paint(in->borderColorWell(), rgb(1, 1, 0)),
             AttributeValue(rgb(1, 1, 0))},
            {"Box Color", "color", "changeColor:", {AttributeValue(rgb(0, 0, 1)), AttributeValue(rgb(0, 1, 0))},
             pick(in->bgGrayMatrix(), 0), AttributeValue(Color::calibratedWhite(0, 1))},
            {"Box Type", "graphicType", "setGraphicType:", {AttributeValue(0), AttributeValue(1)},
             pick(in->boxTypeMatrix(), 2), AttributeValue(2)},
            {"Box Type", "graphicStyle", "setGraphicStyle:", {AttributeValue(0), AttributeValue(0)},
             toggle(in->styleIsCustomSwitch(), true), AttributeValue(1)},
        },
        boxes[0].get(), boxes[1].get());
}

// Dragging a grey slider changes only the well; the release applies it as one record.
TEST_F(BoxInspector, AGreySliderAppliesWhenReleased)
{
    // Starting from black makes the 0.5 of the drag easy to tell from the box's old value. The
    // count is read after this call, so it does not matter whether the call itself is recorded.
    boxes[0]->changeBorderColor(Color::calibratedWhite(0, 1));
    const int before = document->numberOfDoneChanges();
    // Tracking is driven by hand in three calls, which lets the test look between the drag and the
    // release. At that moment the well shows 0.5 while the box still holds 0.
    inspector->borderGraySlider()->beginTracking();
    inspector->borderGraySlider()->trackMovement(0.5f, 0);
    EXPECT_NEAR(inspector->borderColorWell()->color()->whiteComponent(), 0.5, 1e-3);
    EXPECT_NEAR(boxes[0]->borderColor()->whiteComponent(), 0, 1e-3);
    EXPECT_EQ(document->numberOfDoneChanges(), before);
    inspector->borderGraySlider()->endTracking();
    EXPECT_NEAR(boxes[0]->borderColor()->whiteComponent(), 0.5, 1e-3);
    ASSERT_EQ(document->numberOfDoneChanges(), before + 1);
    EXPECT_EQ(document->lastChange()->changeName(), "Box Border Color");
}

// A new box in the standard look takes its type and style only; in its own colours it takes the wells'.
TEST_F(BoxInspector, NewBoxesTakeColoursOnlyInTheirOwnStyle)
{
    // The controls are set without sending their actions, so they serve only as the source of
    // values for the new boxes.
    inspector->boxTypeMatrix()->selectCellWithTag(1);
    inspector->bgColorWell()->setColor(rgb(1, 0, 0));
    inspector->borderColorWell()->setColor(rgb(0, 0, 1));
    for (int custom : {0, 1}) {
        inspector->styleIsCustomSwitch()->setState(custom);
        Ref<BoxGraphic> made = Graphic::make<BoxGraphic>();
        // A box's own colours are kept before it is initialized, since with the switch at 0 they
        // must come through unchanged.
        const Ref<Color> ownFill = made->color(), ownBorder = made->borderColor();
        EXPECT_EQ(inspector->initializeGraphic(made.get()), inspector);
        EXPECT_EQ(made->graphicType(), 1);
        EXPECT_EQ(made->graphicStyle(), custom);
        // With custom at 1 the expected fill is the red of the well; with 0 it is the colour the
        // box was made with, although the well is still red.
        EXPECT_TRUE(made->color()->isEqual(custom ? rgb(1, 0, 0).get() : ownFill.get())) << custom;
        EXPECT_TRUE(made->borderColor()->isEqual(custom ? rgb(0, 0, 1).get() : ownBorder.get())) << custom;
    }
}

// Texts and dates on a drawing page, whose alignment commands the two inspectors use.
class TextInspectors : public DrawingPageTest {
protected:
    void SetUp() override
    {
        DrawingPageTest::SetUp();
        text = addTo<TextGraphic>(NSMakeRect(20, 20, 120, 30));
        text->setRichTextData(RTFWriter::write(AttributedString(QStringLiteral("Hello"))));
        date = makeRef<DateText>();
        // A date is given its frame and font together by initFrame, so it is put on the page by
        // hand and not through addTo.
        date->initFrame(NSMakeRect(20, 100, 200, 24), Font::fontWithName(QStringLiteral("Helvetica"), 12));
        drawing->insertIntoGlist(date.get(), 0);
    }
    Ref<TextGraphic> text;
    Ref<DateText> date;
};

TEST_F(TextInspectors, TheParagraphInspectorShowsAndSetsAlignmentAndColour)
{
    auto* in = dynamic_cast<TextGraphicInspector*>(controller->textInspector());
    ASSERT_TRUE(in && in->view());
    selectOnDrawing({text.get()});
    // The alignment is set on the text before the inspector loads, so the matrix can show 2 only
    // by reading it from the selection.
    text->setTextAlignment(2);
    in->loadInspector(drawing->selectionPointers(), drawing.get());
    EXPECT_EQ(in->alignmentMatrix()->selectedTag(), 2);

    int before = entries();
    const QByteArray black = text->richTextData();
    in->textGrayMatrix()->selectCellWithTag(1);
    in->textGrayMatrix()->sendAction();
    // The cell with tag 1 stands for a white of 1/3, and the well must follow the matrix as well
    // as the text.
    EXPECT_NEAR(in->colorWell()->color()->whiteComponent(), 1.0 / 3, 1e-3);
    EXPECT_NE(text->richTextData(), black) << "the text takes the grey";
    ASSERT_EQ(entries(), before + 1);
    EXPECT_EQ(lastName(), "Text Color");
    document->undoChange();

    // The count is read again because the undo just above may have changed it.
    before = entries();
    in->alignmentMatrix()->selectCellWithTag(1);
    in->alignmentMatrix()->sendAction();
    EXPECT_EQ(text->textAlignment(), 1);
    EXPECT_EQ(entries(), before + 1) << "the page records the alignment";
    EXPECT_EQ(drawing->selectedGraphic(), text.get());

    // The matrix has no cell for a mixed alignment.
    selectOnDrawing({text.get(), date.get()});
    // The text still has alignment 1 from the step before, so giving the date 3 makes the
    // selection mixed.
    date->setTextAlignment(3);
    in->loadInspector(drawing->selectionPointers(), drawing.get());
    EXPECT_EQ(in->alignmentMatrix()->selectedCell(), nullptr);
}

// The date's edits make no record, and the document hears of them.
TEST_F(TextInspectors, TheDateInspectorSetsTheFormatWithoutARecord)
{
    auto* in = dynamic_cast<DateTextInspector*>(controller->dateInspector());
    ASSERT_TRUE(in && in->view());
    selectOnDrawing({date.get()});
    date->setDateFormat(4);
    in->takeValuesFromGXG(date.get());
    EXPECT_EQ(in->formatMatrix()->selectedTag(), 4);
    EXPECT_EQ(in->isFormattedSwitch()->state(), 1);

    // The two counters tell a recorded change from a mere notice: the first must stay equal to the
    // end, the second must grow.
    const int before = entries(), heard = document->attributeChanges;
    in->isFormattedSwitch()->setState(0);
    in->isFormattedSwitch()->sendAction();
    // Switching the format off reaches the date as the Unformatted tag and also clears the matrix,
    // so no old format stays marked.
    EXPECT_EQ(date->dateFormatTag(), DateTextInspector::Unformatted);
    EXPECT_EQ(in->formatMatrix()->selectedCell(), nullptr);

    in->formatMatrix()->selectCellWithTag(7);
    in->formatMatrix()->sendAction();
    EXPECT_EQ(in->isFormattedSwitch()->state(), 1) << "choosing a format turns the switch on";
    EXPECT_EQ(date->dateFormatTag(), 7);

    in->updatingFixedSwitch()->setState(0);
    in->updatingFixedSwitch()->sendAction();
    EXPECT_FALSE(date->alwaysUpdate());
    EXPECT_EQ(entries(), before);
    // Three edits were made: format off, format 7 and fixed updating. The test asks for at least
    // three notices, so an edit may send more than one.
    EXPECT_GE(document->attributeChanges, heard + 3);

    in->takeValuesFromGXG(date.get());
    // The controls have just taken format 7 from the date. Setting them to Unformatted here shows
    // that the new date is filled from the controls and not from the graphic last shown; its
    // update setting comes from the switch turned off earlier.
    in->setMatrixes(DateTextInspector::Unformatted);
    Ref<DateText> made = makeRef<DateText>();
    made->initFrame(NSMakeRect(0, 0, 100, 20), Font::fontWithName(QStringLiteral("Helvetica"), 12));
    in->loadValuesIntoGXG(made.get());
    EXPECT_EQ(made->dateFormatTag(), DateTextInspector::Unformatted);
    EXPECT_FALSE(made->alwaysUpdate());
}

}
