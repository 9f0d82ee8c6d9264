/*
 * Puts graphics on a page or takes them off inside a record, then steps the change manager back
 * and forward and compares the page with what it was. The comparisons are between graphic
 * pointers, so undo and redo must bring back the same objects and not copies of them. A record is
 * made before its edit, which is handed to it as a function to run, and undo comes only once that
 * has returned.
 */
#include "CanvasTestSupport.h"
#include "platform/dps/RecordingDrawContext.h"
#include "canvas/undo/CreateGraphicsChange.h"
#include "canvas/undo/CutGraphicsChange.h"
#include "canvas/undo/DeleteGraphicsChange.h"
#include "canvas/undo/PasteGraphicsChange.h"
#include <algorithm>

namespace {

class ListRecordsTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        // The shapes go to x 0, 20, 40, 60 and 80, and their index in the list is also their
        // expected place on the page, counted from the front.
        for (int i = 0; i < 5; ++i)
            shapes.append(TestShape::at(20 * i, 0));
        addToPage(shapes);
    }

    QList<Graphic*> pointers(const QList<Ref<TestShape>>& list) const
    {
        QList<Graphic*> result;
        for (const Ref<TestShape>& s : list)
            result.append(s.get());
        return result;
    }

    // The delete command: a record around taking the selection off the page.
    void deleteSelection()
    {
        // The selection is read inside the function, when the record is already under way, so the
        // record can note where each graphic stood before any is gone.
        auto change = makeRef<DeleteGraphicsChange>(view.get());
        record(change, [&] { view->removeGraphics(GraphicView::GraphicList(view->selectedGraphics())); });
    }

    // The selection as a Shift-click builds it: each new graphic goes first, wherever it stands.
    void shiftClickInOrder(const QList<Ref<TestShape>>& clicked)
    {
        // Without this, what an earlier round left selected would stay in the list among the newly
        // clicked graphics.
        view->deselectAll(view.get());
        for (const Ref<TestShape>& s : clicked) {
            // select() marks the graphic itself and the insertion enters it in the view's list.
            // The list is filled by hand so that it keeps the order of the clicks.
            s->select();
            view->insertIntoSlist(s.get(), 0);
        }
    }

    QList<Ref<TestShape>> shapes;  // a in front ... e at the back
};

TEST_F(ListRecordsTest, UndoOfADeleteAfterAShiftClickOnABackGraphicRestoresTheList)
{
    QList<Graphic*> before = pageOrder();
    shiftClickInOrder({shapes[1], shapes[3]});  // the selection is [d, b]
    deleteSelection();
    ASSERT_EQ(view->glist().size(), 3);

    manager->undoChange();
    EXPECT_EQ(pageOrder(), before);
    // The selection comes back in page order, b before d, although it was [d, b] when the graphics
    // were deleted.
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{shapes[1].get(), shapes[3].get()}));
    manager->redoChange();
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{shapes[0].get(), shapes[2].get(), shapes[4].get()}));
    EXPECT_TRUE(view->hasEmptySelection());
}

TEST_F(ListRecordsTest, UndoOfADeleteRestoresTheListWhateverTheSelectionOrder)
{
    const QList<Graphic*> before = pageOrder();
    QList<int> picks[] = {{0, 2, 4}, {1, 3, 4}, {0, 1, 2}, {2, 3, 4}, {0, 4}, {3}};
    for (QList<int>& pick : picks) {
        // next_permutation returns false when it wraps round to ascending order, so a sorted start
        // is needed to visit every order: {0, 2, 4} gives six rounds, {0, 4} two and {3} one.
        std::sort(pick.begin(), pick.end());
        do {
            QList<Ref<TestShape>> clicked;
            for (int i : pick)
                clicked.append(shapes[i]);
            shiftClickInOrder(clicked);
            deleteSelection();
            manager->undoChange();
            EXPECT_EQ(pageOrder(), before) << "picked " << pick.size() << " from " << pick.first();
            // Each round starts with no records, on the page that the undo has just restored.
            manager->reset();
        } while (std::next_permutation(pick.begin(), pick.end()));
    }
}

TEST_F(ListRecordsTest, ADeletedGraphicStaysAliveInItsRecord)
{
    // This pointer holds no reference, so it stays valid only while something else keeps the
    // graphic.
    Graphic* back = shapes[4].get();
    select({shapes[4]});
    Ref<TestShape> onlyHold = shapes[4];
    shapes.removeLast();
    // With the test's own references gone, the page holds the graphic until the deletion and the
    // record must hold it from then on.
    onlyHold = nullptr;
    deleteSelection();
    EXPECT_GE(back->retainCount(), 1);
    manager->undoChange();
    EXPECT_EQ(view->glist().last().get(), back);
}

TEST_F(ListRecordsTest, CutIsUndoneLikeDelete)
{
    const QList<Graphic*> before = pageOrder();
    select({shapes[0], shapes[2]});
    auto cut = makeRef<CutGraphicsChange>(view.get());
    record(cut, [&] { view->removeGraphics(GraphicView::GraphicList(view->selectedGraphics())); });
    EXPECT_EQ(cut->changeName(), QStringLiteral("Cut"));
    manager->undoChange();
    EXPECT_EQ(pageOrder(), before);
}

TEST_F(ListRecordsTest, UndoOfAPasteTakesThePastedGraphicsOutAndRedoPutsThemInFront)
{
    QList<Ref<Graphic>> pasted{TestShape::at(0, 100), TestShape::at(0, 120)};
    auto paste = makeRef<PasteGraphicsChange>(view.get(), pasted);
    EXPECT_TRUE(record(paste, [&] { view->addGraphics(pasted, false); }));
    // Taken from the shapes and not from pageOrder(), because the pasted graphics are on the page
    // by now.
    const QList<Graphic*> before = pointers(shapes);
    // The paste's own selection is cleared, so the one found after the redo can only come from the
    // redo.
    view->deselectAll(view.get());

    manager->undoChange();
    EXPECT_EQ(pageOrder(), before);
    EXPECT_TRUE(view->hasEmptySelection());
    manager->redoChange();
    EXPECT_EQ(pageOrder().mid(0, 2), (QList<Graphic*>{pasted[0].get(), pasted[1].get()}));
    EXPECT_EQ(view->selectionPointers(), (QList<Graphic*>{pasted[0].get(), pasted[1].get()}));
    for (const Ref<Graphic>& graphic : pasted) {
        EXPECT_TRUE(graphic->isSelected());
        // Each graphic draws into a fresh context, so the first one's knobs cannot pass for the
        // second one's.
        RecordingDrawContext screen;
        DrawContext::Focus focus(screen);
        graphic->draw(graphic->extendedBounds());
        EXPECT_FALSE(screen.lines().filter(QStringLiteral("rectstroke")).isEmpty()) << "its knobs are drawn";
    }
}

TEST_F(ListRecordsTest, AnEmptyPasteIsStillARecordThatChangesNothing)
{
    auto paste = makeRef<PasteGraphicsChange>(view.get(), QList<Ref<Graphic>>());
    // The record is kept although its edit does nothing.
    EXPECT_TRUE(record(paste, [] {}));
    EXPECT_EQ(paste->changeName(), QStringLiteral("Paste"));
    const QList<Graphic*> before = pageOrder();
    manager->undoChange();
    manager->redoChange();
    EXPECT_EQ(pageOrder(), before);
}

TEST_F(ListRecordsTest, UndoOfACreationRemovesTheGraphicAndRedoPutsItBack)
{
    Ref<TestShape> fresh = TestShape::at(300, 300);
    fresh->select();
    auto create = makeRef<CreateGraphicsChange>(view.get(), fresh.get());
    record(create, [&] { view->insertGraphicWithDeselectOthers(fresh.get()); });
    // From here on the list shows only what undo and redo load: one null for the undo, then the
    // graphic for the redo.
    inspector.loadedGraphics.clear();

    manager->undoChange();
    EXPECT_EQ(view->indexOfGraphic(fresh.get()), -1);
    EXPECT_EQ(inspector.loadedGraphics, QList<Graphic*>{nullptr});
    manager->redoChange();
    EXPECT_EQ(view->indexOfGraphic(fresh.get()), 0);
    EXPECT_EQ(view->selectedGraphic(), fresh.get());
    EXPECT_EQ(inspector.loadedGraphics.last(), fresh.get());
}

TEST_F(ListRecordsTest, ACreationIsNamedAfterTheGraphicsKind)
{
    auto create = makeRef<CreateGraphicsChange>(view.get(), shapes[0].get());
    EXPECT_EQ(create->changeName(), QStringLiteral("New TestShape"));
    TestTranslations translations;
    // The same record answers with another name once translations are in place, so the name must
    // be put together when asked for and not stored when the record is made.
    EXPECT_EQ(create->changeName(), QStringLiteral("Fresh TestShape"));
}

}
