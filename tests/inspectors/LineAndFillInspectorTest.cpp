/*
 * Checks that the line-and-fill inspector turns what the user does to its controls into undoable
 * attribute changes, and that it carries settings between panel and graphics. Paint, pick and
 * typing actions are prepared as callables and run from a table that pairs them with the attribute
 * and the value expected. The later tests go through the inspector directly: loading copies the
 * selection into the controls, and initializing copies the controls into a new graphic. Bounds
 * differ by path, so a typed flatness and an initial one can end up different.
 */
#include "EffectInspectorFixture.h"
#include "inspectors/GraphicInspector.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingEnd.h"

namespace {

class LineAndFill : public EffectInspectorTest {
protected:
    GraphicInspector* showLineAndFill() { return show<GraphicInspector>(controller->graphicInspector2()); }
    // Nothing happens until the returned callable runs; it then ends the editing as the Return key
    // does. The field and the text are held as pointers and must still exist at that time, which
    // string literals do.
    static std::function<void()> typing(TextField* field, const char* text)
    {
        return [field, text] {
            field->setStringValue(QString::fromLatin1(text));
            field->textDidEndEditing(NSReturnTextMovement);
        };
    }
};

TEST_F(LineAndFill, EachControlIsOneUndoableChangeOfTheSelection)
{
    GraphicInspector* in = showLineAndFill();
    ASSERT_TRUE(in);
    const AttributeValue ints[2] = {AttributeValue(0), AttributeValue(1)};
    // A row gives the change's name, the attribute, its action, two starting values, the user's
    // act and the value expected. Typed numbers are brought into range: a miter limit of 0.1
    // becomes 0.142 and 500 becomes 100, and a flatness of 0.1 becomes 0.2.
    checkChangeTable({
        {"Color", "color", "changeColor:", {AttributeValue(rgb(0, 0, 1)), AttributeValue(rgb(0, 1, 0))},
         paint(in->fillColorWell(), rgb(1, 0, 0)), AttributeValue(rgb(1, 0, 0))},
        {"Fill Type", "fill", "setFill:", {ints[0], ints[1]}, pick(in->filledButton(), 2), AttributeValue(2)},
        {"Line Cap", "lineCap", "setLineCap:", {ints[0], ints[1]}, pick(in->lineCapButton(), 2), AttributeValue(2)},
        {"Arrow", "lineArrow", "setLineArrow:", {ints[0], ints[1]}, pick(in->lineArrowButton(), 3), AttributeValue(3)},
        {"Line Join", "lineJoin", "setLineJoin:", {ints[0], ints[1]}, pick(in->lineJoinButton(), 2), AttributeValue(2)},
        {"Dash", "dash", "setDash:", {ints[0], ints[1]}, pick(in->dashMatrix(), 4), AttributeValue(4)},
        {"Close Path", "closePath", "changeClosePath:", {AttributeValue(false), AttributeValue(false)},
         pick(in->closePathButton(), 1), AttributeValue(true)},
        {"Miter Limit", "miterLimit", "changeMiterLimit:", {AttributeValue(10.0f), AttributeValue(4.0f)},
         typing(in->miterField(), "0.1"), AttributeValue(0.142f)},
        {"Miter Limit", "miterLimit", "changeMiterLimit:", {AttributeValue(10.0f), AttributeValue(4.0f)},
         typing(in->miterField(), "500"), AttributeValue(100.0f)},
        {"Line Flat", "flat", "changeFlat:", {AttributeValue(1.0f), AttributeValue(3.0f)},
         typing(in->flatField(), "0.1"), AttributeValue(0.2f)},
        {"Name", "note", "setNote:", {AttributeValue(QStringLiteral("a")), AttributeValue(QString())},
         typing(in->noteField(), "Sun"), AttributeValue(QStringLiteral("Sun"))},
    });
    // The attribute was limited to 100 in the second miter row, yet the field still reads 500.
    EXPECT_EQ(in->miterField()->stringValue(), "500") << "the field keeps what was typed";
}

TEST_F(LineAndFill, UnfitNumbersLeaveNoEntry)
{
    GraphicInspector* in = showLineAndFill();
    // The four texts are a non-number, a value beyond the float range (about 3.4e38), plain
    // letters and nothing. The count is read afresh for each, so one unwanted entry does not spoil
    // the next comparison.
    for (TextField* field : {in->miterField(), in->flatField()})
        for (const char* text : {"nan", "1e39", "abc", ""}) {
            const int before = document->numberOfDoneChanges();
            typing(field, text)();
            EXPECT_EQ(document->numberOfDoneChanges(), before) << text;
        }
}

// A new graphic takes flatness within 1 and 100; without the dash matrix in the panel it keeps its own
// dash, and loading leaves the remembered dash.
TEST_F(LineAndFill, NewGraphicsTakeThePanelsSettingsWithTheirOwnBounds)
{
    GraphicInspector* in = showLineAndFill();
    typing(in->flatField(), "0.1")();
    EXPECT_FLOAT_EQ(a->flat(), 0.2f);
    Ref<MetaGraphic> made = Graphic::make<MetaGraphic>();
    // Starts at 5, so that the 2 taken from the matrix is a visible change.
    made->setDash(5);
    in->dashMatrix()->selectCellWithTag(2);
    in->initializeGraphic(made.get());
    EXPECT_EQ(made->flat(), 1);
    EXPECT_EQ(made->dash(), 2);

    a->setDash(3);
    select({a.get()});
    in->loadInspector({}, page.get());
    EXPECT_EQ(in->oldDash(), 3);
    // The reference keeps the matrix alive once its superview lets go of it.
    Ref<View> dash(in->dashMatrix());
    dash->removeFromSuperview();
    made->setDash(5);
    in->initializeGraphic(made.get());
    EXPECT_EQ(made->dash(), 5);
    // With the matrix out of the panel, a selected graphic whose dash is 6 must not replace the
    // remembered 3.
    a->setDash(6);
    in->loadInspector({}, page.get());
    EXPECT_EQ(in->oldDash(), 3);
}

TEST_F(LineAndFill, LoadingShowsTheNoteAndWithoutASelectionChangesNothing)
{
    GraphicInspector* in = showLineAndFill();
    a->setNote(QString());
    a->setLineCap(2);
    select({a.get()});
    // Stale text that loading must clear, since the graphic's note is empty.
    in->noteField()->setStringValue(QStringLiteral("left over"));
    in->loadInspector({}, page.get());
    EXPECT_EQ(in->noteField()->stringValue(), "");
    EXPECT_EQ(in->lineCapButton()->selectedColumn(), 2);
    select({});
    // Column 1 differs from the graphic's line cap of 2, so a load that still read that graphic
    // would show.
    in->lineCapButton()->selectCellAt(0, 1);
    in->loadInspector({}, page.get());
    EXPECT_EQ(in->lineCapButton()->selectedColumn(), 1);
}

}
