/*
 * Locks, unlocks and restyles graphics through records, then undoes and redoes each step and reads
 * the graphics back. Lock and unlock are sent to the view as menu actions, while the other edits
 * are made directly on the graphics inside a record. Apart from unlocking, the edits work on the
 * selection, so the shapes are selected before the record is made. A small graphic class supplies
 * the pattern state, and a table of functions lets one test put several attributes through the
 * same steps.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/GraphicValueChange.h"
#include "canvas/undo/Change.h"
#include "canvas/undo/ChangeManager.h"
#include "canvas/undo/FillGraphicsChange.h"
#include "canvas/undo/LineColorGraphicsChange.h"
#include "canvas/undo/PatternChange.h"
#include "canvas/undo/UnlockGraphicsChange.h"
#include "platform/appkit/menus/MenuItem.h"
#include <functional>

// A graphic that keeps a pattern name of its own, which may be absent.
class PatternShape : public Graphic {
    QUILLO_CLASS(PatternShape)
public:
    // This flag and the name are set apart from each other, so a record has to save and restore
    // both.
    bool usePattern() const override { return use_; }
    void changeUsePattern(bool flag) override { use_ = flag; }
    // An absent name reads as the default one, so this alone cannot tell a graphic without a name
    // from one that was given that very name; hasPatternName() can.
    QString patternName() const override { return name_.isNull() ? QStringLiteral("Default_Pattern") : name_; }
    bool hasPatternName() const override { return !name_.isNull(); }
    // A null string takes the name away again, which is how an undo can bring back the absent
    // state. The use flag is left as it is.
    void setPatternNameOnly(const QString& name) override { name_ = name; }

private:
    bool use_ = false;
    // Null means absent. An empty string that is not null would count as a name.
    QString name_;
};

// Goes with QUILLO_CLASS in the class body and names the superclass. It stands outside the unnamed
// namespace, as the class does.
QUILLO_DEFINE_CLASS(PatternShape, Graphic)

namespace {

class LockAndAttributeRecordsTest : public PageFixture {
protected:
    void perform(const char* action)
    {
        // The action's name serves as the item's title too, and the item is passed along as the
        // sender.
        MenuItem item(QString::fromLatin1(action), QString::fromLatin1(action));
        view->performAction(QString::fromLatin1(action), &item);
    }
};

TEST_F(LockAndAttributeRecordsTest, LockIsUndoneToSelectedGraphicsAndRedoneToLockedOnes)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(20, 0), TestShape::at(40, 0)};
    addToPage(shapes);
    select({shapes[0], shapes[2]});
    perform("lock");
    EXPECT_TRUE(shapes[0]->isLocked() && shapes[2]->isLocked());
    EXPECT_FALSE(shapes[1]->isLocked());
    // Locking also takes the graphics out of the selection, so undo has two things to restore: the
    // unlocked state and the selection.
    EXPECT_TRUE(view->hasEmptySelection());
    // The view keeps a flag of its own for locked graphics, which has to follow each lock, undo
    // and redo.
    EXPECT_TRUE(view->state().flags.locked);
    EXPECT_EQ(manager->lastChange()->changeName(), "Lock");

    manager->undoChange();
    for (int i : {0, 2}) {
        EXPECT_FALSE(shapes[i]->isLocked());
        EXPECT_TRUE(shapes[i]->isSelected());
    }
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[0].get(), shapes[2].get()}));
    EXPECT_FALSE(view->state().flags.locked);

    manager->redoChange();
    for (int i : {0, 2}) {
        EXPECT_TRUE(shapes[i]->isLocked());
        EXPECT_FALSE(shapes[i]->isSelected());
    }
    EXPECT_TRUE(view->hasEmptySelection());
    EXPECT_TRUE(view->state().flags.locked);
}

TEST_F(LockAndAttributeRecordsTest, UnlockCoversEveryLockedGraphicAndNothingWhenNoneIs)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(20, 0), TestShape::at(40, 0)};
    addToPage(shapes);
    perform("unlock");
    EXPECT_FALSE(manager->canUndo()) << "nothing locked, no record";

    shapes[0]->lockGraphic();
    shapes[2]->lockGraphic();
    // The two graphics were locked directly, behind the view's back, so its flag is brought up to
    // date before the command is sent.
    view->resetLockedFlag();
    // The selected graphic is the one that is not locked, which shows that unlocking goes by the
    // lock and not by the selection.
    select({shapes[1]});
    perform("unlock");
    ASSERT_TRUE(manager->canUndo());
    EXPECT_EQ(manager->lastChange()->changeName(), "Unlock");
    EXPECT_FALSE(shapes[0]->isLocked() || shapes[2]->isLocked());
    manager->undoChange();
    EXPECT_TRUE(shapes[0]->isLocked() && shapes[2]->isLocked());
    EXPECT_FALSE(shapes[1]->isLocked());
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[1].get()})) << "the unlocked graphic stays selected";
    manager->redoChange();
    EXPECT_FALSE(shapes[0]->isLocked() || shapes[2]->isLocked());
    EXPECT_FALSE(view->state().flags.locked);
}

TEST_F(LockAndAttributeRecordsTest, PatternRecordRestoresTheFlagAndTheNameAbsentOrNot)
{
    Ref<PatternShape> unnamed = Graphic::make<PatternShape>();
    Ref<PatternShape> named = Graphic::make<PatternShape>();
    named->setPatternNameOnly(QStringLiteral("Bricks"));
    named->changeUsePattern(true);
    view->insertGraphic(unnamed.get());
    view->insertGraphic(named.get());
    // The two shapes start from opposite states, one with no name and the flag off, the other
    // named Bricks with the flag on. Both end up as Checks with the flag on, so undo can tell them
    // apart only by what was saved for each graphic.
    unnamed->select();
    named->select();
    // select() marks only the graphics; this gathers them into the view's selection, which the
    // record works on.
    view->getSelection();

    ASSERT_TRUE(record(makeRef<PatternChange>(view.get()), [&] {
        for (PatternShape* shape : {unnamed.get(), named.get()}) {
            shape->setPatternNameOnly(QStringLiteral("Checks"));
            shape->changeUsePattern(true);
        }
    }));
    EXPECT_EQ(manager->lastChange()->changeName(), "Pattern");
    manager->undoChange();
    EXPECT_FALSE(unnamed->hasPatternName()) << "the absent name comes back absent";
    EXPECT_FALSE(unnamed->usePattern());
    EXPECT_EQ(named->patternName(), "Bricks");
    EXPECT_TRUE(named->usePattern());
    manager->redoChange();
    for (PatternShape* shape : {unnamed.get(), named.get()}) {
        EXPECT_EQ(shape->patternName(), "Checks");
        EXPECT_TRUE(shape->usePattern());
    }
}

// Each attribute record: the value it sets, read back, and how to make it.
struct AttributeCase {
    const char* name;
    // The value given to the record here and the one set by the edit function are written
    // separately and must agree. It must also differ from a new shape's value, or the test stops
    // at its check that the edit changed something.
    std::function<Ref<Change>(GraphicView*)> make;
    std::function<void(Graphic&)> edit;
    std::function<QString(const Graphic&)> value;
    // Only words a failure message. The expected results are the same for both kinds.
    bool merges;
};

QString number(double value)
{
    // Gives up to six significant digits, so 4.5 becomes "4.5" and a whole number such as 2
    // becomes "2". Integer and float attributes can thus be compared as text.
    return QString::number(value);
}

const QList<AttributeCase>& attributeCases()
{
    // Built on the first call and kept, so the returned reference stays valid.
    static const QList<AttributeCase> cases{
        {"Fill", [](GraphicView* v) { return makeRef<FillGraphicsChange>(v, 1); }, [](Graphic& g) { g.setFill(1); },
         [](const Graphic& g) { return number(g.fill()); }, true},
        {"Line Cap", [](GraphicView* v) { return makeRef<LineCapGraphicsChange>(v, 2); }, [](Graphic& g) { g.setLineCap(2); },
         [](const Graphic& g) { return number(g.lineCap()); }, false},
        {"Line Join", [](GraphicView* v) { return makeRef<LineJoinGraphicsChange>(v, 1); }, [](Graphic& g) { g.setLineJoin(1); },
         [](const Graphic& g) { return number(g.lineJoin()); }, false},
        {"Line Width", [](GraphicView* v) { return makeRef<LineWidthGraphicsChange>(v, 4.5f); },
         [](Graphic& g) { const float w = 4.5f; g.setLineWidth(&w); }, [](const Graphic& g) { return number(g.lineWidth()); }, true},
        {"Arrows", [](GraphicView* v) { return makeRef<ArrowGraphicsChange>(v, 3); }, [](Graphic& g) { g.setLineArrow(3); },
         [](const Graphic& g) { return number(g.lineArrow()); }, false},
    };
    return cases;
}

TEST_F(LockAndAttributeRecordsTest, AttributeRecordsUndoRedoMergeAndStayOutWhenNothingChanges)
{
    for (const AttributeCase& c : attributeCases()) {
        // Each case needs an empty history, since it counts the done changes and expects exactly
        // one.
        manager->reset();
        view->selectAll(view.get());
        // The last case's shapes go, and new ones take their place, so no attribute carries over
        // from one case to the next.
        view->removeGraphics(view->glist());
        const QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(20, 0)};
        addToPage(shapes);
        select(shapes);
        // Read from the first shape but compared with both later on, which works because both are
        // new and start alike.
        const QString before = c.value(*shapes[0]);

        ASSERT_TRUE(record(c.make(view.get()), [&] { for (auto& s : shapes) c.edit(*s); })) << c.name;
        EXPECT_EQ(manager->lastChange()->changeName(), c.name);
        const QString after = c.value(*shapes[0]);
        ASSERT_NE(after, before) << c.name;
        // False means that no further record was added. A merging kind is taken into the first
        // record, and the others are left out because the shapes already have the value; either
        // way one done change remains.
        EXPECT_FALSE(record(c.make(view.get()), [] {})) << c.name << ": a second record of the same kind";
        EXPECT_EQ(manager->numberOfDoneChanges(), 1) << c.name << (c.merges ? " merges" : " is disabled: nothing changes");

        manager->undoChange();
        for (auto& s : shapes) EXPECT_EQ(c.value(*s), before) << c.name;
        manager->redoChange();
        for (auto& s : shapes) EXPECT_EQ(c.value(*s), after) << c.name;
    }
}

// The one-value records share one template, and each kind keeps the class names of its record and its
// detail, which the class registry makes them by.
TEST_F(LockAndAttributeRecordsTest, EachOneValueRecordKeepsTheNamesOfItsRecordAndDetail)
{
    // The records are only made here, never performed, so no graphics or selection are needed.
    const struct {
        Ref<Change> record;
        const char* recordName;
        const char* detailName;
    } kinds[] = {
        {makeRef<ArrowGraphicsChange>(view.get(), 3), "ArrowGraphicsChange", "ArrowChangeDetail"},
        {makeRef<LineCapGraphicsChange>(view.get(), 2), "LineCapGraphicsChange", "LineCapChangeDetail"},
        {makeRef<LineJoinGraphicsChange>(view.get(), 1), "LineJoinGraphicsChange", "LineJoinChangeDetail"},
        {makeRef<LineWidthGraphicsChange>(view.get(), 4.5f), "LineWidthGraphicsChange", "LineWidthChangeDetail"},
    };
    for (const auto& kind : kinds) {
        EXPECT_EQ(kind.record->isa(), Class::named(QLatin1String(kind.recordName))) << kind.recordName;
        // changeDetailClass() belongs to GraphicsChange, while the table holds its records as
        // plain Change references, hence the cast.
        const Class* detail = static_cast<GraphicsChange*>(kind.record.get())->changeDetailClass();
        ASSERT_EQ(detail, Class::named(QLatin1String(kind.detailName))) << kind.detailName;
        EXPECT_TRUE(detail->canMake()) << kind.detailName << " is made by name for each graphic";
        EXPECT_EQ(detail->superclass(), &ChangeDetail::staticClass()) << kind.detailName;
    }
}

TEST_F(LockAndAttributeRecordsTest, LaterLineWidthsAndColoursMergeIntoTheFirstRecord)
{
    const QList<Ref<TestShape>> shapes{TestShape::at(0, 0)};
    addToPage(shapes);
    select(shapes);
    const float original = shapes[0]->lineWidth();
    // The widths are counted from the shape's own, so they differ from it whatever the default is.
    float width = original + 2;
    ASSERT_TRUE(record(makeRef<LineWidthGraphicsChange>(view.get(), width), [&] { shapes[0]->setLineWidth(&width); }));
    width = original + 7;
    // The edit runs and the width changes, but the record is merged into the first one, so the
    // result is false.
    EXPECT_FALSE(record(makeRef<LineWidthGraphicsChange>(view.get(), width), [&] { shapes[0]->setLineWidth(&width); }));
    auto* merged = dynamic_cast<LineWidthGraphicsChange*>(manager->lastChange());
    ASSERT_TRUE(merged);
    // The first record takes over the later value, so redo goes straight to original + 7, and undo
    // to original without stopping at original + 2.
    EXPECT_FLOAT_EQ(merged->value(), original + 7);
    manager->undoChange();
    EXPECT_FLOAT_EQ(shapes[0]->lineWidth(), original) << "back to the width before the first record";
    manager->redoChange();
    EXPECT_FLOAT_EQ(shapes[0]->lineWidth(), original + 7);

    // Starts the colour part with an empty history, apart from the width record.
    manager->reset();
    const Ref<Color> red = Color::calibratedRGB(1, 0, 0, 1), blue = Color::calibratedRGB(0, 0, 1, 1);
    shapes[0]->setFill(2);
    // The outline must be off beforehand, or turning it on would leave undo nothing to bring back.
    shapes[0]->changeUseOutline(false);
    ASSERT_TRUE(record(makeRef<LineColorGraphicsChange>(view.get(), red), [&] { shapes[0]->changeUseOutline(true); }));
    // The edit is empty, so the merge rests on the record's colour alone. The check below
    // therefore reads the colour from the record and not from the shape.
    EXPECT_FALSE(record(makeRef<LineColorGraphicsChange>(view.get(), blue), [] {}));
    auto* colour = dynamic_cast<LineColorGraphicsChange*>(manager->lastChange());
    ASSERT_TRUE(colour);
    EXPECT_TRUE(colour->lineColor()->isEqual(blue.get()));
    manager->undoChange();
    EXPECT_EQ(shapes[0]->useOutline(), false) << "the outline state comes back";
    manager->redoChange();
    EXPECT_TRUE(shapes[0]->useOutline());
}

} // namespace
