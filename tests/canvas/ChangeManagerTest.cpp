/*
 * Tests how the change manager keeps, merges, drops and replays undo records, and how it tracks
 * whether the document is dirty. Records go through startChangeIn, the edit and endChange, and
 * reach the manager through the view's responder chain. CountingChange exercises that protocol
 * without any edit, while creations and moves of shapes check real page contents. A seam sets the
 * manager's private counts for the faults that the protocol cannot produce. The undo depth is a
 * global setting, so a test that writes it has to remove it at the end.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "canvas/undo/DeleteGraphicsChange.h"
#include "canvas/undo/MoveGraphicsChange.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/UserDefaults.h"
#include <functional>
#include <stdexcept>

// Reaches the manager's counts, to build the broken states that the record protocol cannot reach.
class ChangeManagerTestSeam {
public:
    // Changes the count without touching the list of records, so the two no longer agree. The
    // caller has to set it back before the manager is used normally again.
    static void setUndoneCount(ChangeManager& manager, int count) { manager.numberOfUndoneChanges_ = count; }
    static void setNextChange(ChangeManager& manager, Change* change) { manager.nextChange_ = change; }
};

namespace {

// A record that only counts its undo and redo steps; it may take in the records started inside it.
class CountingChange : public Change {
    QUILLO_CLASS(CountingChange)
public:
    explicit CountingChange(bool incorporates = false) : incorporates_(incorporates) {}
    QString changeName() const override { return QStringLiteral("Count"); }
    // Gives the same answer for every record, so a test decides at construction whether nested
    // records are taken in or refused.
    bool incorporateChange(Change*) override { return incorporates_; }
    // The base call is needed as well: it moves the record into its undone state, which the
    // manager checks.
    void undoChange() override { ++undone; Change::undoChange(); }
    void redoChange() override { ++redone; Change::redoChange(); }
    int undone = 0, redone = 0;

private:
    bool incorporates_;
};

// A shape whose text is large: the undo list's memory estimate counts it by its text.
class HeavyShape : public Graphic {
    QUILLO_CLASS(HeavyShape)
public:
    // 20 MiB, or 10,485,760 characters of two bytes each.
    static constexpr qint64 TextBytes = qint64(20) << 20;
    QString stringValue() const override
    {
        // Static, so the text is built once and all the shapes share its storage, while the
        // estimate still counts it for each shape.
        static const QString text(int(TextBytes / qint64(sizeof(QChar))), QLatin1Char('x'));
        return text;
    }
};

}

QUILLO_DEFINE_ABSTRACT_CLASS(CountingChange, Change)
QUILLO_DEFINE_CLASS(HeavyShape, Graphic)

namespace {

class ChangeManagerTest : public PageFixture {
protected:
    // Starts and ends a record with no edit in between. The record is returned so that a test can
    // tamper with it while the manager holds it.
    Ref<CountingChange> keepOne()
    {
        auto change = makeRef<CountingChange>();
        change->startChangeIn(view.get());
        EXPECT_TRUE(change->endChange());
        return change;
    }

    // Goes through placeGraphic, which leaves an undo record, unlike the fixture's addToPage.
    void create(const Ref<TestShape>& shape) { view->placeGraphic(shape.get()); }

    // The shapes are moved directly inside the record, so only this record reaches the manager. It
    // is given the same distance as the edit, and undo and redo rely on the two agreeing.
    void moveSelection(float dx)
    {
        record(makeRef<MoveGraphicsChange>(view.get(), NSMakePoint(dx, 0)), [&] {
            NSPoint by = NSMakePoint(dx, 0);
            for (const Ref<Graphic>& g : view->selectedGraphics())
                g->moveBy(&by);
        });
    }

    QString title(const QString& action, bool* enabled = nullptr)
    {
        // The title starts as "?", so a test can tell whether validation replaced it or left it
        // alone.
        ChangeManager::MenuItem item{action, QStringLiteral("?")};
        bool on = manager->validateMenuItem(item);
        if (enabled)
            *enabled = on;
        return item.title;
    }
};

// Twelve creations exceed the default depth of ten, so the first two records are forgotten.
// Undoing the other ten leaves shapes 1 and 0, the later one in front, and the page can no longer
// get back to its empty starting state.
TEST_F(ChangeManagerTest, KeepsTheLastTenCreationsAndStaysDirtyWhenTheOlderAreForgotten)
{
    QList<Ref<TestShape>> shapes;
    for (int i = 0; i < 12; ++i) {
        shapes.append(TestShape::at(10 + i, 10));
        create(shapes.last());
    }
    EXPECT_EQ(manager->numberOfDoneChanges(), 10);
    EXPECT_EQ(view->glist().size(), 12);

    int undone = 0;
    while (manager->canUndo()) {
        manager->undoChange();
        ++undone;
    }
    EXPECT_EQ(undone, 10);
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{shapes[1].get(), shapes[0].get()}));
    EXPECT_TRUE(manager->isDirty());
}

// The Undo levels preference sets how many edits can be undone; fewer than ten is ten.
TEST_F(ChangeManagerTest, TheDepthFollowsTheUndoLevelsSettingAndIsAtLeastTen)
{
    struct Case {
        const char* setting;  // null: not set at all
        int edits;
        int undoable;
    };
    const Case cases[] = {
        {"200", 20, 20}, {"15", 20, 15}, {"3", 12, 10}, {"1", 11, 10}, {nullptr, 12, 10},
    };
    const QString key = QStringLiteral("UndoLevels");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "unset");
        // Drops the records of the previous row, so that the count below covers this row's edits
        // alone.
        manager->reset();
        if (c.setting)
            VDWriteDefaultIntValue(key, QByteArray(c.setting).toInt());
        else
            UserDefaults::standardUserDefaults().removeObjectForKey(key);
        for (int i = 0; i < c.edits; ++i)
            create(TestShape::at(10 + i, 10));
        int undone = 0;
        while (manager->canUndo()) {
            manager->undoChange();
            ++undone;
        }
        EXPECT_EQ(undone, c.undoable);
        // With a setting of 15 and 20 edits, five records are forgotten, so undoing everything
        // still leaves the page changed. With 200 all 20 can be undone and the page is clean
        // again.
        EXPECT_EQ(manager->isDirty(), c.edits > c.undoable);
    }
    // The defaults outlive this test, so a value left here would change the depth for the tests
    // that follow.
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

// However deep the setting, the records together hold no more than the budget: the oldest go first,
// and a graphic that several records keep counts once.
TEST_F(ChangeManagerTest, TheRecordsMemoryIsBoundedAndAGraphicKeptTwiceCountsOnce)
{
    const QString key = QStringLiteral("UndoLevels");
    // Deep enough that twenty records fit by number, which leaves memory as the only limit.
    VDWriteDefaultIntValue(key, 200);
    QList<Ref<HeavyShape>> shapes;
    for (int i = 0; i < 20; ++i) {
        shapes.append(makeRef<HeavyShape>());
        view->placeGraphic(shapes.last().get());
    }
    const int heavyKept = manager->numberOfDoneChanges();
    EXPECT_LT(heavyKept, 20);
    // The lower bound shows that no more is dropped than needed: the budget divided by one text
    // plus 4096 bytes for the rest, less one record of leeway.
    EXPECT_GE(heavyKept, int(ChangeManager::MaxHeldBytes / (HeavyShape::TextBytes + 4096)) - 1);
    EXPECT_LE(manager->heldBytes(), ChangeManager::MaxHeldBytes);
    EXPECT_TRUE(manager->isDirty());

    // Twenty moves of one heavy shape hold one shape.
    manager->reset();
    // Selects by hand, because the fixture's select takes TestShape references only. Clearing
    // first matters, as the selection must hold just this one shape.
    view->deselectAll(view.get());
    shapes.first()->select();
    view->getSelection();
    for (int i = 0; i < 20; ++i) {
        moveSelection(5 + i);
        manager->clean();  // a saved state between moves keeps them from merging into one
    }
    EXPECT_EQ(manager->numberOfDoneChanges(), 20);
    // Counted once per record, the shape would come to 400 MiB; the bound here is 40 MiB.
    EXPECT_LT(manager->heldBytes(), 2 * HeavyShape::TextBytes);
    manager->reset();
    EXPECT_EQ(manager->heldBytes(), 0);
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

// Clean is tied to a position in the undo list rather than being a flag: stepping away from the
// saved position makes the document dirty, and stepping back makes it clean.
TEST_F(ChangeManagerTest, UndoAfterASaveIsDirtyAndRedoIsCleanAgain)
{
    create(TestShape::at(0, 0));
    manager->clean();
    EXPECT_FALSE(manager->isDirty());
    manager->undoChange();
    EXPECT_TRUE(manager->isDirty());
    manager->redoChange();
    EXPECT_FALSE(manager->isDirty());
}

TEST_F(ChangeManagerTest, AnEditAfterAnUndoDropsTheRedoList)
{
    Ref<TestShape> a = TestShape::at(0, 0), b = TestShape::at(20, 0), c = TestShape::at(40, 0);
    create(a);
    create(b);
    // Saved with both creations done, so the saved state depends on b's record. The undo puts that
    // record on the redo list, where the next edit discards it.
    manager->clean();
    manager->undoChange();
    ASSERT_TRUE(manager->canRedo());

    create(c);
    EXPECT_FALSE(manager->canRedo());
    EXPECT_EQ(manager->numberOfUndoneChanges(), 0);
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{c.get(), a.get()}));
    // The saved state needed the dropped record: dirty until the next save, even after undoing.
    manager->undoChange();
    EXPECT_TRUE(manager->isDirty());
    manager->clean();
    EXPECT_FALSE(manager->isDirty());
}

TEST_F(ChangeManagerTest, MenuTitlesComeFromTheOperationsTable)
{
    // Has to stay alive for the whole test, since its destructor switches the string tables back.
    TestTranslations translations;
    struct Case {
        const char* action;
        const char* title;
        bool enabled;
    };
    auto expectTitles = [&](std::initializer_list<Case> cases) {
        for (const Case& c : cases) {
            bool enabled = false;
            EXPECT_EQ(title(QLatin1String(c.action), &enabled), QLatin1String(c.title)) << c.action;
            EXPECT_EQ(enabled, c.enabled) << c.action;
        }
    };

    expectTitles({{"undoOrRedoChange", "Undo (none)", false},
                  {"undoChange", "Undo (none)", false},
                  {"redoChange", "Redo (none)", false}});

    Ref<TestShape> shape = TestShape::at(0, 0);
    // Added without a record, so the move below is the first thing that can be undone.
    addToPage({shape});
    select({shape});
    moveSelection(5);
    expectTitles({{"undoOrRedoChange", "Undo the Shift step", true},
                  {"undoChange", "Undo the Shift step", true},
                  {"redoChange", "Redo (none)", false}});

    manager->undoChange();
    // The combined command changes sides: after the undo it offers the redo. An action the manager
    // does not handle, such as copy, stays enabled and keeps its title.
    expectTitles({{"undoOrRedoChange", "Redo the Shift step", true},
                  {"undoChange", "Undo (none)", false},
                  {"redoChange", "Redo the Shift step", true},
                  {"copy", "?", true}});
}

// Without the test translations the title is built from the program's own text and the class name
// of the created graphic.
TEST_F(ChangeManagerTest, TitlesWithTheProgramsOwnTables)
{
    Ref<TestShape> shape = TestShape::at(0, 0);
    create(shape);
    EXPECT_EQ(title(QStringLiteral("undoChange")), QStringLiteral("Undo New TestShape"));
    manager->undoChange();
    EXPECT_EQ(title(QStringLiteral("undoOrRedoChange")), QStringLiteral("Redo New TestShape"));
}

// Five moves of 1 become one record that shifts a by 5, so a single redo takes a from 0 to 5.
// Moving b starts a second record because the selection differs.
TEST_F(ChangeManagerTest, MovesOfTheSameSelectionMergeAndOthersDoNot)
{
    Ref<TestShape> a = TestShape::at(0, 0), b = TestShape::at(50, 0);
    addToPage({a, b});
    select({a});
    for (int i = 0; i < 5; ++i)
        moveSelection(1);
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);

    select({b});
    moveSelection(3);
    EXPECT_EQ(manager->numberOfDoneChanges(), 2);

    manager->undoChange();
    manager->undoChange();
    EXPECT_EQ(a->bounds().origin, NSMakePoint(0, 0));
    EXPECT_EQ(b->bounds().origin, NSMakePoint(50, 0));
    manager->redoChange();
    EXPECT_EQ(a->bounds().origin, NSMakePoint(5, 0));
}

// Merging the second move into the first would overwrite the saved position. Kept apart, one undo
// takes the shape from 2 back to 1, and the document is clean again.
TEST_F(ChangeManagerTest, AMoveAfterASaveIsNotMergedIntoTheSavedState)
{
    Ref<TestShape> a = TestShape::at(0, 0);
    addToPage({a});
    select({a});
    moveSelection(1);
    manager->clean();
    moveSelection(1);
    EXPECT_TRUE(manager->isDirty());
    EXPECT_EQ(manager->numberOfDoneChanges(), 2);
    manager->undoChange();
    EXPECT_FALSE(manager->isDirty());
    EXPECT_EQ(a->bounds().origin, NSMakePoint(1, 0));
}

TEST_F(ChangeManagerTest, AnEditThatThrowsEndsItsRecordAndLaterEditsAreKept)
{
    // A shape whose move fails, as an edit that runs out of memory or meets a broken graphic does.
    struct FailingShape : TestShape {
        // Throws in the middle of an edit, after the record has been started.
        void moveBy(const NSPoint*) override { throw std::runtime_error("the move failed"); }
    };
    Ref<TestShape> failing = makeRef<FailingShape>();
    failing->setBounds(NSMakeRect(0, 0, 10, 10));
    Ref<TestShape> a = TestShape::at(50, 0), b = TestShape::at(100, 0);
    addToPage({failing, a, b});
    select({failing});
    // The exception still reaches the caller, but the record has to be ended on the way out. Left
    // in progress, it would stand in the way of the records of the moves below.
    EXPECT_THROW(view->moveGraphicsBy(NSMakePoint(5, 0), false), std::runtime_error);
    EXPECT_TRUE(manager->isDirty()) << "the failed edit may have changed the page";

    select({a});
    view->moveGraphicsBy(NSMakePoint(5, 0), false);
    select({b});
    view->moveGraphicsBy(NSMakePoint(5, 0), false);
    // Counts the moves of a and b, which have different selections and so do not merge. The failed
    // edit is not among them.
    EXPECT_EQ(manager->numberOfDoneChanges(), 2);
    manager->undoChange();
    manager->undoChange();
    EXPECT_FALSE(manager->canUndo());
    EXPECT_EQ(a->bounds().origin, NSMakePoint(50, 0));
    EXPECT_EQ(b->bounds().origin, NSMakePoint(100, 0));
    // Undoing both moves does not make the document clean, because no record can take back what
    // the failed edit may have done.
    EXPECT_TRUE(manager->isDirty());
}

// A record started while the manager is disabled becomes disabled itself, so its endChange answers
// false and nothing is added to the list.
TEST_F(ChangeManagerTest, RecordsStartedWhileDisabledAreNotKept)
{
    manager->disableChanges();
    auto change = makeRef<CountingChange>();
    EXPECT_FALSE(change->startChangeIn(view.get()));
    EXPECT_TRUE(change->disabled());
    EXPECT_FALSE(change->endChange());
    EXPECT_EQ(manager->numberOfDoneChanges(), 0);

    manager->enableChanges();
    // Enabling once more than it was disabled must do no harm: the next record is still kept.
    manager->enableChanges();
    EXPECT_FALSE(manager->changesDisabled());
    keepOne();
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
}

// A nested record that is taken in starts normally, but its endChange answers false because the
// outer record stands for it, so the pair counts as one. A refused record already fails at the
// start and is marked disabled, while the outer one is still kept.
TEST_F(ChangeManagerTest, ARecordInProgressTakesInOrRefusesTheNextOne)
{
    auto outer = makeRef<CountingChange>(true);
    ASSERT_TRUE(outer->startChangeIn(view.get()));
    auto inner = makeRef<CountingChange>();
    EXPECT_TRUE(inner->startChangeIn(view.get()));
    EXPECT_FALSE(inner->endChange());
    EXPECT_TRUE(outer->endChange());
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);

    auto refusing = makeRef<CountingChange>(false);
    refusing->startChangeIn(view.get());
    auto refused = makeRef<CountingChange>();
    EXPECT_FALSE(refused->startChangeIn(view.get()));
    EXPECT_TRUE(refused->disabled());
    refusing->endChange();
    EXPECT_EQ(manager->numberOfDoneChanges(), 2);
}

TEST_F(ChangeManagerTest, WithoutAManagerTheEditGoesAheadUnrecorded)
{
    // Cuts the responder chain, so the record finds no manager. Starting still answers true,
    // unlike with a disabled manager, and only endChange tells that nothing was kept.
    view->setNextResponder(nullptr);
    auto change = makeRef<CountingChange>();
    EXPECT_TRUE(change->startChangeIn(view.get()));
    EXPECT_EQ(change->changeManager(), nullptr);
    EXPECT_FALSE(change->endChange());
}

TEST_F(ChangeManagerTest, ResetLeavesACleanEmptyManager)
{
    // Sets up each kind of state that reset has to clear: a kept record, the dirty mark and the
    // disabled state.
    keepOne();
    manager->dirty();
    manager->disableChanges();
    manager->reset();
    EXPECT_FALSE(manager->isDirty());
    EXPECT_FALSE(manager->canUndo());
    EXPECT_FALSE(manager->changesDisabled());
}

// Each numbered fault is raised where the manager checks it, and leaves the manager as it was.
TEST_F(ChangeManagerTest, EachFaultIsRaisedWhereItIsChecked)
{
    // Keeps references to the records in the order they were made, so that a row can reach the
    // newest or the oldest one and break it.
    QList<Ref<CountingChange>> kept;
    Ref<CountingChange> pending;
    auto keep = [&] { kept.append(keepOne()); };
    // Ten is the default depth, so the list is full and the next record forces the manager to make
    // room.
    auto fillTen = [&] { for (int i = 0; i < 10; ++i) keep(); };
    auto undoOnce = [&] { manager->undoChange(); };
    auto canUndo = [&] { manager->canUndo(); };
    auto canRedo = [&] { manager->canRedo(); };
    // Hands the record straight to the manager, past endChange, so that it arrives in a state the
    // normal protocol would not let through.
    auto complete = [&] { manager->changeComplete(pending.get()); };
    auto endNew = [&] {
        pending = makeRef<CountingChange>();
        pending->startChangeIn(view.get());
        pending->endChange();
    };
    struct Case {
        int code;
        std::function<void()> breakIt;
        std::function<void()> trigger;
    };
    // Codes 1 to 3 break the record next in line for undo, by leaving it in progress, disabled or
    // already undone, and 4 to 6 do the same on the redo side. Codes 7 to 9 complete a record that
    // is still running, disabled or never started. Codes 10 to 12 give a full list a count or a
    // next record that does not fit it.
    const Case cases[] = {
        // A kept record started again outside any manager counts as in progress.
        {1, [&] { keep(); kept.last()->startChange(); }, canUndo},
        {2, [&] { keep(); kept.last()->disable(); }, canUndo},
        {3, [&] { keep(); kept.last()->undoChange(); }, canUndo},
        {4, [&] { keep(); undoOnce(); kept.last()->startChange(); }, canRedo},
        {5, [&] { keep(); undoOnce(); kept.last()->disable(); }, canRedo},
        {6, [&] { keep(); undoOnce(); kept.last()->redoChange(); }, canRedo},
        {7, [&] { pending = makeRef<CountingChange>(); pending->startChangeIn(view.get()); }, complete},
        {8, [&] { pending = makeRef<CountingChange>(); pending->disable(); }, complete},
        {9, [&] { pending = makeRef<CountingChange>(); }, complete},
        {10, [&] { fillTen(); ChangeManagerTestSeam::setUndoneCount(*manager, 1); }, endNew},
        {11, [&] { fillTen(); ChangeManagerTestSeam::setUndoneCount(*manager, -1); }, endNew},
        {12, [&] { fillTen(); ChangeManagerTestSeam::setNextChange(*manager, kept.first().get()); }, endNew},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        manager->reset();
        kept.clear();
        c.breakIt();
        // Noted after the break and before the trigger, so the comparison below covers only what
        // the failing call itself did.
        int done = manager->numberOfDoneChanges();
        Change* last = manager->lastChange();
        try {
            c.trigger();
            // Reached only if the trigger returns normally. It records a failure without leaving
            // the loop, so the remaining codes are still tested.
            ADD_FAILURE() << "no fault raised";
        } catch (const Exception& e) {
            EXPECT_EQ(e.name(), QLatin1String(Exception::InternalInconsistency));
            EXPECT_EQ(e.reason(), QStringLiteral("Fault in Undo system: Code %1").arg(c.code));
        }
        EXPECT_EQ(manager->numberOfDoneChanges(), done);
        EXPECT_EQ(manager->lastChange(), last);
        // Takes back what the seam changed, so that the reset for the next row, or the one in
        // TearDown, starts from matching counts.
        ChangeManagerTestSeam::setUndoneCount(*manager, 0);
        ChangeManagerTestSeam::setNextChange(*manager, nullptr);
    }
}

}
