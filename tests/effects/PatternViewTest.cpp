/*
 * Exercises the pattern editor's view: how near a press must be to a line of the tile box, how a
 * dragged line reshapes the box, when the preview pattern is rebuilt, and how graphics enter and
 * leave in coordinates relative to the box. Mouse gestures are scripted first and then played by
 * runScript, after which the view and the preview are inspected. The last tests paste through the
 * general pasteboard and check that images are turned away with a single alert.
 */
#include "graphics/groups/Group.h"
#include "graphics/pictures/Image.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/effects/PatternEditorFixture.h"
#include <QBuffer>
#include <QImageWriter>

namespace {

using PatternViewTest = PatternEditorFixture;

TEST_F(PatternViewTest, ATileBoxLineIsHitAlongTheWholeViewWithinTwoPointsOfScreen)
{
    // The box spans 30 to 54 both ways. A press at y = 2 or y = 75 still hits the left line,
    // because the lines run across the view beyond the box.
    const NSRect box = NSMakeRect(30, 30, 24, 24);
    view->updateBBox(box);
    struct Case {
        const char* name;
        float zoom;
        NSPoint press;
        bool left, right, bottom, top;
    };
    const Case cases[] = {
        {"1 point left of the left line, low in the view", 1, {29, 2}, true, false, false, false},
        {"1 point right of the left line, high in the view", 1, {31, 75}, true, false, false, false},
        {"near the right line", 1, {55, 40}, false, true, false, false},
        {"near the top line far to the right", 1, {78, 53}, false, false, false, true},
        {"at a corner both lines", 1, {30.5f, 29.5f}, true, false, true, false},
        {"inside the box, far from every line", 1, {42, 42}, false, false, false, false},
        {"at zoom 4, 0.4 away hits", 4, {29.6f, 40}, true, false, false, false},
        {"at zoom 4, 0.6 away misses", 4, {29.4f, 40}, false, false, false, false},
    };
    for (const Case& c : cases) {
        // The tolerance is in screen points, so it shrinks in view units as the zoom grows: at
        // zoom 4 a distance of 0.4 is 1.6 points and hits, while 0.6 is 2.4 points and misses.
        view->setZoom(c.zoom);
        const PatternView::EdgeHits hits = view->edgesNear(c.press);
        EXPECT_EQ(hits.left, c.left) << c.name;
        EXPECT_EQ(hits.right, c.right) << c.name;
        EXPECT_EQ(hits.bottom, c.bottom) << c.name;
        EXPECT_EQ(hits.top, c.top) << c.name;
    }
}

TEST_F(PatternViewTest, AReleasedEdgeMovesTurnsOverAndKeepsTheBoxWhole)
{
    const NSRect box = NSMakeRect(10, 10, 20, 20);
    PatternView::EdgeHits left, right, bottomLeft;
    left.left = true;
    right.right = true;
    bottomLeft.left = bottomLeft.bottom = true;
    struct Case {
        const char* name;
        PatternView::EdgeHits hits;
        NSPoint release;
        bool extraPrecise;
        NSRect expected;
    };
    // The box spans 10 to 30 both ways, and an edge that is not dragged stays put. A left edge let
    // go at 36 crosses the right one at 30, so the box becomes 30 to 36 with width 6. Equal edges
    // would give width 0, which is raised to 1.
    const Case cases[] = {
        {"the left edge moves in", left, {14, 0}, false, NSMakeRect(14, 10, 16, 20)},
        {"the left edge past the right turns the box over", left, {36, 0}, false, NSMakeRect(30, 10, 6, 20)},
        {"the right edge past the left turns the box over", right, {4, 0}, false, NSMakeRect(4, 10, 6, 20)},
        {"the left edge let go on the right keeps 1 point", left, {30, 0}, false, NSMakeRect(30, 10, 1, 20)},
        {"a corner moves two edges", bottomLeft, {12, 14}, false, NSMakeRect(12, 14, 18, 16)},
        {"x = 10.4 lands on a whole number", left, {10.4f, 0}, false, NSMakeRect(10, 10, 20, 20)},
        {"with Extra_Precise x = 10.4 stays", left, {10.4f, 0}, true, NSMakeRect(10.4f, 10, 19.6f, 20)},
    };
    for (const Case& c : cases) {
        const NSRect after = PatternView::boxAfterDrag(box, c.hits, c.release, c.extraPrecise);
        EXPECT_FLOAT_EQ(after.origin.x, c.expected.origin.x) << c.name;
        EXPECT_FLOAT_EQ(after.origin.y, c.expected.origin.y) << c.name;
        EXPECT_FLOAT_EQ(after.size.width, c.expected.size.width) << c.name;
        EXPECT_FLOAT_EQ(after.size.height, c.expected.size.height) << c.name;
    }
}

TEST_F(PatternViewTest, DraggingTheLeftLinePastTheRightRebuildsThePatternWithAPositiveWidth)
{
    view->setZoom(1);
    view->updateBBox(NSMakeRect(20, 20, 24, 24));
    // The press is 1 point from the left line at 20, and y = 70 is well away from the top line at
    // 44, so one edge is grabbed. It lands on the release point rounded, 55.6 to 56, without the 1
    // point offset of the press. With the right line at 44 the width is 56 - 44 = 12.
    mouse(NSLeftMouseDown, {21, 70}, 0);
    mouse(NSLeftMouseDragged, {40, 70}, 0.1);
    mouse(NSLeftMouseDragged, {55.6f, 70}, 0.2);
    mouse(NSLeftMouseUp, {55.6f, 70}, 0.3);
    runScript();
    const NSRect box = view->bboxRect();
    EXPECT_FLOAT_EQ(box.origin.x, 44);
    EXPECT_FLOAT_EQ(box.size.width, 12);
    ASSERT_TRUE(preview());
    EXPECT_FLOAT_EQ(preview()->patternWidth(), 12);
    EXPECT_FLOAT_EQ(preview()->bbox()[0], 44);
}

TEST_F(PatternViewTest, ARubberBandSelectionWaitsForTheNextPressBeforeRebuilding)
{
    view->setZoom(1);
    view->updateBBox(NSMakeRect(20, 20, 24, 24));
    view->insertGraphic(square(NSMakeRect(24, 24, 8, 8)).get());
    editor->ok();
    // Kept as a bare pointer to compare identities: the same address afterwards means the preview
    // was not replaced.
    const Pattern* before = preview();
    // The band from (5, 5) to (15, 12) starts on empty ground and stays clear of the box lines at
    // 20 and of the square.
    mouse(NSLeftMouseDown, {5, 5}, 0);
    mouse(NSLeftMouseDragged, {15, 12}, 0.1);
    mouse(NSLeftMouseUp, {15, 12}, 0.2);
    runScript();
    EXPECT_TRUE(view->dontUpdate());
    // An inspector update that arrives while dontUpdate is set must leave the preview alone.
    view->updateInspector();
    EXPECT_EQ(preview(), before);

    // The next press, on the square, is a finished edit again.
    mouse(NSLeftMouseDown, {28, 28}, 1);
    mouse(NSLeftMouseUp, {28, 28}, 1.05);
    runScript();
    EXPECT_FALSE(view->dontUpdate());
    EXPECT_NE(preview(), before);
}

TEST_F(PatternViewTest, GraphicsGoInAtTheTileBoxAndComeOutRelativeToIt)
{
    view->updateBBox(NSMakeRect(20, 30, 24, 24));
    // The box origin (20, 30) is added on the way in, so (2, 3) becomes (22, 33), and is taken off
    // on the way out. The second square lies outside the 24 by 24 tile and must survive the round
    // trip too.
    view->setGraphics({square(NSMakeRect(2, 3, 8, 8)), square(NSMakeRect(50, 50, 4, 4))});
    ASSERT_EQ(view->graphics().size(), 2);
    EXPECT_EQ(view->graphics().first()->bounds().origin, NSMakePoint(22, 33));
    const QList<Ref<Graphic>> out = view->allGraphicsCopied();
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out.first()->bounds().origin, NSMakePoint(2, 3));
    EXPECT_EQ(out.last()->bounds().origin, NSMakePoint(50, 50));
    // The caller gets copies, so moving them back by the box origin does not disturb the graphics
    // in the view.
    EXPECT_NE(out.first().get(), view->graphics().first().get());
}

// Encodes a small red picture as PNG in memory, so the image tests need no file on disk.
QByteArray pngBytes()
{
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "png").write(picture);
    return bytes;
}

TEST_F(PatternViewTest, APastedGroupHoldingAnImageDeepInsideIsRefusedWithOneAlertAndTheRestIsPasted)
{
    Ref<Image> image = Graphic::make<Image>();
    ASSERT_TRUE(image->initWithData(pngBytes()));
    image->setBounds(NSMakeRect(0, 0, 4, 4));
    Ref<Graphic> beside = square(NSMakeRect(10, 0, 4, 4));
    // The image sits two groups down: outer holds inner and other, inner holds the image and
    // beside. A check of the top level alone would miss it.
    Ref<Group> inner = makeRef<Group>();
    inner->init();
    inner->initList({image, beside}, GraphicView::unroundedBBoxOfArray({image, beside}));
    Ref<Graphic> other = square(NSMakeRect(20, 0, 4, 4));
    Ref<Group> outer = makeRef<Group>();
    outer->init();
    outer->initList({inner, other}, GraphicView::unroundedBBoxOfArray({inner, other}));
    Ref<Graphic> plain = square(NSMakeRect(40, 0, 4, 4));

    Ref<GraphicViewVorlanDesign> source = makeRef<GraphicViewVorlanDesign>(NSMakeRect(0, 0, 200, 200));
    source->insertGraphic(plain.get());
    source->insertGraphic(outer.get());
    source->selectAll();
    ASSERT_TRUE(source->copyToPasteboard(Pasteboard::general()));

    // The answer is queued before the paste, because the alert is raised while the paste runs.
    presenter.answerAlert(NSAlertDefaultReturn);
    view->performAction(QStringLiteral("paste"), nullptr);
    ASSERT_EQ(presenter.questions().size(), 1u);
    EXPECT_EQ(presenter.questions().front().title, QStringLiteral("Paste Image"));
    // The outer group is refused whole, including its harmless squares, so plain alone arrives.
    ASSERT_EQ(view->graphics().size(), 1);
    EXPECT_FALSE(PatternView::holdsImage(view->graphics().first().get()));
}

TEST_F(PatternViewTest, PastedImageDataIsRefused)
{
    // Here the pasteboard offers raw PNG data and no copied graphics, so the refusal takes place
    // without a group to search.
    Pasteboard* pasteboard = Pasteboard::general();
    pasteboard->declareTypes({QStringLiteral("image/png")}, nullptr);
    pasteboard->setData(pngBytes(), QStringLiteral("image/png"));
    presenter.answerAlert(NSAlertDefaultReturn);
    view->performAction(QStringLiteral("paste"), nullptr);
    EXPECT_EQ(presenter.questions().size(), 1u);
    EXPECT_TRUE(view->graphics().isEmpty());
}

}
