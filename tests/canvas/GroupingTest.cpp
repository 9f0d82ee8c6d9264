/*
 * Runs the grouping commands of a page, and the records for reordering and path splitting, on a
 * row of five shapes, and checks page order, selection and bounds after doing, undoing and
 * redoing. A typical test sets the selection with selectOnly, sends an action by name with
 * perform, and compares order() with the expected pointers. Index 0 of the page list is the front.
 * The change manager is the page's next responder, and the tests step through undo and redo on it
 * directly.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/undo/BringToFrontGraphicsChange.h"
#include "canvas/undo/SendToBackGraphicsChange.h"
#include "canvas/undo/SplitPathChange.h"
#include "effects/model/MetaGraphic.h"
#include "graphics/groups/BoxGroup.h"
#include "graphics/groups/ClipGroup.h"
#include "graphics/groups/Group.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

namespace {

class GroupingTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        canvasTestApplication();
        page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 600, 800));
        page->setNextResponder(manager.get());
        // Shape i stands at x = 20 * i + 10 and is 10 + i high, so no two bounds are equal; shape
        // 2, for example, has (50, 30, 10, 12).
        for (int i = 0; i < 5; ++i)
            shapes.append(TestShape::at(20 * i + 10, 30, 10, 10 + i));
        // insertGraphic puts a graphic in front of the others, so inserting from the last shape to
        // the first leaves shapes[0] in front and page order equal to index order.
        for (auto it = shapes.crbegin(); it != shapes.crend(); ++it)
            page->insertGraphic(it->get());
    }

    // Selecting a graphic marks only the graphic. The page then has to gather its selection list
    // from those marks, and after that work out again whether the list holds a group, because the
    // grouping commands go by both.
    void selectOnly(const QList<Graphic*>& graphics)
    {
        page->deselectAll(page.get());
        for (Graphic* g : graphics)
            g->select();
        page->getSelection();
        page->resetGroupInSlist();
    }
    QList<Graphic*> order() const
    {
        QList<Graphic*> list;
        for (const Ref<Graphic>& g : page->glist())
            list.append(g.get());
        return list;
    }
    QList<Graphic*> shapePointers(std::initializer_list<int> indices) const
    {
        QList<Graphic*> list;
        for (int i : indices)
            list.append(shapes[i].get());
        return list;
    }
    // Validation replaces the placeholder title with the one for the change that would be undone
    // next, which tells a test which record is on top.
    QString undoTitle()
    {
        ChangeManager::MenuItem item{QStringLiteral("undoChange"), QStringLiteral("?")};
        manager->validateMenuItem(item);
        return item.title;
    }
    // Builds a throwaway item for the action and returns the page's verdict on it; the action
    // itself is not sent.
    bool enabled(const char* action)
    {
        Ref<MenuItem> item = makeRef<MenuItem>(QStringLiteral("?"), QLatin1String(action));
        return page->validateMenuItem(item.get());
    }
    // Sends the command as the menu does.
    void perform(const char* action) { ASSERT_TRUE(page->tryToPerform(QLatin1String(action), nullptr)); }
    // A newly made group goes to the front of the page, so this finds the one just created. It
    // gives null when the front graphic is of another type, and the page must not be empty.
    Group* frontGroup() const { return dynamic_cast<Group*>(page->glist().first().get()); }

    Ref<GraphicViewVorlanDesign> page;
    QList<Ref<TestShape>> shapes;  // a in front ... e at the back
};

TEST_F(GroupingTest, GroupThreeUndoRedoThenUngroupAndUndoThat)
{
    // The indices are out of order on purpose: the group's components and the restored selection
    // must come out in page order, 1, 2, 4.
    selectOnly(shapePointers({4, 1, 2}));
    // Grouping rewrites the bounds of its components relative to the group, so the page
    // coordinates are saved first to compare with after undo and ungroup.
    QList<NSRect> before;
    for (const Ref<TestShape>& s : shapes)
        before.append(s->bounds());
    perform("group");
    Group* group = frontGroup();
    ASSERT_TRUE(group);
    EXPECT_EQ(order(), (QList<Graphic*>{group, shapes[0].get(), shapes[3].get()}));
    EXPECT_EQ(page->selectionPointers(), (QList<Graphic*>{group}));
    EXPECT_TRUE(page->groupInSlist());
    ASSERT_EQ(group->subGraphics().size(), 3);
    EXPECT_EQ(group->subGraphics()[0].get(), shapes[1].get()) << "the components in page order";
    EXPECT_EQ(shapes[1]->bounds().origin, NSMakePoint(0, 0)) << "relative to the group's origin";
    EXPECT_EQ(undoTitle(), "Undo Group");

    manager->undoChange();
    // Undo returns the components to their old places 1, 2 and 4 among the other shapes, not to
    // the front in one block.
    EXPECT_EQ(order(), shapePointers({0, 1, 2, 3, 4}));
    EXPECT_EQ(page->selectionPointers(), shapePointers({1, 2, 4}));
    EXPECT_FALSE(page->groupInSlist());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(shapes[i]->bounds(), before[i]) << i;
        EXPECT_EQ(shapes[i]->group(), nullptr);
    }
    manager->redoChange();
    // Redo puts back the same group object rather than building a new one, so the pointer taken
    // before the undo must still be valid and compare equal.
    EXPECT_EQ(order(), (QList<Graphic*>{group, shapes[0].get(), shapes[3].get()}));
    EXPECT_EQ(page->selectionPointers(), (QList<Graphic*>{group}));
    EXPECT_EQ(shapes[1]->bounds().origin, NSMakePoint(0, 0));

    ASSERT_TRUE(enabled("ungroup"));
    perform("ungroup");
    // Ungrouping puts the components where the group stood, here index 0, so b, c and e now come
    // before a and d. Only undoing the grouping itself restores the first order.
    EXPECT_EQ(order(), shapePointers({1, 2, 4, 0, 3}));
    EXPECT_EQ(page->selectionPointers(), shapePointers({1, 2, 4}));
    for (int i : {1, 2, 4})
        EXPECT_EQ(shapes[i]->bounds(), before[i]) << i;
    EXPECT_EQ(undoTitle(), "Undo Ungroup");
    manager->undoChange();
    EXPECT_EQ(order(), (QList<Graphic*>{group, shapes[0].get(), shapes[3].get()}));
    // Undoing the ungroup refills the same group and makes the bounds relative again; a component
    // left in page coordinates would be drawn at the wrong place.
    EXPECT_EQ(group->subGraphics().size(), 3);
    EXPECT_EQ(shapes[1]->bounds().origin, NSMakePoint(0, 0)) << "back inside the group as it was";
    EXPECT_EQ(shapes[1]->group(), group);
    manager->redoChange();
    EXPECT_EQ(order(), shapePointers({1, 2, 4, 0, 3}));
    EXPECT_EQ(shapes[4]->bounds(), before[4]);
}

TEST_F(GroupingTest, UngroupingTwoGroupsAtOnceUndoesAndRedoes)
{
    selectOnly(shapePointers({0, 1}));
    perform("group");
    // The Refs keep both groups alive once ungrouping takes them off the page, so the pointers
    // stored in grouped can still be compared after the undo.
    Ref<Graphic> first(frontGroup());
    selectOnly(shapePointers({3, 4}));
    perform("group");
    Ref<Graphic> second(frontGroup());
    page->insertIntoGlist(page->glist().first().get(), 2);  // [first, c, second]
    page->removeFromGlist(second.get());
    page->insertIntoGlist(second.get(), 2);
    const QList<Graphic*> grouped = order();
    // The loose shape c stands between the two groups, so each group has to be taken apart and put
    // back at its own index; treating them as one block would misplace c.
    ASSERT_EQ(grouped, (QList<Graphic*>{first.get(), shapes[2].get(), second.get()}));
    selectOnly({first.get(), second.get()});

    perform("ungroup");
    // The first group opens into a and b at the front and the second into d and e at the back,
    // which happens to be the order before any grouping.
    EXPECT_EQ(order(), shapePointers({0, 1, 2, 3, 4}));
    manager->undoChange();
    EXPECT_EQ(order(), grouped);
    // The restored groups are selected again, so the page's flag for a group in the selection has
    // to come back with them.
    EXPECT_TRUE(page->groupInSlist());
    manager->redoChange();
    EXPECT_EQ(order(), shapePointers({0, 1, 2, 3, 4}));
}

TEST_F(GroupingTest, UngroupWithNoGroupSelectedMakesNoRecord)
{
    selectOnly(shapePointers({0}));
    // Setting the flag by hand lets the command go ahead although the selection holds only a plain
    // shape. It must then find nothing to take apart and leave no record.
    page->setGroupInSlist(true);
    manager->reset();
    perform("ungroup");
    EXPECT_FALSE(manager->canUndo());
}

TEST_F(GroupingTest, ABoxGroupOfOneGraphicHoldsIt)
{
    selectOnly(shapePointers({2}));
    ASSERT_FALSE(enabled("group")) << "one rectangle is not grouped";
    ASSERT_TRUE(enabled("boxGroup"));
    perform("boxGroup");
    auto* box = dynamic_cast<BoxGroup*>(page->glist().first().get());
    ASSERT_TRUE(box);
    ASSERT_EQ(box->subGraphics().size(), 1);
    EXPECT_EQ(box->subGraphics().first().get(), shapes[2].get());
    // Shape 2 has x = 20 * 2 + 10 = 50 and height 10 + 2 = 12. The test asks for containment, not
    // equality, so the box may be larger than the selection.
    EXPECT_TRUE(NSContainsRect(box->bounds(), NSMakeRect(50, 30, 10, 12))) << "its box is the selection's box";
    EXPECT_EQ(undoTitle(), "Undo Box Group");
    manager->undoChange();
    EXPECT_EQ(order(), shapePointers({0, 1, 2, 3, 4}));
}

TEST_F(GroupingTest, AMaskGroupTakesTheFirstSelectedGraphicsBoundsAndUngroupsWithoutLoss)
{
    // The class object makes the graphic and init is a separate step here; the cast gives null if
    // the object is not a Graphic, hence the check in between.
    Ref<Graphic> oval = refCast<Graphic>(MetaGraphic::staticClass().make());
    ASSERT_TRUE(oval);
    oval->init();
    oval->setBounds(NSMakeRect(10, 30, 25, 25));
    // Inserted last, the oval is in front of the shapes and so comes first in the selection, which
    // is what makes it the mask.
    page->insertGraphic(oval.get());
    selectOnly({oval.get(), shapes[4].get()});
    ASSERT_TRUE(enabled("clipGroup"));
    perform("clipGroup");
    auto* mask = dynamic_cast<ClipGroup*>(page->glist().first().get());
    ASSERT_TRUE(mask);
    // The group takes the oval's box alone. Shape 4, at x 90 to 100, lies wholly outside the
    // mask's 10 to 35 and does not widen it.
    EXPECT_EQ(mask->bounds(), NSMakeRect(10, 30, 25, 25));
    EXPECT_EQ(mask->subGraphics().first().get(), oval.get()) << "the mask is component 0";
    EXPECT_EQ(undoTitle(), "Undo Mask Group");

    perform("ungroup");
    // Although it was completely clipped away, shape 4 gets its page bounds back: x = 20 * 4 + 10
    // = 90, height 10 + 4 = 14.
    EXPECT_EQ(shapes[4]->bounds(), NSMakeRect(90, 30, 10, 14));
    EXPECT_EQ(page->indexOfGraphic(oval.get()), 0);
    EXPECT_EQ(page->selectedGraphics().size(), 2);
}

// The enabled state of the grouping commands, for selections of each kind.
TEST_F(GroupingTest, GroupingCommandsAreEnabledByTheSelection)
{
    Ref<Graphic> effect = refCast<Graphic>(MetaGraphic::staticClass().make());
    effect->init();
    effect->setBounds(NSMakeRect(300, 300, 20, 20));
    page->insertGraphic(effect.get());
    selectOnly(shapePointers({0, 1}));
    perform("group");
    Graphic* plainGroup = frontGroup();
    // A group without components counts as able to clip, while a group of rectangles does not; the
    // last two cases differ in just this.
    Ref<Group> empty = Graphic::make<Group>();
    page->insertGraphic(empty.get());

    struct Case {
        const char* name;
        QList<Graphic*> selection;
        bool group, ungroup, boxGroup, clipGroup;
    };
    // The rows bear out four rules: group needs at least two graphics, ungroup needs a group in
    // the selection, boxGroup needs any selection at all, and clipGroup needs two or more with one
    // in front that can clip.
    const Case cases[] = {
        {"nothing", {}, false, false, false, false},
        {"one rectangle", {shapes[2].get()}, false, false, true, false},
        {"two rectangles", {shapes[2].get(), shapes[3].get()}, true, false, true, false},
        {"a group alone", {plainGroup}, false, true, true, false},
        {"an effect shape in front", {effect.get(), shapes[3].get()}, true, false, true, true},
        {"an effect shape alone", {effect.get()}, false, false, true, false},
        {"a group of rectangles in front", {plainGroup, shapes[3].get()}, true, true, true, false},
        {"a group that can clip in front", {empty.get(), shapes[3].get()}, true, true, true, true},
    };
    for (const Case& c : cases) {
        page->deselectAll(page.get());
        for (Graphic* g : c.selection)
            g->select();
        page->getSelection();
        page->resetGroupInSlist();
        // The mask is the first selected graphic, whatever the page order.
        if (c.selection.size() > 1 && page->selectedGraphics().first().get() != c.selection.first()) {
            // Taken out before it is put in at 0, so the selection list does not hold it twice.
            page->removeFromSlist(c.selection.first());
            page->insertIntoSlist(c.selection.first(), 0);
        }
        EXPECT_EQ(enabled("group"), c.group) << c.name;
        EXPECT_EQ(enabled("ungroup"), c.ungroup) << c.name;
        EXPECT_EQ(enabled("boxGroup"), c.boxGroup) << c.name;
        EXPECT_EQ(enabled("clipGroup"), c.clipGroup) << c.name;
    }
}

TEST_F(GroupingTest, BringToFrontAndSendToBackRecordsRestoreAndRepeatTheOrder)
{
    // The page [a, b, c, d] of the first four shapes.
    page->removeGraphic(shapes[4].get());
    const QList<Graphic*> abcd = shapePointers({0, 1, 2, 3});
    ASSERT_EQ(order(), abcd);

    selectOnly(shapePointers({1, 3}));
    Ref<BringToFrontGraphicsChange> front = makeRef<BringToFrontGraphicsChange>(page.get());
    // The lambda makes the edit by hand, so what is tested is the record's own undo and redo,
    // apart from any page command.
    record(front, [&] {
        // Going backwards keeps the selected shapes in order: d moves first, giving [d, a, b, c],
        // then b, giving [b, d, a, c]. Going forwards would leave d in front of b.
        for (auto it = page->selectedGraphics().crbegin(); it != page->selectedGraphics().crend(); ++it) {
            Ref<Graphic> g = *it;
            page->removeFromGlist(g.get());
            page->insertIntoGlist(g.get(), 0);
        }
    });
    const QList<Graphic*> bdac = shapePointers({1, 3, 0, 2});
    ASSERT_EQ(order(), bdac);
    EXPECT_EQ(undoTitle(), "Undo Bring to Front");
    manager->undoChange();
    EXPECT_EQ(order(), abcd);
    manager->redoChange();
    EXPECT_EQ(order(), bdac) << "at indices 0 and 1 in selection order";
    // Back to [a, b, c, d], the starting order for the second half.
    manager->undoChange();

    selectOnly(shapePointers({0, 2}));
    Ref<SendToBackGraphicsChange> back = makeRef<SendToBackGraphicsChange>(page.get());
    record(back, [&] {
        // Here the walk runs forwards, over a copy of the selection list so that the edits cannot
        // disturb the loop: a goes to the back, giving [b, c, d, a], then c, giving [b, d, a, c].
        for (const Ref<Graphic>& g : GraphicView::GraphicList(page->selectedGraphics())) {
            page->removeFromGlist(g.get());
            // The size is read after the removal, so the index is the place just past the last
            // remaining graphic.
            page->insertIntoGlist(g.get(), int(page->glist().size()));
        }
    });
    ASSERT_EQ(order(), bdac);
    EXPECT_EQ(undoTitle(), "Undo Send To Back");
    manager->undoChange();
    EXPECT_EQ(order(), abcd);
    manager->redoChange();
    EXPECT_EQ(order(), bdac);
}

TEST_F(GroupingTest, ASplitPathRecordPutsThePiecesWhereTheSourceStood)
{
    selectOnly(shapePointers({2}));
    Ref<TestShape> left = TestShape::at(50, 30, 5, 5), right = TestShape::at(55, 30, 5, 5);
    Ref<SplitPathChange> split = makeRef<SplitPathChange>(page.get());
    record(split, [&] {
        page->removeGraphic(shapes[2].get());
        // The pieces were never part of the selection, so the record has to be told about them
        // before it can take them out on undo and put them back on redo.
        split->noteComponents({left, right});
        // Both pieces go in at the source's index 2, the right one first, so that the left one
        // pushes it to 3 and they end up in the order left, right.
        page->insertIntoGlist(right.get(), 2);
        page->insertIntoGlist(left.get(), 2);
    });
    const QList<Graphic*> pieces = {shapes[0].get(), shapes[1].get(), left.get(), right.get(), shapes[3].get(), shapes[4].get()};
    ASSERT_EQ(order(), pieces);
    manager->undoChange();
    EXPECT_EQ(order(), shapePointers({0, 1, 2, 3, 4}));
    manager->redoChange();
    EXPECT_EQ(order(), pieces);
}

TEST_F(GroupingTest, APageWithAGroupOfGroupsKeepsItsBytes)
{
    // The five TestShapes are taken off, so the archived page holds nothing but Rectangles and the
    // groups made from them.
    for (const Ref<TestShape>& s : shapes)
        page->removeGraphic(s.get());
    QList<Ref<Graphic>> boxes;
    for (int i = 0; i < 3; ++i) {
        Ref<Graphic> r = Graphic::make<Rectangle>();
        r->setBounds(NSMakeRect(40 * i + 10, 50, 30, 20));
        page->insertGraphic(r.get());
        boxes.append(r);
    }
    selectOnly({boxes[0].get(), boxes[1].get()});
    perform("group");
    Graphic* inner = frontGroup();
    selectOnly({inner, boxes[2].get()});
    perform("group");
    // Rotating the outer group gives the archive a value to carry besides plain nesting and
    // bounds.
    frontGroup()->setRotation(20);
    const QByteArray written = Archiver::archivedDataWithRootObject(page.get());
    Ref<GraphicViewVorlanDesign> copy = refCast<GraphicViewVorlanDesign>(Unarchiver::unarchiveObjectWithData(written));
    ASSERT_TRUE(copy);
    // Writing the copy again and comparing bytes catches a field lost or changed in reading
    // without naming each one; hex keeps a failure message readable.
    EXPECT_EQ(Archiver::archivedDataWithRootObject(copy.get()).toHex(), written.toHex());
    auto* outer = dynamic_cast<Group*>(copy->glist().first().get());
    ASSERT_TRUE(outer);
    // The count goes through the nested group: two rectangles in the inner group plus one beside
    // it. The outer group has only two direct components.
    EXPECT_EQ(outer->graphicCount(), 3);
}

}
