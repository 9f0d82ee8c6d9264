/*
 * Checks when an undo record is kept and which graphics it covers. Two small classes stand for an
 * edit that finds its graphic already changed; the tests start and end records directly or run
 * them through the manager.
 */
#include "CanvasTestSupport.h"
#include "canvas/undo/MoveGraphicsChange.h"

namespace {

// A detail that finds its graphic already as the edit would leave it.
class AlreadySetDetail : public ChangeDetail {
    QUILLO_CLASS(AlreadySetDetail)
public:
    bool personalChangeExpected() const override { return false; }
};

class AlreadySetChange : public GraphicsChange {
    QUILLO_CLASS(AlreadySetChange)
public:
    using GraphicsChange::GraphicsChange;
    // Makes the record use the detail above for its graphics, so none of them expects a change.
    const Class* changeDetailClass() const override { return &AlreadySetDetail::staticClass(); }
};

}

QUILLO_DEFINE_CLASS(AlreadySetDetail, ChangeDetail)
QUILLO_DEFINE_ABSTRACT_CLASS(AlreadySetChange, GraphicsChange)

namespace {

class GraphicsChangeTest : public PageFixture {};

TEST_F(GraphicsChangeTest, ARecordThatChangesNothingIsNotKept)
{
    Ref<TestShape> shape = TestShape::at(0, 0);
    addToPage({shape});

    auto onEmptySelection = makeRef<MoveGraphicsChange>(view.get(), NSMakePoint(1, 1));
    EXPECT_FALSE(onEmptySelection->startChangeIn(view.get()));
    // Ending must report false as well, so that a caller does not keep the empty record.
    EXPECT_FALSE(onEmptySelection->endChange());

    select({shape});
    auto alreadySet = makeRef<AlreadySetChange>(view.get());
    EXPECT_FALSE(alreadySet->startChangeIn(view.get()));
    EXPECT_TRUE(alreadySet->disabled());
    EXPECT_FALSE(alreadySet->endChange());
    EXPECT_FALSE(manager->canUndo());

    ChangeManager::MenuItem item{QStringLiteral("undoOrRedoChange"), {}};
    manager->validateMenuItem(item);
    // With nothing to undo, the title carries no change name.
    EXPECT_EQ(item.title, QStringLiteral("Undo"));
}

TEST_F(GraphicsChangeTest, ARecordCoversTheSelectionAsItWasAtStart)
{
    Ref<TestShape> a = TestShape::at(0, 0), b = TestShape::at(30, 0);
    addToPage({a, b});
    select({a});
    const NSPoint by = NSMakePoint(10, 0);
    record(makeRef<MoveGraphicsChange>(view.get(), by), [&] {
        a->moveBy(&by);
        // Selecting b during the edit must not add it to the record; moving it back by 10 would
        // put it at x 20.
        select({a, b});
    });
    manager->undoChange();
    EXPECT_EQ(a->bounds().origin, NSMakePoint(0, 0));
    EXPECT_EQ(b->bounds().origin, NSMakePoint(30, 0));
}

}
