/*
 * Checks what a page hands to other programs as PostScript, TIFF and PNG. Each test puts graphics
 * on a new page, gets the data from the general pasteboard, the page or its exporter, then reads
 * it back through QImageReader, Ghostscript or a search for the bounding box line. Sizes and dark
 * pixels are compared with boxes worked out from the graphics. The last test uses a shape that can
 * fail while drawing, to see that the page gets its zoom, list and frame back.
 */
#include "CanvasTestSupport.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "graphics/shapes/Rectangle.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/dps/GhostscriptRunner.h"
#include "platform/foundation/Exception.h"
#include <QBuffer>
#include <QImageReader>
#include <QRegularExpression>
#include "canvas/page/PageParts.h"

namespace {

// A shape that notes every zoom it is told of, and can fail while it draws.
class ZoomProbe : public Graphic {
public:
    bool draw() override
    {
        // The exception leaves in the middle of a rendering, so whatever the page changed for it
        // has to be put back while the stack unwinds.
        if (fails)
            Exception::raise(QStringLiteral("TestFailure"), QStringLiteral("the shape cannot be drawn"));
        return true;
    }
    // Each pair holds the old zoom first, the reverse of the parameter order, so {2, 1} reads as
    // "from 2 to 1".
    void zoomGraphicTo(const float* newZoom, const float* oldZoom) override { zooms.append({*oldZoom, *newZoom}); }
    bool fails = false;
    QList<QPair<float, float>> zooms;
};

class ExchangeTypesTest : public PageFixture {
protected:
    void SetUp() override
    {
        PageFixture::SetUp();
        canvasTestApplication();
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        page->setNextResponder(manager.get());
    }

    // Fill and border are both black, so either counts as ink below the grey threshold of 128. The
    // box goes onto the page, and the caller may still alter it through the returned reference.
    Ref<Graphic> blackBox(NSRect rect)
    {
        Ref<Rectangle> r = Graphic::make<Rectangle>();
        r->setBounds(rect);
        r->changeColor(Color::black());
        r->changeBorderColor(Color::black());
        r->setFill(2);
        page->insertGraphic(r.get());
        return r;
    }

    // QImageReader opens the buffer itself, so the data must be set before it reads. Data that
    // cannot be decoded give a null image of size 0 by 0, which then fails the size comparisons.
    static QImage decoded(const QByteArray& data, const char* format)
    {
        QBuffer buffer;
        buffer.setData(data);
        QImageReader reader(&buffer, format);
        return reader.read();
    }

    Ref<GraphicViewGravix> page;
};

// Rendered by Ghostscript on a larger page, the marks of the copied graphics lie inside the box the
// EPS declares, and fill it but for the one-point margin.
TEST_F(ExchangeTypesTest, LazyPostScriptKeepsItsMarksInsideItsBoundingBox)
{
    if (GhostscriptRunner::executable().isEmpty())
        GTEST_SKIP() << "Ghostscript is not installed";
    blackBox(NSMakeRect(40, 50, 60, 30));
    blackBox(NSMakeRect(120, 90, 20, 40));
    page->selectAll();
    page->copy();
    const QByteArray eps = Pasteboard::general()->dataForType(NSPostScriptPboardType);
    ASSERT_FALSE(eps.isEmpty()) << "the PostScript is made when asked";
    const QRegularExpressionMatch box = QRegularExpression(QStringLiteral("%%BoundingBox: (\\S+) (\\S+) (\\S+) (\\S+)")).match(QString::fromLatin1(eps));
    ASSERT_TRUE(box.hasMatch());
    // With the lower left corner at 0,0, as checked next, the upper right corner is also the width
    // and height of the box.
    const int x1 = box.captured(3).toInt(), y1 = box.captured(4).toInt();
    EXPECT_EQ(box.captured(1).toInt(), 0);
    EXPECT_EQ(box.captured(2).toInt(), 0);

    // The free border makes marks outside the box visible; on a page of the box's own size they
    // would be cut off unnoticed. The "20 20 translate" below has to match this number.
    const int margin = 20;
    GhostscriptRunner::Options options;
    options.device = QStringLiteral("pnggray");
    options.pageSize = QSize(x1 + 2 * margin, y1 + 2 * margin);
    const GhostscriptRunner::Result result = GhostscriptRunner(options).run("20 20 translate\n" + eps);
    ASSERT_TRUE(result.succeeded()) << result.error.toStdString() << result.standardError.toStdString();
    ASSERT_EQ(result.pages.size(), 1);
    const QImage image = result.pages.first().convertToFormat(QImage::Format_Grayscale8);
    // Starts out null and grows to the smallest rectangle around all pixels darker than mid grey.
    QRect inked;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                inked |= QRect(x, y, 1, 1);
    ASSERT_FALSE(inked.isEmpty());
    // PostScript counts y upwards and the image downwards, but the margin is the same above and
    // below, so the box needs no flipping.
    const QRect declared(margin, margin, x1, y1);
    EXPECT_TRUE(declared.contains(inked)) << "marks at " << inked.x() << "," << inked.y() << " " << inked.width() << "x" << inked.height();
    // The 3 allows for the margin of one on both sides and one pixel more.
    EXPECT_GE(inked.width(), x1 - 3);
    EXPECT_GE(inked.height(), y1 - 3);
}

TEST_F(ExchangeTypesTest, TiffAndPngOfACopiedListHaveTheListsSizeAndInkWhereItsGraphicsAre)
{
    Ref<Graphic> a = blackBox(NSMakeRect(10, 10, 20, 10));
    Ref<Graphic> b = blackBox(NSMakeRect(50, 40, 30, 20));
    const NSRect box = GraphicView::getBestBBoxOfArray({a, b});
    page->selectAll();
    page->copy();
    // A part of a unit still needs a whole pixel, hence the rounding up.
    const QSize expected(int(std::ceil(box.size.width)), int(std::ceil(box.size.height)));
    const QImage tiff = decoded(Pasteboard::general()->dataForType(NSTIFFPboardType), "tiff");
    const QImage png = decoded(Pasteboard::general()->dataForType(PNGPboardType), "png");
    EXPECT_EQ(tiff.size(), expected);
    EXPECT_EQ(png.size(), expected);
    ASSERT_FALSE(png.isNull());
    // y grows downwards in the image: the lower-left box is at the bottom left.
    EXPECT_LT(qGray(png.pixel(5, png.height() - 5)), 128);
    // The graphics span x from 10 to 80. Counted from the right edge, 35 pixels back is about x
    // 45, in the gap between the first box, ending at 30, and the second, starting at 50.
    EXPECT_GT(qGray(png.pixel(png.width() - 35, png.height() - 5)), 128) << "between the boxes stays white";
}

// Two rectangles outlined 8 points wide, loose, grouped and grouped within a group: the EPS box and
// the TIFF take in the outlines alike, while each group keeps the rectangles' own box.
TEST_F(ExchangeTypesTest, GroupsAtAnyDepthKeepTheirComponentsOutlinesInEPSAndTIFF)
{
    const QRegularExpression boxLine(QStringLiteral("%%BoundingBox: [^\\n]*"));
    QStringList boxes;
    QList<QSize> sizes;
    for (int depth : {0, 1, 2}) {
        SCOPED_TRACE(depth);
        // A new page for each depth keeps the graphics of the previous pass out of the boxes.
        page = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, 600, 800));
        page->setNextResponder(manager.get());
        for (NSRect rect : {NSMakeRect(10, 10, 60, 30), NSMakeRect(80, 20, 50, 30)}) {
            Ref<Graphic> outlined = blackBox(rect);
            outlined->setFill(0);
            const float width = 8;
            outlined->setLineWidth(&width);
        }
        // Each pass groups all that is on the page, so the second one wraps the group made by the
        // first.
        for (int level = 0; level < depth; ++level) {
            page->selectAll();
            page->group();
            // The union of the two rectangles: x from 10 to 130 and y from 10 to 50, with nothing
            // added for the outlines.
            EXPECT_EQ(page->glist().first()->bounds(), NSMakeRect(10, 10, 120, 40));
        }
        const QString eps = QString::fromLatin1(page->dataForPSUsingList(page->glist()));
        boxes.append(boxLine.match(eps).captured());
        sizes.append(decoded(page->dataForTIFFUsingList(page->glist()), "tiff").size());
    }
    // Half of the 8 point outline, 4 points, lies outside on each side: 120 + 8 by 40 + 8.
    EXPECT_EQ(sizes[0], QSize(128, 48));
    EXPECT_EQ(boxes[1], boxes[0]);
    EXPECT_EQ(boxes[2], boxes[0]);
    EXPECT_EQ(sizes[1], sizes[0]);
    EXPECT_EQ(sizes[2], sizes[0]);
}

TEST_F(ExchangeTypesTest, ImagesOfHugeGraphicsAreCappedInPixels)
{
    Ref<Graphic> huge = blackBox(NSMakeRect(0, 0, 40000, 20000));
    const QImage image = decoded(page->parts().exporter.dataForPNGUsingList({huge}), "png");
    ASSERT_FALSE(image.isNull());
    // At one pixel a point this would be 800 million pixels. The product is taken in double so
    // that it cannot overflow an int.
    EXPECT_LE(double(image.width()) * image.height(), PageExport::MaxExportPixels);
    EXPECT_NEAR(double(image.width()) / image.height(), 2.0, 0.01);
}

TEST_F(ExchangeTypesTest, RenderingAtZoomOneRestoresThePageAlsoWhenDrawingFails)
{
    Ref<ZoomProbe> probe = Graphic::make<ZoomProbe>();
    probe->setBounds(NSMakeRect(10, 10, 50, 50));
    page->insertGraphic(probe.get());
    page->setZoomForPrinting(2);
    // Drops whatever the zoom setting itself reported, leaving just the changes made by the
    // rendering.
    probe->zooms.clear();

    EXPECT_FALSE(page->dataForPS().isEmpty());
    EXPECT_EQ(probe->zooms, (QList<QPair<float, float>>{{2.f, 1.f}, {1.f, 2.f}})) << "drawn at zoom 1, then back";
    EXPECT_FLOAT_EQ(page->zoom(), 2);

    probe->fails = true;
    // Taken before the failure, to show that the page still holds the same graphics in the same
    // order afterwards.
    const GraphicView::GraphicList before = page->glist();
    EXPECT_THROW(page->dataForTIFFUsingList({probe}), Exception);
    EXPECT_FLOAT_EQ(page->zoom(), 2);
    EXPECT_FALSE(probe->isSavingTiff());
    EXPECT_EQ(page->glist(), before);
    // The frame carries the zoom: 600 by 800 at zoom 2.
    EXPECT_EQ(page->frame().size, NSMakeSize(1200, 1600));
}

}
