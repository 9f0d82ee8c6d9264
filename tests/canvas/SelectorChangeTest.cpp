/*
 * Checks undo records that save one attribute of every selected graphic through a getter name and
 * write it back through a setter name. A test selects shapes, builds a change for the view, and
 * runs the edit inside record(), after which the undo manager drives undo and redo. A numeric code
 * given to the change says what type of value it carries. The selection has to be in place before
 * recording, since a change over an empty selection is disabled and not kept.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/FlipSelChange.h"
#include "canvas/undo/SelectorChange.h"

namespace {

// When the table returns no value this gives a default AttributeValue, so a wrong getter name
// shows up as a failed comparison and not as an error here.
AttributeValue valueOf(Graphic& graphic, const QString& getter)
{
    return AttributeTable::shared().get(graphic, getter).value_or(AttributeValue());
}

// A failed ASSERT leaves only this helper. The calling test is marked as failed but carries on
// with its next line.
void setValue(Graphic& graphic, const QString& setter, const AttributeValue& value)
{
    ASSERT_TRUE(AttributeTable::shared().set(graphic, setter, value)) << qPrintable(setter);
}

class SelectorChangeTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        shapes = {TestShape::at(0, 0), TestShape::at(20, 0), TestShape::at(40, 0)};
        addToPage(shapes);
        select(shapes);
    }

    QList<Ref<TestShape>> shapes;
};

// Each value code: the record on three graphics gives each its own value back on undo, and on redo
// the value it held when the undo ran (the second graphic was changed again in between).
struct ValueCase {
    // Must agree with the type the getter returns: for example 1 goes with whole numbers, 2 with
    // floats, 6 with sizes and 11 with strings. Code 5 is absent here because it takes two
    // getters, and the colour pair test covers it.
    int code;
    const char* getter;
    const char* setter;
    // One starting value for each of the three shapes, different from one another so that a value
    // restored to the wrong graphic is noticed.
    AttributeValue before[3];
    AttributeValue edited;
    AttributeValue changedBeforeUndo;
};

TEST_F(SelectorChangeTest, EveryValueCodeRestoresEachGraphicsOwnValue)
{
    // Separate objects for the three starting values, the edit and the later change, so no two
    // stages of the payload row share one.
    Ref<Object> objects[5] = {makeRef<Object>(), makeRef<Object>(), makeRef<Object>(), makeRef<Object>(),
                              makeRef<Object>()};
    // The tag, label and note rows each include an empty or null value, which has to come back
    // like any other.
    const ValueCase cases[] = {
        {1, "count", "setCount:", {1, 2, 3}, 9, 7},
        {1, "lineCap", "setLineCap:", {0, 1, 2}, 1, 2},
        {2, "weightPtr", "changeWeight:", {0.5f, 1.5f, 2.5f}, 4.0f, 6.0f},
        {2, "lineWidthPtr", "setLineWidth:", {1.0f, 2.0f, 3.0f}, 0.25f, 5.0f},
        {3, "flag", "setFlag:", {true, false, true}, false, true},
        {4, "color", "changeColor:", {Color::red(), Color::green(), Color::blue()}, Color::yellow(), Color::orange()},
        {6, "spanPtr", "changeSpan:", {NSMakeSize(1, 2), NSMakeSize(3, 4), NSMakeSize(5, 6)}, NSMakeSize(9, 9),
         NSMakeSize(7, 8)},
        {6, "xscaleAndYscale", "changeXscaleAndYscalePtr:", {NSMakeSize(1, 1), NSMakeSize(2, 1), NSMakeSize(1, 3)},
         NSMakeSize(4, 4), NSMakeSize(0.5f, 2)},
        {7, "offsetPtr", "changeOffset:", {NSMakePoint(1, 2), NSMakePoint(3, 4), NSMakePoint(5, 6)},
         NSMakePoint(9, 9), NSMakePoint(-1, -2)},
        {8, "framePtr", "changeFrame:", {NSMakeRect(0, 0, 1, 1), NSMakeRect(1, 1, 2, 2), NSMakeRect(2, 2, 3, 3)},
         NSMakeRect(9, 9, 9, 9), NSMakeRect(4, 4, 4, 4)},
        {9, "tag", "setTag:", {QByteArray("a"), QByteArray("b"), QByteArray()}, QByteArray("z"), QByteArray("y")},
        {10, "payload", "setPayload:", {objects[0], objects[1], objects[2]}, objects[3], objects[4]},
        {11, "label", "setLabel:", {QStringLiteral("one"), QStringLiteral("two"), QString()}, QStringLiteral("all"),
         QStringLiteral("again")},
        {11, "note", "setNote:", {QStringLiteral("logo"), QString(), QStringLiteral("x")}, QStringLiteral("n"),
         QStringLiteral("m")},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(c.getter);
        QString getter = QLatin1String(c.getter), setter = QLatin1String(c.setter);
        for (int i = 0; i < 3; ++i)
            setValue(*shapes[i], setter, c.before[i]);

        // Built once the starting values are set, and the edit runs inside record(), so what is
        // saved is the state before the edit.
        auto change = makeRef<SelectorChange>(view.get(), getter, setter, c.code, QStringLiteral("Edit"));
        EXPECT_TRUE(record(change, [&] { view->graphicsPerform(setter, c.edited); }));
        // Traced for the first row: 1, 2, 3 becomes 9, 9, 9 by the edit and 9, 7, 9 here. Undo
        // gives 1, 2, 3 and redo gives 9, 7, 9, so undo has to save the current values before it
        // overwrites them.
        setValue(*shapes[1], setter, c.changedBeforeUndo);

        manager->undoChange();
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(valueOf(*shapes[i], getter), c.before[i]) << "undo, graphic " << i;
        manager->redoChange();
        EXPECT_EQ(valueOf(*shapes[0], getter), c.edited);
        EXPECT_EQ(valueOf(*shapes[1], getter), c.changedBeforeUndo);
        EXPECT_EQ(valueOf(*shapes[2], getter), c.edited);
        // Each row starts with a fresh manager, so the next undo can only concern that row's own
        // change.
        manager->reset();
    }
}

TEST_F(SelectorChangeTest, TheColourPairRecordRestoresBothColours)
{
    // Selected along with the three shapes although it has no startColor, so the record must cope
    // with a graphic that lacks the attribute.
    Ref<PlainShape> plain = Graphic::make<PlainShape>();
    view->insertGraphic(plain.get());
    view->selectAll(view.get());
    const Ref<Color> pairs[3][2] = {{Color::red(), Color::green()}, {Color::blue(), Color::yellow()},
                                    {Color::black(), Color::white()}};
    for (int i = 0; i < 3; ++i) {
        shapes[i]->changeStartColor(pairs[i][0]);
        shapes[i]->changeEndColor(pairs[i][1]);
    }
    // Takes both getters, then both setters in the same order, so that the two colours are saved
    // and restored as one change.
    auto swap = makeRef<FlipSelChange>(view.get(), QStringLiteral("startColor"), QStringLiteral("endColor"),
                                       QStringLiteral("changeStartColor:"), QStringLiteral("changeEndColor:"), 5,
                                       QStringLiteral("Swap Colors"));
    EXPECT_TRUE(record(swap, [&] {
        for (const Ref<TestShape>& s : shapes) {
            // Held before the start colour is overwritten; otherwise the end colour would be set
            // to its own old value.
            Ref<Color> start = s->startColor();
            s->changeStartColor(s->endColor());
            s->changeEndColor(start);
        }
    }));
    // The second shape goes from blue and yellow to yellow and blue by the swap, then to orange
    // and blue here. Undo gives blue and yellow, redo orange and blue.
    shapes[1]->changeStartColor(Color::orange());

    manager->undoChange();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(shapes[i]->startColor(), pairs[i][0]) << i;
        EXPECT_EQ(shapes[i]->endColor(), pairs[i][1]) << i;
    }
    manager->redoChange();
    EXPECT_EQ(shapes[0]->startColor(), pairs[0][1]);
    EXPECT_EQ(shapes[1]->startColor(), Color::orange());
    EXPECT_EQ(shapes[1]->endColor(), pairs[1][0]);
    EXPECT_EQ(shapes[2]->endColor(), pairs[2][0]);
    EXPECT_FALSE(respondsTo(plain.get(), QStringLiteral("startColor")));
}

TEST_F(SelectorChangeTest, GraphicsWithoutTheAttributeKeepAZeroValueOrAreSkipped)
{
    // A fourth selected graphic that does not answer to "count". Its presence must not stop the
    // other three from getting their 4 back, nor shift their values.
    Ref<PlainShape> plain = Graphic::make<PlainShape>();
    view->insertGraphic(plain.get());
    view->selectAll(view.get());
    for (const Ref<TestShape>& s : shapes)
        s->setCount(4);
    auto change = makeRef<SelectorChange>(view.get(), QStringLiteral("count"), QStringLiteral("setCount:"), 1,
                                          QStringLiteral("Count"));
    EXPECT_TRUE(record(change, [&] { view->graphicsPerform(QStringLiteral("setCount:"), AttributeValue(8)); }));
    manager->undoChange();
    for (const Ref<TestShape>& s : shapes)
        EXPECT_EQ(s->count(), 4);
    EXPECT_FALSE(respondsTo(plain.get(), QStringLiteral("count")));
}

TEST_F(SelectorChangeTest, ANullFloatPointerIsSavedAsZero)
{
    const float five = 5;
    shapes[0]->changeWeight(&five);
    select({shapes[0]});
    // The getter and setter name different attributes on purpose. The weight goes from 5 to 3 by
    // the edit, and undo writes what was saved from missingPtr, so it ends at 0 and not at 5.
    auto change = makeRef<SelectorChange>(view.get(), QStringLiteral("missingPtr"), QStringLiteral("changeWeight:"),
                                          2, QStringLiteral("Weight"));
    record(change, [&] { view->graphicsPerform(QStringLiteral("changeWeight:"), AttributeValue(3.0f)); });
    manager->undoChange();
    EXPECT_EQ(*shapes[0]->weightPtr(), 0.0f);
}

TEST_F(SelectorChangeTest, AFlipSetterTogglesOnUndoAndOnRedo)
{
    select({shapes[0]});
    // The setter takes no value, so a saved flag cannot be passed to it; sending it again is what
    // turns the flag back. The flag is true after the edit, false after undo and true after redo.
    auto change = makeRef<SelectorChange>(view.get(), QStringLiteral("hFlip"), QStringLiteral("flipH"), 3,
                                          QStringLiteral("Flip"));
    record(change, [&] { view->graphicsPerform(QStringLiteral("flipH")); });
    ASSERT_TRUE(shapes[0]->hFlip());
    manager->undoChange();
    EXPECT_FALSE(shapes[0]->hFlip());
    manager->redoChange();
    EXPECT_TRUE(shapes[0]->hFlip());
}

TEST_F(SelectorChangeTest, UnknownCodesAndEmptySelections)
{
    // Code 0 has no detail class. The change is still recorded and can be undone, but it holds no
    // values, so the count stays at 3.
    auto unknown = makeRef<SelectorChange>(view.get(), QStringLiteral("count"), QStringLiteral("setCount:"), 0,
                                           QStringLiteral("Count"));
    EXPECT_EQ(unknown->changeDetailClass(), nullptr);
    EXPECT_TRUE(record(unknown, [&] { view->graphicsPerform(QStringLiteral("setCount:"), AttributeValue(3)); }));
    manager->undoChange();
    EXPECT_EQ(shapes[0]->count(), 3);

    view->deselectAll(view.get());
    auto empty = makeRef<SelectorChange>(view.get(), QStringLiteral("count"), QStringLiteral("setCount:"), 1,
                                         QStringLiteral("Count"));
    EXPECT_FALSE(record(empty, [] {}));
    EXPECT_TRUE(empty->disabled());
    // The one undone change is the unknown one from above. The empty change was not added, so
    // there is nothing to undo, and the change waiting for redo is still there.
    EXPECT_EQ(manager->numberOfUndoneChanges(), 1);
    EXPECT_FALSE(manager->canUndo());
}

TEST_F(SelectorChangeTest, TheNameIsLookedUpEachTimeItIsAsked)
{
    auto change = makeRef<SelectorChange>(view.get(), QStringLiteral("lineWidthPtr"), QStringLiteral("setLineWidth:"),
                                          2, QStringLiteral("Line Width"));
    // The same change object is asked before and after the translations exist, so a name stored at
    // construction would fail the second check.
    EXPECT_EQ(change->changeName(), QStringLiteral("Line Width"));
    TestTranslations translations;
    EXPECT_EQ(change->changeName(), QStringLiteral("Stroke Width"));
}

TEST_F(SelectorChangeTest, UndoRedrawsTheGraphicsAndReloadsTheInspector)
{
    select({shapes[0]});
    auto change = makeRef<SelectorChange>(view.get(), QStringLiteral("count"), QStringLiteral("setCount:"), 1,
                                          QStringLiteral("Count"));
    // The edit goes straight to the shape and not through the view, so the old value has to be
    // saved by the recording itself.
    record(change, [&] { shapes[0]->setCount(2); });
    // Drops what the edit itself caused, so that the two lists below show the effect of the undo
    // alone.
    view->cached.clear();
    inspector.loadedGraphics.clear();
    manager->undoChange();
    EXPECT_EQ(view->cached, QList<NSRect>{shapes[0]->extendedBounds()});
    EXPECT_EQ(inspector.loadedGraphics, QList<Graphic*>{shapes[0].get()});
    EXPECT_FALSE(change->hasBeenDone());
    manager->redoChange();
    EXPECT_TRUE(change->hasBeenDone());
}

}
