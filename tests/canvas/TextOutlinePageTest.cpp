/*
 * Turns a two-letter text graphic into outline paths on a page that already holds a shape, then
 * checks the number, stacking order and selection of the paths. The returned list is in the order
 * of making and the page's list runs front to back, so the two are compared index by index.
 */
#include "PageWindowFixture.h"
#include "effects/paths/OutlinePaths.h"
#include "effects/text/GXGraphic.h"
#include "effects/text/GXGraphicOutline.h"
#include "effects/paths/MPolyBez.h"
#include "platform/appkit/text/Font.h"

namespace {

class TextOutlinePageTest : public PageWindowFixture {
protected:
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        showPage(view, NSMakeSize(600, 800));
    }
};

// The outline paths go onto the page selected, each character's outer contour behind its counters,
// without anything else losing its place.
TEST_F(TextOutlinePageTest, OutlinePathsArePutInFrontSelected)
{
    Ref<TestShape> shape = TestShape::at(10, 10, 20, 20);
    view->insertGraphic(shape.get());
    view->deselectAll(view.get());
    Ref<GXGraphic> text = Graphic::make<GXGraphic>();
    text->init();
    text->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 72));
    text->setStringValue(QStringLiteral("Oh"));
    text->setBounds(NSMakeRect(100, 100, 200, 80));
    text->getReadyToDisplay();
    const QList<Ref<Graphic>> made = GXGraphicOutline::makeOutlineInView(*text, view.get());
    ASSERT_EQ(made.size(), 3) << "the O and its counter, the h";
    ASSERT_EQ(view->glist().size(), 4);
    // The paths were made as counter, O, h, while the page holds h, counter, O and then the old
    // shape. A counter behind its O would be covered by it.
    EXPECT_EQ(view->glist()[0].get(), made[2].get()) << "the last character in front";
    EXPECT_EQ(view->glist()[1].get(), made[0].get()) << "the O's counter in front of the O";
    EXPECT_EQ(view->glist()[2].get(), made[1].get());
    EXPECT_EQ(view->glist()[3].get(), shape.get());
    for (const Ref<Graphic>& path : made)
        EXPECT_TRUE(path->isSelected() && view->state().slist.contains(path));

    // With a single contour there is nothing for it to be a counter of, so it must not be turned
    // white.
    QList<Ref<Graphic>> one{made[2]};
    OutlinePaths::processAddList(one);
    EXPECT_FALSE(made[2]->color()->isEqual(Color::white().get())) << "a lone contour stays as it is";
}

}
