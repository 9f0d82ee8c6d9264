/*
 * Checks how an EPS file is taken apart into a bounding box and a program, and how a cache turns
 * such files into images by running Ghostscript. The cache is asked for a picture by its bytes and
 * a scale; it answers from memory, runs Ghostscript, or reports an error, and its count of
 * renderings shows which happened. With background rendering on, a new picture is answered as
 * pending and its result arrives through the Qt event loop. The last test draws a failing picture
 * into a page. Tests that use the cache are skipped where Ghostscript is not installed.
 */
#include "platform/dps/EPSDocument.h"
#include "platform/dps/EPSImageCache.h"
#include "platform/dps/RasterDrawContext.h"
#include "tests/support/GuiApp.h"
#include <QCoreApplication>
#include <atomic>
#include <thread>
#include <gtest/gtest.h>

namespace {

// A 50 x 30 point EPS whose box starts at (100, 200), with a 10 point black square in its
// lower left corner and nothing else.
const QByteArray square = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 200 150 230\n%%EndComments\n"
                          "0 setgray 100 200 10 10 rectfill\n%%EOF\n";

// Puts a binary header in front of the program and other bytes after it, so a parser has to use
// the offset and length to cut the program out. The header is 4 + 4 + 4 + 18 = 30 bytes long,
// which is the offset written first. Numbers go in low byte first: 30 becomes 1e 00 00 00.
QByteArray withPreviewHeader(const QByteArray& postScript)
{
    QByteArray header("\xc5\xd0\xd3\xc6", 4);
    auto put = [&](quint32 v) {
        for (int i = 0; i < 4; ++i)
            header.append(char((v >> (8 * i)) & 0xff));
    };
    put(30);
    put(quint32(postScript.size()));
    header.append(QByteArray(18, '\0'));
    return header + postScript + "TIFF preview bytes";
}

TEST(EPSDocumentTest, BoundingBoxAndProgramAreFound)
{
    struct Case {
        const char* what;
        QByteArray bytes;
        QRectF box;
    };
    // The comment gives two corners, the rectangle a corner and a size: -10 -20 30 40 becomes a
    // box at (-10, -20) that is 40 wide and 60 high. The high-resolution box wins over the
    // whole-number one, and lines may end in a carriage return alone.
    const Case cases[] = {
        {"the header's box", square, QRectF(100, 200, 50, 30)},
        {"the high-resolution box", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 11 11\n%%HiResBoundingBox: 0.5 0.25 10.5 10.75\n",
         QRectF(0.5, 0.25, 10, 10.5)},
        {"a box at the end", "%!PS-Adobe-3.0 EPSF-3.0\r%%BoundingBox: (atend)\r%%EndComments\r%%Trailer\r%%BoundingBox: -10 -20 30 40\r",
         QRectF(-10, -20, 40, 60)},
        {"a binary preview header", withPreviewHeader(square), QRectF(100, 200, 50, 30)},
    };
    for (const Case& test : cases) {
        QString error;
        std::optional<EPSDocument> document = EPSDocument::parse(test.bytes, &error);
        ASSERT_TRUE(document) << test.what << ": " << error.toStdString();
        EXPECT_EQ(document->boundingBox, test.box) << test.what;
        EXPECT_TRUE(document->program.startsWith("%!PS")) << test.what;
        EXPECT_FALSE(document->program.contains("TIFF")) << test.what;
    }
}

TEST(EPSDocumentTest, FilesWithoutAUsableBoxAreRefused)
{
    QByteArray pointingOutside = withPreviewHeader(square);
    // Byte 8 is the low byte of the program's length. It turns 108 into 255, and 30 + 255 runs
    // past the end of a file of 156 bytes.
    pointingOutside[8] = '\xff';
    // Beside the bad length, these cover no box, a box without width, a coordinate that is not a
    // number, a promised box that never comes, a file that is not PostScript, and a header cut off
    // after five bytes.
    const QByteArray cases[] = {
        "%!PS-Adobe-3.0 EPSF-3.0\n0 0 10 10 rectfill\n",
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 10 10 10 50\n",
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 nan 50\n",
        "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: (atend)\n",
        "GIF89a %%BoundingBox: 0 0 10 10\n",
        pointingOutside,
        QByteArray("\xc5\xd0\xd3\xc6\x0c", 5),
    };
    for (const QByteArray& bytes : cases) {
        QString error;
        EXPECT_FALSE(EPSDocument::parse(bytes, &error)) << bytes.toStdString();
        EXPECT_FALSE(error.isEmpty()) << bytes.toStdString();
    }
}

class EPSImageCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (GhostscriptRunner::executable().isEmpty())
            GTEST_SKIP() << "Ghostscript is not installed";
    }
};

// Four requests at two scales may cost only two runs. Image rows count from the top, so 5 points
// above the bottom at scale 1 is row 30 - 1 - 5 = 24, inside the black square; places the picture
// does not paint stay transparent.
TEST_F(EPSImageCacheTest, EachScaleIsRenderedOnce)
{
    EPSImageCache cache;
    for (double scale : {1.0, 2.0, 1.0, 2.0}) {
        EPSImageCache::Rendering rendering = cache.image(square, scale);
        ASSERT_FALSE(rendering.image.isNull()) << rendering.error.toStdString();
        const QImage& image = rendering.image;
        EXPECT_EQ(image.size(), QSize(int(50 * scale), int(30 * scale)));
        EXPECT_EQ(image.pixel(int(5 * scale), image.height() - 1 - int(5 * scale)), qRgba(0, 0, 0, 255)) << scale;
        EXPECT_EQ(qAlpha(image.pixel(int(20 * scale), image.height() - 1 - int(5 * scale))), 0) << scale;
        EXPECT_EQ(qAlpha(image.pixel(int(5 * scale), 0)), 0) << scale;
    }
    EXPECT_EQ(cache.renderings(), 2);
    // The same program behind a preview header counts as another picture, because the file's bytes
    // differ, so it costs a third run.
    EXPECT_EQ(cache.image(withPreviewHeader(square), 1).image.size(), QSize(50, 30));
    EXPECT_EQ(cache.renderings(), 3);
}

TEST_F(EPSImageCacheTest, TheLeastRecentlyUsedImageMakesRoomWithinTheBudget)
{
    // Four bytes a pixel and the source text make 6000 + 108 = 6108 bytes. The budget of 12316
    // holds two such pictures with a little slack for the longer source texts, but not three.
    const qint64 oneImage = 4 * 50 * 30 + square.size();
    EPSImageCache cache(2 * oneImage + 100);
    QByteArray other = square + "% another file\n";
    cache.image(square, 1);
    cache.image(other, 1);
    cache.image(square, 1);             // the other is now the least recently used
    cache.image(square + "%\n", 1);     // and makes room
    EXPECT_LE(cache.bytes(), 2 * oneImage + 100);
    // The second request for the first picture was a hit; had it not counted as a use, that
    // picture would have been dropped and the next request would need a fourth run.
    EXPECT_EQ(cache.renderings(), 3);
    cache.image(square, 1);
    EXPECT_EQ(cache.renderings(), 3);
    cache.image(other, 1);
    EXPECT_EQ(cache.renderings(), 4);
    cache.clear();
    EXPECT_EQ(cache.bytes(), 0);
}

// What a picture leaves on the operand and dictionary stacks is taken off before the restore, which a
// string or dictionary made inside it would otherwise make fail.
TEST_F(EPSImageCacheTest, WhatAPictureLeavesOnTheStacksIsTakenOffExactly)
{
    // The cases leave strings, numbers and dictionaries on the operand stack, an open dictionary
    // on the dictionary stack, or an operand stack emptied altogether. The last one leaves
    // nothing, for comparison.
    const QByteArray leftovers[] = {"(a string)", "1 2 3", "(s) 10 dict", "5 dict begin", "clear", ""};
    for (const QByteArray& left : leftovers) {
        const QByteArray eps = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 100 200 150 230\n%%EndComments\n"
                               "0 setgray 100 200 10 10 rectfill " + left + "\n%%EOF\n";
        EPSImageCache cache;
        EPSImageCache::Rendering rendering = cache.image(eps, 1);
        ASSERT_FALSE(rendering.image.isNull()) << left.toStdString() << ": " << rendering.error.toStdString();
        EXPECT_EQ(rendering.image.pixel(5, 25), qRgba(0, 0, 0, 255)) << left.toStdString();
    }
}

// Each picture is requested twice, and a failure must be remembered as a success is: one run at
// most. Cases that can be judged beforehand start none, such as a 20 point box at scale 1000,
// which would be 20000 pixels a side.
TEST_F(EPSImageCacheTest, FilesThatCannotBeRenderedAreReportedOnce)
{
    const QByteArray box = "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 20 20\n";
    struct Case {
        const char* what;
        QByteArray eps;
        double scale;
        bool runs; // whether Ghostscript is started for it
    };
    const Case cases[] = {
        {"no bounding box", "%!PS-Adobe-3.0 EPSF-3.0\n0 0 10 10 rectfill\n", 1, false},
        {"a PostScript error", box + "1 0 div\n", 1, true},
        {"a second page", box + "systemdict /showpage get exec\n", 1, true},
        {"too large at the scale", box, 1000, false},
        {"no scale", box, 0, false},
    };
    for (const Case& test : cases) {
        EPSImageCache cache;
        for (int repeat = 0; repeat < 2; ++repeat) {
            EPSImageCache::Rendering rendering = cache.image(test.eps, test.scale);
            EXPECT_TRUE(rendering.image.isNull()) << test.what;
            EXPECT_FALSE(rendering.error.isEmpty()) << test.what;
        }
        EXPECT_EQ(cache.renderings(), test.runs ? 1 : 0) << test.what;
    }
}

// Off the calling thread a picture answers pending at once, and the raster is kept and announced
// when it arrives; pictures that loop forever share one time budget and are then remembered as failed.
TEST_F(EPSImageCacheTest, BackgroundRenderingAnswersPendingUntilTheRasterArrives)
{
    guiApp();
    EPSImageCache cache;
    int arrivals = 0;
    cache.renderInBackground([&] { ++arrivals; });
    EPSImageCache::Rendering first = cache.image(square, 1);
    EXPECT_TRUE(first.pending);
    EXPECT_TRUE(first.image.isNull());
    EXPECT_TRUE(cache.image(square, 1).pending) << "asked again, it is not started twice";

    QList<QByteArray> loops;
    {
        // The budget object is gone before the runs have finished; the pictures requested while it
        // existed still share its limit.
        EPSImageCache::TimeBudget budget(cache, 1000);
        for (int i = 0; i < 3; ++i) {
            // The number in the trailing comment makes the three programs differ, so the cache
            // cannot take them for one picture.
            loops.append("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{} loop % " + QByteArray::number(i) + "\n");
            EXPECT_TRUE(cache.image(loops.last(), 1).pending);
        }
    }
    // Results are delivered by the event loop, so the test has to keep processing events; waiting
    // without it would never end.
    while (cache.hasPending())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    // One raster and three failures: a picture that fails is announced too.
    EXPECT_EQ(arrivals, 4);
    EPSImageCache::Rendering arrived = cache.image(square, 1);
    EXPECT_FALSE(arrived.pending);
    EXPECT_EQ(arrived.image.size(), QSize(50, 30));
    for (const QByteArray& loop : loops) {
        EPSImageCache::Rendering failed = cache.image(loop, 1);
        EXPECT_FALSE(failed.pending);
        EXPECT_TRUE(failed.image.isNull());
        EXPECT_FALSE(failed.error.isEmpty());
    }
    EXPECT_EQ(arrivals, 4) << "a remembered failure is not run again";
}

// Stopping, as the program does when it quits, ends the runs under way however long they were given
// and joins their threads at once; a run still waiting never starts, and nothing arrives afterwards.
TEST_F(EPSImageCacheTest, StoppingTheBackgroundEndsItsRunsAndDeliversNothing)
{
    guiApp();
    // Counted from the worker threads, hence atomic. It is declared before the cache, so it
    // outlives the cache that holds the callback referring to it.
    std::atomic<int> started = 0;
    GhostscriptRunner::Options patient;
    // Ten minutes of wall and processor time, so within the test only stopBackground can end these
    // endless loops.
    patient.wallMilliseconds = 600000;
    patient.cpuSeconds = 600;
    patient.started = [&started](pid_t) { ++started; };
    EPSImageCache cache(qint64(64) << 20, patient);
    int arrivals = 0;
    cache.renderInBackground([&] { ++arrivals; });
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(cache.image("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n{} loop % " + QByteArray::number(i) + "\n", 1).pending);
    while (started.load() < 2) // both worker threads are inside a run; the third picture waits
        std::this_thread::yield();
    cache.stopBackground();
    EXPECT_FALSE(cache.hasPending());
    // Gives an arrival that was already queued the chance to be delivered, so that the zero below
    // means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(arrivals, 0);
    EXPECT_EQ(started.load(), 2);
    EPSImageCache::Rendering now = cache.image(square, 1);
    EXPECT_FALSE(now.pending) << "rendered on the calling thread again";
    EXPECT_EQ(now.image.size(), QSize(50, 30));
}

// A picture that cannot be rendered leaves a thin box where it stands and nothing inside it.
TEST_F(EPSImageCacheTest, APictureThatIsNotRenderedIsDrawnAsABox)
{
    guiApp();
    QImage page(60, 40, QImage::Format_ARGB32_Premultiplied);
    page.fill(Qt::white);
    {
        // The inner scope ends the context before the page's pixels are read.
        RasterDrawContext context(page, RasterDrawContext::imageBaseMatrix(page), false);
        DrawContext::Focus focus(context);
        // The program paints its whole box black before it fails, so a half-finished raster would
        // show up as black at the centre.
        std::optional<EPSDocument> document
            = EPSDocument::parse("%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 40 20\n0 0 40 20 rectfill 1 0 div\n");
        ASSERT_TRUE(document);
        context.placeEPS(*document, QRectF(10, 10, 40, 20));
    }
    // The box's left edge lies at x = 10, on the border between two pixel columns, so the thin
    // line may fall in column 9 or 10.
    EXPECT_TRUE(page.pixel(9, 20) != qRgb(255, 255, 255) || page.pixel(10, 20) != qRgb(255, 255, 255))
        << "the box's left side";
    EXPECT_EQ(page.pixel(30, 20), qRgb(255, 255, 255)) << "inside the box";
    EXPECT_EQ(page.pixel(5, 5), qRgb(255, 255, 255)) << "outside the box";
}

} // namespace
