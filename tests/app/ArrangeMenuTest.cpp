/*
 * Drives the commands that reorder, lock, align and otherwise edit graphics on a page, partly by
 * key equivalents and partly by performing the menu items. The fixture places four rectangles and
 * keeps them in shapes, so a test can name a graphic by its placement number however the page
 * reorders its own list. A test selects graphics, runs a command and then compares page order,
 * bounds or drawn pixels with what the title of the undo item says was recorded. Edits that make
 * no undo record are checked through the document's edited mark instead.
 */
#include "MainMenuFixture.h"
#include "effects/text/GXGraphic.h"
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "graphics/groups/Group.h"
#include "tests/graphics/ImageTestSupport.h"
#include <functional>

namespace {

class ArrangeMenu : public MainMenuFixture {
protected:
    void SetUp() override
    {
        // The base fixture has to run first, because addRectangle needs its document and page.
        MainMenuFixture::SetUp();
        for (float x : {100, 200, 300, 400}) shapes.append(addRectangle(x));
    }
    void TearDown() override
    {
        // Clears the edited mark while the document still exists, so the base teardown meets a
        // document without unsaved changes.
        document->clean();
        MainMenuFixture::TearDown();
    }

    // AppKit reports function keys as single characters with NSFunctionKeyMask set, so the mask is
    // added here and callers pass just the Command and Shift flags.
    void pressFunctionKey(char16_t key, unsigned flags) { press(QString(QChar(key)), flags | NSFunctionKeyMask); }
    void select(std::initializer_list<int> indices)
    {
        // The graphics are selected directly, without going through the page, so getSelection has
        // to follow for the page to take up the new selection. Deselecting first keeps an earlier
        // selection from joining in.
        page->deselectAll(page);
        for (int i : indices) shapes[i]->select();
        page->getSelection();
    }
    QString undoTitle() const
    {
        // The title is brought up to date by validation, as when a menu opens. Read without it,
        // the title could still name an earlier command.
        Menu::validateItem(item("undoChange"));
        return item("undoChange")->title();
    }

    // Placement order, which is the reverse of the page's order: the page lists its front graphic
    // at index 0, so shapes[3] starts at index 0. The references also keep a graphic alive after
    // it is removed from the page.
    QList<Ref<Graphic>> shapes;
};

TEST_F(ArrangeMenu, KeysBringToFrontSendToBackLockAndUnlock)
{
    select({3});  // the last placed, in front
    pressFunctionKey(NSPageDownFunctionKey, NSCommandKeyMask | NSShiftKeyMask);
    // With four graphics the back is index 3, and bringing the graphic to the front returns it to
    // index 0.
    EXPECT_EQ(page->indexOfGraphic(shapes[3].get()), 3);
    EXPECT_EQ(undoTitle(), "Undo Send To Back");
    pressFunctionKey(NSPageUpFunctionKey, NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_EQ(page->indexOfGraphic(shapes[3].get()), 0);
    EXPECT_EQ(undoTitle(), "Undo Bring to Front");

    select({1, 2});
    press(QStringLiteral("l"), NSCommandKeyMask);
    EXPECT_TRUE(shapes[1]->isLocked() && shapes[2]->isLocked());
    EXPECT_EQ(undoTitle(), "Undo Lock");
    EXPECT_FALSE(Menu::validateItem(item("lock"))) << "nothing is selected any more";
    // Lock has dropped the selection, so Unlock must find the locked graphics by itself. That is
    // why nothing is selected again before this key.
    press(QStringLiteral("L"), NSCommandKeyMask | NSShiftKeyMask);
    EXPECT_FALSE(shapes[1]->isLocked() || shapes[2]->isLocked());
    EXPECT_EQ(undoTitle(), "Undo Unlock");
    EXPECT_FALSE(Menu::validateItem(item("unlock")));
}

TEST_F(ArrangeMenu, EditsOutsideTheUndoListMarkTheDocumentEdited)
{
    // Each entry runs one command on the current selection or on layer 0. The order matters
    // little, because the loop below restores what the layer commands change before it goes on.
    const std::pair<const char*, std::function<void()>> edits[] = {
        {"bring closer", [&] { Menu::performActionForItem(item("bringCloser")); }},
        {"send further", [&] { Menu::performActionForItem(item("sendFurther")); }},
        {"natural aspect ratio", [&] { Menu::performActionForItem(item("changeAspectRatio")); }},
        {"radius", [&] { page->takeRadiusValueFrom(12); }},
        {"rotation", [&] { page->takeRotationValueFrom(15); }},
        {"new layer", [&] { page->addLayer(QStringLiteral("Layer"), page->selectedGraphics()); }},
        {"hide layer", [&] { page->hideLayer(0); }},
        {"lock layer", [&] { page->lockLayer(0); }},
        {"rename layer", [&] { page->changeName(QStringLiteral("Base"), 0); }},
    };
    // The middle two of the four, which every command can move.
    for (const auto& [name, edit] : edits) {
        // An earlier entry may have hidden or locked layer 0, which would leave nothing to select.
        // Both calls stand before clean, so that any edited mark they set is wiped as well.
        page->showLayer(0);
        page->unlockLayer(0);
        select({1, 2});
        document->clean();
        ASSERT_FALSE(document->window()->isDocumentEdited());
        // Taken right before the edit, so the comparison covers the edit alone.
        const int done = document->numberOfDoneChanges();
        edit();
        EXPECT_EQ(document->numberOfDoneChanges(), done) << name << " makes no record";
        EXPECT_TRUE(document->window()->isDocumentEdited()) << name;
    }
}

// Effect shapes keep the box they draw in beside their bounds, a group its components and a text
// effect its letters: each must move as a whole, and the step must be undone in one.
TEST_F(ArrangeMenu, EveryAlignmentMovesEveryKindOfGraphicAndOneUndoPutsThemBack)
{
    // The fixture's plain rectangles make way for two rectangles and two circles with effects, a
    // group and a text effect. The list is cleared after the loop because the loop walks through
    // it.
    for (const Ref<Graphic>& shape : shapes) page->removeGraphic(shape.get());
    shapes.clear();
    // The box is set and the shape made ready before it is placed, so its bounds are settled by
    // the time the page and the alignment see it.
    auto effect = [&](Ref<MetaGraphic> shape, NSRect box) {
        shape->setDrawRect(box);
        shape->getReadyToDisplay();
        page->placeGraphic(shape.get());
        shapes.append(shape);
    };
    effect(Graphic::make<MRectangle>(), NSMakeRect(40, 500, 60, 30));
    effect(Graphic::make<MRectangle>(), NSMakeRect(300, 420, 25, 70));
    effect(Graphic::make<MCircle>(), NSMakeRect(150, 300, 45, 45));
    effect(Graphic::make<MCircle>(), NSMakeRect(420, 260, 80, 20));
    // Kept in a variable of its own because its bounds are compared separately: a group could come
    // back to its place while its component does not.
    Ref<Graphic> inside = Graphic::make<Rectangle>();
    inside->setBounds(NSMakeRect(0, 0, 30, 20));
    Ref<Group> group = Graphic::make<Group>();
    group->initList({inside}, NSMakeRect(220, 150, 30, 20));
    page->placeGraphic(group.get());
    shapes.append(group);
    Ref<GXGraphic> arched = Graphic::make<GXGraphic>();
    arched->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 24));
    arched->setStringValue(QStringLiteral("Arched letters"));
    arched->setEffect(GXGraphic::UpperHalfCircle);
    // The letters are laid out once font, string and effect are known, and the finished text is
    // then moved as a whole.
    arched->getReadyToDisplay();
    arched->moveTo(NSMakePoint(80, 100));
    page->placeGraphic(arched.get());
    shapes.append(arched);

    // One row per menu command: measure gives the coordinate that must agree afterwards, and
    // largest tells whether the common value is the greatest or the smallest one found. Right
    // edges at 100 and 325 would meet at 325, left edges at 40 and 300 at 40. Centres take the
    // smallest, with half the size rounded down, so a width of 25 counts as 12.
    struct Case {
        const char* action;
        float (*measure)(const NSRect&);
        bool largest;
    } cases[] = {
        {"alignLeftEdges", [](const NSRect& r) { return NSMinX(r); }, false},
        {"alignRightEdges", [](const NSRect& r) { return NSMaxX(r); }, true},
        {"alignBottomEdges", [](const NSRect& r) { return NSMinY(r); }, false},
        {"alignTopEdges", [](const NSRect& r) { return NSMaxY(r); }, true},
        {"alignVerticalCenters", [](const NSRect& r) { return NSMinX(r) + std::floor(r.size.width / 2); }, false},
        {"alignHorizontalCenters", [](const NSRect& r) { return NSMinY(r) + std::floor(r.size.height / 2); }, false},
    };
    // Where each effect shape draws, relative to its bounds' corner, to a hundredth of a point.
    auto drawnOffsets = [&] {
        // Whole hundredths absorb small float errors from moving: 1.503 and 1.498 both become 150.
        // Graphics that are not a MetaGraphic have no separate draw box and are left out.
        QList<QPoint> offsets;
        for (const Ref<Graphic>& shape : shapes)
            if (auto meta = dynamic_cast<MetaGraphic*>(shape.get()))
                offsets.append(QPoint(qRound(100 * (meta->drawRect().origin.x - meta->bounds().origin.x)),
                                      qRound(100 * (meta->drawRect().origin.y - meta->bounds().origin.y))));
        return offsets;
    };
    // Outer bounds, inner box and the group's component are compared exactly, so an undo that puts
    // back just one of them is noticed.
    auto geometries = [&] {
        QList<NSRect> all;
        for (const Ref<Graphic>& shape : shapes) all << shape->geometry().bounds << shape->geometry().inner;
        all << inside->bounds();
        return all;
    };
    const QList<NSRect> before = geometries();
    const QList<QPoint> offsets = drawnOffsets();
    for (const Case& c : cases) {
        page->selectAll(page);
        // The target is worked out from the bounds before the command runs, since afterwards the
        // graphics already agree and any common value would pass.
        float expected = c.measure(shapes.first()->bounds());
        for (const Ref<Graphic>& shape : shapes)
            expected = c.largest ? std::max(expected, c.measure(shape->bounds())) : std::min(expected, c.measure(shape->bounds()));
        ASSERT_TRUE(Menu::performActionForItem(item(c.action))) << c.action;
        for (int i = 0; i < shapes.size(); ++i)
            EXPECT_FLOAT_EQ(c.measure(shapes[i]->bounds()), expected) << c.action << ", graphic " << i;
        EXPECT_EQ(drawnOffsets(), offsets) << c.action << ": what the effect shapes draw moved with their bounds";
        EXPECT_EQ(undoTitle(), "Undo Align") << c.action;
        // Also resets the page for the next command, so every row starts from the same layout.
        Menu::performActionForItem(item("undoChange"));
        EXPECT_EQ(geometries(), before) << c.action << ": one undo puts every graphic back";
    }
}

// A picture placed over a filled rectangle and sent to the back shows the rectangle in front of it.
TEST_F(ArrangeMenu, SendToBackPutsAPictureBehindTheShapeItCovers)
{
    ensureImageApp();
    Ref<Graphic> under = shapes[0];
    // A black filled rectangle under the picture gives the sample point a known colour once the
    // picture is out of the way.
    under->setFill(1);
    under->setGray(0);
    Ref<Image> picture = pngImage(40, 40);
    ASSERT_TRUE(picture);
    // The picture covers 110 to 150 across and 105 to 145 up, so the sampled point (120, 120) lies
    // inside it.
    picture->setBounds(NSMakeRect(110, 105, 40, 40));
    page->placeGraphic(picture.get());
    page->display();
    // The cache counts rows from the top while the page counts up from the bottom, hence the
    // subtraction from the height. With a cache twice as wide as the page, zoom is 2 and the point
    // (120, 120) is read at column 240, 240 rows above the lower edge.
    const auto sample = [this] {
        const QImage& cache = page->cacheImage();
        const double zoom = cache.width() / page->bounds().size.width;
        return cache.pixelColor(int(120 * zoom), int(cache.height() - 120 * zoom));
    };
    const QColor before = sample();
    page->deselectAll(page);
    picture->select();
    page->getSelection();
    pressFunctionKey(NSPageDownFunctionKey, NSCommandKeyMask | NSShiftKeyMask);
    // The last index of the page's list is the back.
    EXPECT_EQ(page->indexOfGraphic(picture.get()), int(page->state().glist.size()) - 1);
    EXPECT_EQ(undoTitle(), "Undo Send To Back");
    // The cache must be redrawn before it is sampled again, or it would still show the old order.
    page->display();
    const QColor after = sample();
    EXPECT_NE(before, after) << before.name().toStdString() << " " << after.name().toStdString();
    EXPECT_EQ(after, QColor(Qt::black)) << after.name().toStdString();
}

} // namespace
