/*
 * Runs the Make Spline command on a page in a window and checks the graphics it leaves, their
 * order, the selection, the record and the drawn pixels. Each test adds graphics in front of one
 * plain shape that stays at the back, selects some of them, performs the command and, in most
 * cases, goes on to undo and redo. The shape at the back counts in every list size. Pixels come
 * from the page's cached image, so the page has to be cached again before a change shows there.
 */
#include "PageWindowFixture.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/undo/Change.h"
#include "effects/shapes/Arc.h"
#include "effects/text/GXGraphic.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/MCurve.h"
#include "platform/appkit/Color.h"
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/text/Font.h"

namespace {

class MakeSplineTest : public PageWindowFixture {
protected:
    void SetUp() override
    {
        PageWindowFixture::SetUp();
        page = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 600, 800));
        showPage(page, NSMakeSize(600, 800));
        // Inserted before anything else; later graphics go in front of it, so it stays last in the
        // list.
        behind = TestShape::at(500, 700, 20, 20);
        page->insertGraphic(behind.get());
    }

    template <class T>
    Ref<T> add(Ref<T> graphic, NSRect box)
    {
        graphic->setBounds(box);
        // Comes after the bounds are set, so the graphic is made ready with its final box before
        // it joins the page.
        graphic->getReadyToDisplay();
        page->insertGraphic(graphic.get());
        return graphic;
    }
    Ref<GXGraphic> addText(const QString& string, NSRect box)
    {
        Ref<GXGraphic> text = Graphic::make<GXGraphic>();
        text->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 144));
        text->setStringValue(string);
        return add(text, box);
    }
    void selectOnly(const QList<Graphic*>& graphics)
    {
        page->deselectAll(page.get());
        for (Graphic* g : graphics)
            g->select();
        // The loop marks only the graphics themselves; this brings the page's selection list into
        // line with the marks.
        page->getSelection();
    }
    void makeSpline()
    {
        Ref<MenuItem> item = makeRef<MenuItem>(QStringLiteral("Make Spline"), QStringLiteral("makeSpline"));
        // The item is only checked for being enabled; the command itself is performed without a
        // sender. A failed ASSERT leaves this helper alone, and the calling test runs on.
        ASSERT_TRUE(page->validateMenuItem(item.get()));
        ASSERT_TRUE(page->tryToPerform(QStringLiteral("makeSpline"), nullptr));
    }
    QList<Graphic*> order() const
    {
        // The pointers hold no references. They serve to check that undo and redo bring back the
        // very same objects.
        QList<Graphic*> list;
        for (const Ref<Graphic>& g : page->glist())
            list.append(g.get());
        return list;
    }
    int countOf(const char* className) const
    {
        int n = 0;
        // The exact class name is compared, so an instance of a subclass is not counted. A match
        // adds 1.
        for (const Ref<Graphic>& g : page->glist())
            n += g->isa()->name() == QLatin1String(className);
        return n;
    }
    // The cached page's pixel at a page point (the cache's rows run down from the top).
    QRgb pixelAt(NSPoint point)
    {
        const QImage& image = page->cacheImage();
        // In an image 800 rows high, a point at y 400 is read from row 399, and y 0 from the last
        // row, 799. Fractions are cut off.
        return image.pixel(int(point.x), image.height() - 1 - int(point.y));
    }

    Ref<GraphicViewVorlanDesign> page;
    Ref<TestShape> behind;
};

// A curve or a line becomes a path through its stroke as drawn: its ends, its bend and its flip stay as
// they were, so the page looks as it did.
TEST_F(MakeSplineTest, ACurveOrALineBecomesAPathThatDrawsAsItDid)
{
    auto stroked = [](Ref<MLine> shape, NSPoint start, NSPoint end) {
        shape->changeUseOutline(true);
        shape->changeBorderColor(Color::black());
        const float width = 3;
        shape->setLineWidth(&width);
        shape->setEnds(start, end);
        return shape;
    };
    auto withArrows = [](Ref<MLine> shape) {
        shape->setLineArrow(3);
        return shape;
    };
    Ref<MCurve> bent = Graphic::make<MCurve>();
    // The bend is set while the shape is still held as an MCurve, because the helper below takes
    // and returns it as an MLine.
    bent->setUp(true);
    Ref<MLine> flippedCurve = stroked(bent, {120, 500}, {320, 650});
    flippedCurve->flipV();
    const struct {
        const char* what;
        Ref<MLine> shape;
    } cases[] = {
        {"a curve bent up, flipped", flippedCurve},
        {"a line drawn down to the left", stroked(Graphic::make<MLine>(), {400, 300}, {150, 120})},
        {"a line with arrow heads at both ends", withArrows(stroked(Graphic::make<MLine>(), {100, 200}, {350, 320}))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        page->insertGraphic(c.shape.get());
        // Nothing may be selected while the page is cached, before and after alike, or the knobs
        // would count as changed pixels.
        page->deselectAll(page.get());
        page->cache(page->bounds());
        // A copy of its own, so that caching the page again cannot alter the picture to compare
        // with.
        const QImage before = page->cacheImage().copy();
        selectOnly({c.shape.get()});
        makeSpline();
        ASSERT_TRUE(dynamic_cast<MBezier*>(page->glist().first().get()));
        page->deselectAll(page.get());
        page->cache(page->bounds());
        const QImage after = page->cacheImage();
        int inked = 0, changed = 0;
        for (int y = 0; y < before.height(); ++y)
            for (int x = 0; x < before.width(); ++x) {
                inked += qGray(before.pixel(x, y)) < 128;
                changed += before.pixel(x, y) != after.pixel(x, y);
            }
        // Guards against an empty picture, in which nothing could change and the next check would
        // mean little.
        ASSERT_GT(inked, 300);
        // Fewer than a twentieth of the dark pixels may differ, which leaves room for slight
        // differences at the edges: with 1000 inked pixels, up to 49 may change.
        EXPECT_LT(changed, inked / 20) << changed << " of " << inked << " pixels changed";
        // Takes the new path away, so the next case starts with only the shape at the back.
        page->removeGraphic(page->glist().first().get());
    }
}

// A text effect and an oval go in one step: the text becomes its outline paths, the oval a Bezier path,
// all in front and selected; undo gives both back where they stood, redo the same paths again.
TEST_F(MakeSplineTest, ATextEffectAndAnOvalBecomePathsInOneStep)
{
    Ref<MCircle> oval = add(Graphic::make<MCircle>(), NSMakeRect(300, 100, 120, 80));
    // Added after the oval and so in front of it; the order before the command is text, oval,
    // shape behind.
    Ref<GXGraphic> text = addText(QStringLiteral("o"), NSMakeRect(50, 300, 200, 200));
    const QList<Graphic*> before = order();
    selectOnly({text.get(), oval.get()});
    makeSpline();
    EXPECT_EQ(countOf("GXGraphic") + countOf("MCircle"), 0);
    ASSERT_EQ(page->glist().size(), 4) << "the o and its counter, the oval's path, the shape behind";
    // The paths keep the order of their sources: the two from the text come first, then the
    // oval's.
    EXPECT_EQ(page->glist()[2]->isa()->name(), QStringLiteral("MBezier"));
    EXPECT_EQ(page->glist()[3].get(), behind.get());
    EXPECT_EQ(page->slist().size(), 3) << "what was made is selected";
    const QList<Graphic*> after = order();
    EXPECT_EQ(manager->lastChange()->changeName(), QStringLiteral("Make Spline"));

    manager->undoChange();
    EXPECT_EQ(order(), before) << "one step takes back the text and the oval";
    EXPECT_EQ(page->slist().size(), 2);
    EXPECT_FALSE(manager->canUndo());
    manager->redoChange();
    // The pointers must match, so redo puts back the paths made the first time and does not
    // convert again.
    EXPECT_EQ(order(), after);
    EXPECT_EQ(page->slist().size(), 3);
}

// The counter of an "o" is white and filled when needed, so that it shows as a hole once the letter is
// filled.
TEST_F(MakeSplineTest, AnOShowsItsCounterWhite)
{
    Ref<GXGraphic> text = addText(QStringLiteral("o"), NSMakeRect(50, 300, 200, 200));
    selectOnly({text.get()});
    makeSpline();
    ASSERT_EQ(page->glist().size(), 3);
    // The counter lies in front of the letter; behind it, the letter's fill would cover the hole.
    Graphic* counter = page->glist()[0].get();
    Graphic* letter = page->glist()[1].get();
    EXPECT_TRUE(counter->color()->isEqual(Color::white().get()));
    EXPECT_FALSE(counter->useFill());
    EXPECT_FALSE(letter->color()->isEqual(Color::white().get()));
    // Only the letter's fill is turned on. The counter is not touched, yet its middle must come
    // out white.
    letter->changeUseFill(true);
    letter->getReadyToDisplay();
    page->deselectAll(page.get());
    page->cache(page->bounds());
    const NSRect hole = counter->bounds(), outer = letter->bounds();
    EXPECT_EQ(pixelAt(NSMakePoint(NSMidX(hole), NSMidY(hole))), qRgb(255, 255, 255)) << "the counter";
    // Halfway between the left edges of the letter and the hole, at the height of the hole's
    // middle: with edges at 60 and 90, the pixel is read at x 75, inside the stroke of the letter.
    const NSPoint ring = NSMakePoint((NSMinX(outer) + NSMinX(hole)) / 2, NSMidY(hole));
    EXPECT_LT(qGray(pixelAt(ring)), 128) << "the letter around it";
}

// An arc does not convert: it stays where it was and out of the record, while the rectangle beside it
// becomes one Bezier path; undo and redo, again and again, leave exactly the arc and that path.
TEST_F(MakeSplineTest, AnArcStaysPutThroughUndoAndRedo)
{
    Ref<Arc> stays = Graphic::make<Arc>();
    stays->setStartAngle(0, 90, 25, NSMakeRect(100, 100, 50, 50));
    page->insertGraphic(stays.get());
    // The box is in front of the arc, and its path must take that same place.
    Ref<MRectangle> box = add(Graphic::make<MRectangle>(), NSMakeRect(200, 100, 50, 50));
    const QList<Graphic*> before = order();
    selectOnly({box.get(), stays.get()});
    makeSpline();
    ASSERT_EQ(page->glist().size(), 3);
    Graphic* path = page->glist()[0].get();
    EXPECT_TRUE(path->isKindOf<MBezier>());
    EXPECT_EQ(order(), (QList<Graphic*>{path, stays.get(), behind.get()}));
    // The second cycle starts from what the first one left, so an arc lost or put in twice along
    // the way would show.
    for (int cycle = 0; cycle < 2; ++cycle) {
        manager->undoChange();
        EXPECT_EQ(order(), before) << cycle;
        manager->redoChange();
        EXPECT_EQ(order(), (QList<Graphic*>{path, stays.get(), behind.get()})) << cycle;
        // The arc was selected for the command too, but after the redo only the path is.
        EXPECT_EQ(page->slist(), GraphicView::GraphicList{Ref<Graphic>(path)}) << cycle;
    }
}

// With nothing that converts, nothing is recorded, and the next edit is recorded as ever.
TEST_F(MakeSplineTest, NothingConvertedRecordsNothing)
{
    Ref<Graphic> stays = add(Graphic::make<MetaGraphic>(), NSMakeRect(100, 100, 50, 50));
    // A single space has no outline to make a path from.
    Ref<GXGraphic> blank = addText(QStringLiteral(" "), NSMakeRect(300, 300, 100, 100));
    const QList<Graphic*> before = order();
    selectOnly({stays.get(), blank.get()});
    makeSpline();
    EXPECT_EQ(order(), before) << "a text of no outline stays too";
    EXPECT_FALSE(manager->canUndo());

    Ref<MCircle> oval = add(Graphic::make<MCircle>(), NSMakeRect(300, 100, 120, 80));
    // One graphic that converts and one that does not: the command is recorded now, but for the
    // oval alone.
    selectOnly({oval.get(), blank.get()});
    makeSpline();
    ASSERT_TRUE(manager->canUndo());
    EXPECT_EQ(countOf("MBezier"), 1);
    EXPECT_EQ(countOf("GXGraphic"), 1) << "the blank text is not removed";
    manager->undoChange();
    EXPECT_EQ(countOf("MCircle"), 1);
    // Had the record counted the blank text as removed, undo would insert it a second time and the
    // count would be 2.
    EXPECT_EQ(countOf("GXGraphic"), 1) << "nor put in again";
}

}
