/*
 * Puts a text bound to a path between two plain shapes on a page, ungroups it and checks the
 * page's list, the selection and the undo history. SetUp() builds the page through bound(), which
 * also fills the shared pathText that the test compares against. The action is first validated as
 * a menu item and then performed by name.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "effects/text/GXGraphic.h"
#include "effects/paths/MPolyBez.h"
#include "effects/text/PathText.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/text/Font.h"

namespace {

class PathTextUngroupTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        canvasTestApplication();
        page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 600, 800));
        page->setNextResponder(manager.get());
        behind = TestShape::at(300, 300, 20, 20);
        front = TestShape::at(10, 10, 20, 20);
        // Each insert lands at index 0 of the page's list, so inserting behind, the path text and
        // front in that order gives front, path text, behind.
        page->insertGraphic(behind.get());
        // bound() sets pathText as a side effect, so it has to run before the select() call below.
        page->insertGraphic(bound().get());
        page->insertGraphic(front.get());
        page->deselectAll(page.get());
        pathText->select();
        page->getSelection();
        page->resetGroupInSlist();
        // Resetting last drops what the inserts recorded; the test expects a count of exactly 1
        // after the ungroup.
        manager->reset();
    }

    Ref<PathText> bound()
    {
        Ref<MPolyBez> path = Graphic::make<MPolyBez>();
        path->init();
        path->setLength(1, std::vector<float>{-20, 0, 0, 0, 20, 40, 80, 40, 100, 40, 120, 0},
                        std::vector<std::uint8_t>{1, 5});
        path->setTranslation(NSMakePoint(100, 200));
        path->updateAllRects();
        Ref<GXGraphic> text = Graphic::make<GXGraphic>();
        text->init();
        text->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 20));
        text->setStringValue(QStringLiteral("On a curve"));
        text->setTextColor(Color::calibratedRGB(1, 0, 0));
        pathText = Graphic::make<PathText>();
        // ASSERT macros only compile in functions that return void, so a failure here is recorded
        // and the setup carries on.
        EXPECT_TRUE(pathText->initList({text, path}));
        return pathText;
    }
    // Lists bare pointers front to back, so comparisons go by identity and an equal copy of a
    // graphic would not match.
    QList<Graphic*> order() const
    {
        QList<Graphic*> list;
        for (const Ref<Graphic>& g : page->glist())
            list.append(g.get());
        return list;
    }
    bool enabled(const char* action)
    {
        Ref<MenuItem> item = makeRef<MenuItem>(QStringLiteral("?"), QLatin1String(action));
        return page->validateMenuItem(item.get());
    }

    Ref<GraphicViewVorlanDesign> page;
    Ref<TestShape> front, behind;
    Ref<PathText> pathText;
};

// Ungroup takes a path text apart in its place: the text in front of a path of the same points, both
// selected, as one step that undo takes back and redo repeats with the same two graphics.
TEST_F(PathTextUngroupTest, UngroupGivesThePathAndTheTextInFrontAsOneStep)
{
    ASSERT_TRUE(enabled("ungroup"));
    ASSERT_TRUE(page->tryToPerform(QStringLiteral("ungroup"), nullptr));
    // One graphic turns into two, so three become four: front stays at index 0, the text takes 1,
    // the path 2, and behind moves to 3.
    ASSERT_EQ(page->glist().size(), 4);
    auto* text = dynamic_cast<GXGraphic*>(page->glist()[1].get());
    auto* path = dynamic_cast<MPolyBez*>(page->glist()[2].get());
    ASSERT_TRUE(text && path);
    EXPECT_FALSE(path->isKindOf<PathText>());
    EXPECT_EQ(text->string(), QStringLiteral("On a curve"));
    EXPECT_EQ(text->font()->fontName(), QStringLiteral("Helvetica"));
    EXPECT_EQ(text->fontSize(), 20);
    EXPECT_TRUE(text->textColor()->isEqual(Color::calibratedRGB(1, 0, 0).get())) << "the colour comes back too";
    // The path text has left the page's list by now, but the fixture's own reference keeps it
    // alive for this comparison.
    EXPECT_EQ(path->points(), pathText->points());
    EXPECT_EQ(path->translation(), NSMakePoint(100, 200));
    EXPECT_EQ(page->selectionPointers(), (QList<Graphic*>{text, path}));
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);

    manager->undoChange();
    EXPECT_EQ(order(), (QList<Graphic*>{front.get(), pathText.get(), behind.get()}));
    EXPECT_EQ(page->selectionPointers(), (QList<Graphic*>{pathText.get()}));
    manager->redoChange();
    EXPECT_EQ(order(), (QList<Graphic*>{front.get(), text, path, behind.get()}));
}

}
