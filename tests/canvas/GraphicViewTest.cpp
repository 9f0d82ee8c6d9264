/*
 * Checks the page view itself: bounding boxes, order and selection, redrawing, placing of
 * graphics, rendering into images, and the PostScript around a page. Most tests put shapes on the
 * fixture's recording view and read its list of redrawn rectangles, its selection or the manager's
 * count of changes. Some replace shared state, such as a default, the presenter or the pattern
 * registry, and set it back at the end so that later tests are not affected.
 */
#include "CanvasTestSupport.h"
#include "graphics/VDDefaults.h"
#include "canvas/PatternServices.h"
#include "graphics/drawAll.h"
#include "platform/appkit/presenters/ScriptedPresenter.h"
#include "platform/dps/PostScriptWriter.h"
#include <QImage>

namespace {

class GraphicViewTest : public PageFixture {
protected:
    QList<Ref<TestShape>> three()
    {
        QList<Ref<TestShape>> shapes{TestShape::at(0, 0), TestShape::at(20, 0), TestShape::at(40, 0)};
        return shapes;
    }
    static GraphicView::GraphicList list(const QList<Ref<TestShape>>& shapes)
    {
        GraphicView::GraphicList result;
        for (const Ref<TestShape>& s : shapes)
            result.append(s);
        return result;
    }
    // This order is separate from the page order: graphics can be selected back to front while the
    // page lists the front one first.
    QList<Graphic*> selectionOrder() const { return view->selectionPointers(); }
};

// A page that shows a background image, for the web export's choice of picture format.
class PageWithBackground : public RecordingGraphicView {
public:
    Graphic* backgroundImage() const override { return background.get(); }
    // Owned here, since backgroundImage() hands out a bare pointer.
    Ref<Graphic> background = TestShape::at(0, 0, 600, 800);
};

TEST_F(GraphicViewTest, BoundingBoxesAreWholeUnitsUnlessExtraPrecise)
{
    EXPECT_EQ(GraphicView::getBBoxOfArray({}), NSRect());
    Ref<TestShape> shape = TestShape::at(0.5f, 0.5f, 10, 10);
    // The shape covers 0.5 to 10.5 both ways; widened outwards to whole units that is 0 to 11.
    EXPECT_EQ(GraphicView::getBBoxOfArray({shape}, false), NSMakeRect(0, 0, 11, 11));
    VDWriteDefaultBoolValue(QStringLiteral("Extra_Precise"), true);
    EXPECT_EQ(GraphicView::getBBoxOfArray({shape}, false), NSMakeRect(0.5f, 0.5f, 10, 10));
    VDWriteDefaultBoolValue(QStringLiteral("Extra_Precise"), false);
    // With the second argument left out, the box of a single shape is its extended bounds.
    EXPECT_EQ(GraphicView::getBBoxOfArray({shape}), shape->extendedBounds());
}

// The flag decides which end of the list is added first. With true the first graphic goes in first
// and the last ends up in front; with false the list is taken from its end, so its first graphic
// ends up in front. Either way the selection follows the order of adding.
TEST_F(GraphicViewTest, AddedGraphicsEndUpInFrontSelectedInTheOrderTheyWereAdded)
{
    QList<Ref<TestShape>> abc = three();
    view->addGraphics(list(abc), true);
    EXPECT_EQ(pageOrder(), (QList<Graphic*>{abc[2].get(), abc[1].get(), abc[0].get()}));
    EXPECT_EQ(selectionOrder(), (QList<Graphic*>{abc[0].get(), abc[1].get(), abc[2].get()}));

    RecordingGraphicView other;
    other.addGraphics(list(abc), false);
    EXPECT_EQ(other.selectionPointers(), (QList<Graphic*>{abc[2].get(), abc[1].get(), abc[0].get()}));
    EXPECT_EQ(other.glist().first().get(), abc[0].get());
}

TEST_F(GraphicViewTest, SelectAllSkipsLockedGraphicsAndDoesNothingOnAnEmptyPage)
{
    view->selectAll(view.get());
    // Selecting all on an empty page must not leave the flag set, as there is nothing it could
    // stand for.
    EXPECT_FALSE(view->state().flags.selectAll);

    QList<Ref<TestShape>> abc = three();
    abc[1]->setLocked(true);
    addToPage(abc);
    view->selectAll(view.get());
    EXPECT_EQ(selectionOrder(), (QList<Graphic*>{abc[0].get(), abc[2].get()}));
    EXPECT_TRUE(view->state().flags.selectAll);
    view->deselectAll(view.get());
    EXPECT_FALSE(abc[0]->isSelected());
    EXPECT_TRUE(view->hasEmptySelection());
}

TEST_F(GraphicViewTest, InsertionAndRemovalRedrawWhereTheGraphicIs)
{
    Ref<TestShape> shape = TestShape::at(100, 100);
    view->insertGraphic(nullptr);
    view->insertGraphic(shape.get());
    // A negative inset enlarges: insertion redraws 10 units more on each side, while removal below
    // redraws just the extended bounds.
    EXPECT_EQ(view->cached.last(), NSInsetRect(shape->extendedBounds(), -10, -10));
    view->removeGraphic(TestShape::at(0, 0).get());
    // The one entry is from inserting the shape. Neither the null graphic nor the removal of a
    // shape that is not on the page caused a redraw.
    EXPECT_EQ(view->cached.size(), 1);
    view->removeGraphic(shape.get());
    EXPECT_EQ(view->cached.last(), shape->extendedBounds());
    EXPECT_TRUE(view->isEmpty());
}

TEST_F(GraphicViewTest, PerformingWithDrawingRedrawsTheBoxesBeforeAndAfter)
{
    Ref<TestShape> a = TestShape::at(0, 0), b = TestShape::at(50, 50);
    Ref<PlainShape> plain = Graphic::make<PlainShape>();
    plain->setBounds(NSMakeRect(300, 300, 5, 5));
    addToPage({a, b});
    view->insertGraphic(plain.get());
    plain->select();
    select({a, b});
    plain->select();
    view->getSelection();
    // Has to be read before the move, as the shapes keep no trace of their old place.
    const NSRect before = GraphicView::unroundedBBoxOfArray(view->selectedGraphics());

    view->cached.clear();
    // The last argument turns off the redraw, but the message still reaches the shapes.
    view->graphicsPerform(QStringLiteral("setCount:"), AttributeValue(3), false);
    EXPECT_TRUE(view->cached.isEmpty());
    EXPECT_EQ(a->count(), 3);

    const NSPoint by = NSMakePoint(200, 0);
    view->graphicsPerform(QStringLiteral("moveBy:"), AttributeValue(by));
    // One rectangle for the whole selection, not one for each graphic.
    ASSERT_EQ(view->cached.size(), 1);
    NSRect after = NSUnionRect(a->extendedBounds(), NSUnionRect(b->extendedBounds(), plain->extendedBounds()));
    EXPECT_EQ(view->cached.first(), NSUnionRect(before, after));
    EXPECT_EQ(plain->bounds().origin, NSMakePoint(500, 300));

    view->cached.clear();
    view->graphicsPerform(QStringLiteral("setCount:"), AttributeValue(4));
    // The box after the move is now the box before, so it is part of this redraw even though
    // nothing moves.
    EXPECT_EQ(view->cached.first(), NSUnionRect(after, NSUnionRect(a->extendedBounds(), b->extendedBounds())));
}

TEST_F(GraphicViewTest, APlacedGraphicIsPulledOntoThePageAsOneUndoableCreation)
{
    Ref<TestShape> shape = TestShape::at(-20, 100, 30, 30);
    shape->select();
    EXPECT_EQ(view->placeGraphic(shape.get()), shape.get());
    // It is the extended bounds that must start at the page's edge, not the plain bounds.
    EXPECT_EQ(shape->extendedBounds().origin.x, 0);
    EXPECT_EQ(view->selectedGraphic(), shape.get());
    // Insertion and pulling the shape in count as one step, so a single undo empties the page.
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    manager->undoChange();
    EXPECT_TRUE(view->isEmpty());
}

TEST_F(GraphicViewTest, AGraphicTooLargeForThePageIsScaledOrRefused)
{
    ScriptedPresenter presenter;
    Presenter::setCurrent(&presenter);
    // The answer is queued first because placeGraphic() asks its question before it returns.
    presenter.answerAlert(NSAlertDefaultReturn);
    Ref<TestShape> wide = TestShape::at(0, 0, 2000, 100);
    ASSERT_TRUE(view->placeGraphic(wide.get()));
    EXPECT_EQ(wide->bounds().size.width, 570);
    // The width shrinks by 570 / 2000 = 0.285, which makes the height 28.5; the fraction is
    // dropped.
    EXPECT_EQ(wide->bounds().size.height, 28);
    EXPECT_EQ(presenter.questions().back().title, QStringLiteral("Load Image"));

    presenter.answerAlert(NSAlertOtherReturn);
    Ref<TestShape> cancelled = TestShape::at(0, 0, 2000, 100);
    EXPECT_EQ(view->placeGraphic(cancelled.get()), nullptr);
    EXPECT_EQ(view->indexOfGraphic(cancelled.get()), -1);
    // Still the one change from the first graphic: a cancelled placement records nothing.
    EXPECT_EQ(manager->numberOfDoneChanges(), 1);
    // The presenter is a local object, so the shared pointer must let go of it before the test
    // ends.
    Presenter::setCurrent(nullptr);
}

TEST_F(GraphicViewTest, RenderingGrowsTheImageAndDrawsNoKnobs)
{
    Ref<TestShape> shape = TestShape::at(10, 10, 100, 50);
    // Selected on purpose, since knobs belong to selected graphics. The image must still be fully
    // transparent, and the shape must stay selected.
    shape->select();
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    view->cacheList({shape}, image, true);
    const NSRect area = GraphicView::getBBoxOfArray({shape});
    EXPECT_EQ(image.size(), QSize(int(area.size.width), int(area.size.height)));
    EXPECT_TRUE(shape->isSelected());
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(qAlpha(image.pixel(x, y)), 0) << x << "," << y;
}

TEST_F(GraphicViewTest, ANewPageSizeResizesTheCacheAndRedrawsThePage)
{
    const QSize before = view->cacheImage().size();
    // Setting the size the page already has must neither redraw nor touch the cache.
    view->setFrameSize(view->bounds().size);
    EXPECT_TRUE(view->cached.isEmpty());
    EXPECT_EQ(view->cacheImage().size(), before);

    view->setFrameSize(NSMakeSize(300, 200.5f));
    // Half a unit still needs a row of pixels, so 200.5 becomes 201.
    EXPECT_EQ(view->cacheImage().size(), QSize(300, 201));
    EXPECT_EQ(view->cached, QList<NSRect>{view->bounds()});
}

TEST_F(GraphicViewTest, OnlyAnEPSEndsWithAShowpage)
{
    for (bool eps : {true, false}) {
        PostScriptWriter writer;
        writer.setEncapsulated(eps);
        // While this object lives, drawing goes to the writer, which is how the trailer ends up in
        // its data.
        DrawContext::Focus focus(writer);
        view->beginTrailer();
        EXPECT_EQ(writer.data().contains("showpage"), eps) << eps;
    }
}

// A pattern registry of two patterns that notes which ones it was asked to define.
class RecordingPatterns : public PatternServices {
public:
    bool patternExists(const QString& name) const override { return name == "Bricks" || name == "Dots"; }
    void definePattern(const QString& name) override { defined.append(name); }
    QStringList defined;
};

TEST_F(GraphicViewTest, ThePrologueDefinesTheProcedureSetAndEachPatternInUseOnce)
{
    RecordingPatterns patterns;
    PatternServices::setShared(&patterns);
    QList<Ref<TestShape>> shapes = three();
    shapes.append(TestShape::at(0, 0));
    shapes[0]->setPattern(QStringLiteral("Dots"));
    shapes[1]->setPattern(QStringLiteral("Unknown"));
    shapes[2]->setPattern(QStringLiteral("Bricks"));
    // Repeats a name already in use, to show that it is defined only once.
    shapes[3]->setPattern(QStringLiteral("Dots"));
    addToPage(shapes);

    PostScriptWriter writer;
    DrawContext::Focus focus(writer);
    view->endPrologue();
    EXPECT_TRUE(writer.data().contains(PSInitText().left(200)));
    // "Unknown" is left out because the registry does not have it. Read from either end, the list
    // of shapes meets Dots before Bricks, so the result does not depend on the direction.
    EXPECT_EQ(patterns.defined, (QStringList{QStringLiteral("Dots"), QStringLiteral("Bricks")}));

    patterns.defined.clear();
    view->emitPatternIn(shapes[0].get());
    // Asked for one graphic, the view defines the pattern again, although the prologue has already
    // done so.
    EXPECT_EQ(patterns.defined, QStringList{QStringLiteral("Dots")});
    PatternServices::setShared(nullptr);
}

TEST_F(GraphicViewTest, TheWebPictureFormatFollowsTheSettingAndTheBackground)
{
    PageWithBackground withBackground;
    Ref<TestShape> shape = TestShape::at(0, 0);
    struct Case {
        bool useGifs;
        GraphicView* page;
        Graphic* graphic;
        bool gif;
    };
    // With the setting on, the answer is GIF. With it off, GIF is chosen only when there is both a
    // background and a graphic; the two middle cases each lack one of them.
    const Case cases[] = {
        {true, &withBackground, shape.get(), true},
        {false, view.get(), shape.get(), false},
        {false, &withBackground, nullptr, false},
        {false, &withBackground, shape.get(), true},
    };
    for (const Case& c : cases) {
        VDWriteDefaultBoolValue(QStringLiteral("useGifs"), c.useGifs);
        EXPECT_EQ(c.page->useGiffer(c.graphic), c.gif) << c.useGifs << " " << (c.page == view.get());
    }
    VDWriteDefaultBoolValue(QStringLiteral("useGifs"), false);
}

}
