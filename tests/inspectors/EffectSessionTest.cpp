/*
 * Runs one editing session over a single rectangle and compares whole page images around each
 * edit. Steps are a list of undo names and actions, run forwards with an image kept before each,
 * then undone backwards against those images. The steps depend on one another and must keep their
 * order, because the fill inspector exists for them only after the "Use Fill" step.
 */
#include "EffectInspectorFixture.h"
#include "effects/shapes/MRectangle.h"
#include "inspectors/effects/FillOffsetView.h"
#include "platform/dps/RasterDrawContext.h"

namespace {

// A session on the page: effects turned on with the panel's switches and changed in the fill inspector;
// each edit changes what the page shows, and undoing it brings back the image before it, pixel for pixel.
TEST_F(EffectInspectorTest, EachEditChangesThePageAndItsUndoRestoresTheImageBefore)
{
    Ref<MRectangle> shape = Graphic::make<MRectangle>();
    shape->setDrawRect(NSMakeRect(60, 60, 160, 120));
    shape->getReadyToDisplay();
    shape->changeFillStartColor(rgb(1, 0, 0));
    shape->changeFillEndColor(rgb(0, 0, 1));
    shape->changeMultipleStartColor(rgb(0, 1, 0));
    page->insertIntoGlist(shape.get(), 0);
    select({shape.get()});
    reload();
    // The page's graphics as the window draws them, through each graphic's cache.
    auto image = [&] {
        // A new white image is drawn for each call, so nothing from an earlier drawing can remain
        // in it.
        QImage drawn(400, 300, QImage::Format_RGB32);
        drawn.fill(Qt::white);
        RasterDrawContext context(drawn, RasterDrawContext::imageBaseMatrix(drawn, 1));
        DrawContext::Focus focus(context);
        for (const Ref<Graphic>& graphic : page->glist()) graphic->draw(NSRect{});
        return drawn;
    };
    // The closures capture this pointer by reference; the "Use Fill" step sets it and the steps
    // after it use it.
    FillInspector* fill = nullptr;
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"Use Multiple", [&] { turn(Multiple, true); }},
        {"Use Fill",
         [&] {
             turn(Fill, true);
             fill = dynamic_cast<FillInspector*>(controller->inspectorInBayOne());
             ASSERT_TRUE(fill);
         }},
        {"Fill Direction", [&] { click(fill->vertHorzRadMatrix(), FillInspector::Wedges); }},
        {"Fill Direction", [&] { click(fill->vertHorzRadMatrix(), FillInspector::Circles); }},
        {"Fill Highlight",
         [&] {
             // This step follows the choice of Circles because pressPad needs the pad to be in a
             // window. The press starts in the middle and ends at 80% of the width and 90% of the
             // height.
             FillOffsetView* pad = fill->fillOffsetView();
             const NSSize size = pad->bounds().size;
             pressPad(pad, NSMakePoint(size.width / 2, size.height / 2), {NSMakePoint(size.width * 0.8f, size.height * 0.9f)},
                      NSMakePoint(size.width * 0.8f, size.height * 0.9f));
         }},
    };
    std::vector<QImage> before;
    for (const auto& [name, step] : steps) {
        SCOPED_TRACE(name);
        before.push_back(image());
        const int changes = document->numberOfDoneChanges();
        step();
        EXPECT_EQ(document->numberOfDoneChanges(), changes + 1);
        EXPECT_EQ(document->lastChange()->changeName(), name);
        EXPECT_FALSE(image() == before.back()) << "the page shows the edit";
    }
    // Testing i before lowering it lets an unsigned index run from 4 down to 0 and stop. Image i
    // was taken just before step i, so it is what undoing that step must give.
    for (size_t i = steps.size(); i-- > 0;) {
        SCOPED_TRACE(steps[i].first);
        document->undoChange();
        EXPECT_TRUE(image() == before[i]) << "undo brings back the image before the edit";
    }
}

}
