/*
 * Checks what a graphic sends to its draw context by comparing the recorded operators line by
 * line. Small subclasses override the part of the drawing a test needs, and the fixture gives them
 * a known box, colours and line width. drawn() focuses a recording context, draws, checks that
 * saves and restores balance, and returns the lines. Zoom and settings come from the fixture's
 * members and have to be set before the draw that is to see them.
 */
#include "tests/support/QtPrinting.h"
#include "DrawingSettings.h"
#include "tests/support/FakeServices.h"
#include "graphics/Graphic.h"
#include "graphics/PSOperations.h"
#include "platform/appkit/Color.h"
#include "platform/dps/PostScriptWriter.h"
#include "platform/dps/RecordingDrawContext.h"
#include <gtest/gtest.h>
#include <functional>
#include <ostream>

// Recorded lines read as text in failure messages.

namespace {

// Draws a unit square through the base class's drawing, so the set-up, the transform and the paint show.
class DrawingUnitBox : public Graphic {
public:
    // Draws in unit coordinates; the recorded T and S lines are what carry the square onto the
    // bounds.
    void unitDraw() override { PSFilledRectangle(0, 0, 1, 1); }
};

// Draws as the rotated shapes do: the coordinate system is left turned about the centre.
class DrawingTurnedBox : public Graphic {
public:
    using Graphic::draw;
    // An override of draw() alone would hide the base class's form that takes a rectangle, so the
    // using line brings that back into scope.
    bool draw() override
    {
        PSrFramedRectangle(rotation(), bounds().origin.x, bounds().origin.y, bounds().size.width, bounds().size.height);
        return true;
    }
};

// Leaves a graphics state of its own open, as a careless subclass might.
class DrawingLeakyBox : public Graphic {
public:
    using Graphic::draw;
    bool draw() override
    {
        VDsavenew();
        return true;
    }
};

// Keeps the flag in a public member, so the zoom test can read directly what the base class left
// in it.
class DrawingCacheBox : public Graphic {
public:
    bool cacheable = true;
    bool isCacheable() const override { return cacheable; }
    void setCacheable(bool flag) override { cacheable = flag; }
};

// Each knob is 7 wide and starts 3 before its point: the left edge at 10 gives 7, the middle at 25
// gives 22, the right edge at 40 gives 37. The order runs from the lower left up the left side,
// over the top and back along the bottom.
const QStringList knobsAt10x20Size30x40 = {
    "gsave", "setgray 0", "setlinewidth 0",
    "rectstroke 7 17 7 7", "rectstroke 7 37 7 7", "rectstroke 7 57 7 7", "rectstroke 22 57 7 7",
    "rectstroke 37 57 7 7", "rectstroke 37 37 7 7", "rectstroke 37 17 7 7", "rectstroke 22 17 7 7",
    "grestore",
};

class GraphicDrawing : public ::testing::Test {
protected:
    // The handle colour is static and outlives a single test, so it is set each time. Black is
    // what gives the knobs their "setgray 0".
    void SetUp() override { Graphic::setHandleColor(Color::black()); }

    // Black border and red fill differ on purpose, so the recorded colour tells which of the two
    // was used. The selection is set either way, since it decides whether knobs are drawn.
    template <class T = DrawingUnitBox>
    Ref<T> box(bool selected = false)
    {
        Ref<T> g = Graphic::make<T>();
        g->setBounds(NSMakeRect(10, 20, 30, 40));
        const float width = 1;
        g->setLineWidth(&width);
        g->changeBorderColor(Color::black());
        g->changeColor(Color::calibratedRGB(1, 0, 0));
        selected ? g->select() : g->deselect();
        return g;
    }

    // The focus makes the recorder the current context for the length of this call. An empty
    // rectangle asks for the whole graphic, and the answer of draw is handed back only if a
    // pointer is given.
    static QStringList drawn(Graphic& g, bool toScreen, const NSRect& rect = NSRect{}, bool* answer = nullptr)
    {
        RecordingDrawContext ctx(toScreen);
        DrawContext::Focus focus(ctx);
        const bool drew = g.draw(rect);
        if (answer)
            *answer = drew;
        // This runs for each drawing made through the helper, so a lost or surplus restore fails
        // whichever test caused it.
        EXPECT_EQ(ctx.saveDepth(), 0) << "draw leaves the graphics state as it found it";
        return ctx.lines();
    }

    FakeApplicationServices services;
    DrawingSettings settings;
};

TEST_F(GraphicDrawing, SetUpThenTheGraphicsOwnDrawingThenRestore)
{
    Ref<DrawingUnitBox> g = box();
    // SU opens the state that the final grestore closes. T and S then map the unit square onto the
    // box: its corner 1 1 lands at 10 + 30 and 20 + 40, which is 40 60.
    const QStringList plain = {"setgray 0", "SU 0 0 1 1 10", "T 10 20", "S 30 40", "rectfill 0 0 1 1", "grestore"};
    EXPECT_EQ(drawn(*g, true), plain);

    g->setFill(2);
    g->setLineCap(1);
    g->setLineJoin(2);
    // The colour changes from the border's black to the fill's red, and the first two numbers of
    // SU from 0 0 to 2 1. The transform and the paint stay the same.
    const QStringList filled = {"setrgbcolor 1 0 0", "SU 2 1 1 1 10", "T 10 20", "S 30 40", "rectfill 0 0 1 1", "grestore"};
    EXPECT_EQ(drawn(*g, true), filled);
}

TEST_F(GraphicDrawing, KnobsOnlyOnScreenAndOnlyWhenSelected)
{
    const QStringList body = {"setgray 0", "SU 0 0 1 1 10", "T 10 20", "S 30 40", "rectfill 0 0 1 1", "grestore"};
    Ref<DrawingUnitBox> selected = box(true);
    EXPECT_EQ(drawn(*selected, true), body + knobsAt10x20Size30x40);
    EXPECT_EQ(drawn(*selected, false), body) << "printing and export draw no knobs";
    EXPECT_EQ(drawn(*box(false), true), body);
}

TEST_F(GraphicDrawing, WhetherTheGraphicDraws)
{
    struct Case {
        const char* name;
        std::function<void(Graphic&)> prepare;
        NSRect rect;
        bool draws;
    };
    // The box covers 10 to 40 by 20 to 60. The margin row's rectangle ends at 5 15 and misses it,
    // but with line width 1 the extended bounds reach 8 further out, to 2 12, and there they meet.
    const Case cases[] = {
        {"empty rectangle: everywhere", [](Graphic&) {}, {}, true},
        {"rectangle meeting the box", [](Graphic&) {}, {{35, 55}, {100, 100}}, true},
        {"rectangle meeting only the knob margin", [](Graphic&) {}, {{0, 0}, {5, 15}}, true},
        {"rectangle far away", [](Graphic&) {}, {{500, 500}, {10, 10}}, false},
        {"inactive", [](Graphic& g) { g.deactivate(); }, {}, false},
        {"hidden", [](Graphic& g) { g.setVisible(false); }, {{35, 55}, {100, 100}}, false},
    };
    for (const Case& c : cases) {
        Ref<DrawingUnitBox> g = box();
        c.prepare(*g);
        // Starts as the opposite of the expected answer, so a value that is never written fails
        // the check.
        bool answer = !c.draws;
        const QStringList lines = drawn(*g, true, c.rect, &answer);
        EXPECT_EQ(answer, c.draws) << c.name;
        // A graphic that does not draw may not record even its set-up lines.
        EXPECT_EQ(lines.isEmpty(), !c.draws) << c.name;
    }
}

TEST_F(GraphicDrawing, UsableZoomStandsInOneForAZoomThatIsNotPositive)
{
    // Pairs of reported and usable zoom. A positive zoom below 1 passes unchanged; only zero and
    // negative values become 1.
    const std::pair<float, float> cases[] = {{2, 2}, {0.5f, 0.5f}, {0, 1}, {-3, 1}};
    for (const auto& [reported, usable] : cases) {
        services.zoomFactor = reported;
        EXPECT_EQ(ApplicationServices::shared().usableZoom(), usable) << reported;
    }
}

TEST_F(GraphicDrawing, KnobsKeepTheirScreenSizeAtZoom)
{
    services.zoomFactor = 2;
    Ref<DrawingUnitBox> g = box(true);
    const QStringList lines = drawn(*g, true);
    const QStringList knobs = lines.filter("rectstroke");
    // At zoom 2 a knob of 4 units covers 8 pixels, close to the 7 at zoom 1. It starts 2 before
    // its point, so the left edge at 10 gives 8.
    const QStringList expected = {
        "rectstroke 8 18 4 4", "rectstroke 8 38 4 4", "rectstroke 8 58 4 4", "rectstroke 23 58 4 4",
        "rectstroke 38 58 4 4", "rectstroke 38 38 4 4", "rectstroke 38 18 4 4", "rectstroke 23 18 4 4",
    };
    EXPECT_EQ(knobs, expected);
}

TEST_F(GraphicDrawing, KnobMaskAndCentreMark)
{
    class TopOnly : public DrawingUnitBox {
    public:
        // The mask holds one bit for each knob, shifted by the knob's number, so a single bit
        // leaves a single knob.
        int cornerMask() const override { return 1 << TopKnob; }
    };
    settings.set({{"DrawCenterMarks", "yes"}});
    Ref<TopOnly> g = box<TopOnly>(true);
    const QStringList lines = drawn(*g, true);
    EXPECT_EQ(lines.filter("rectstroke"), QStringList{"rectstroke 22 57 7 7"});
    // The box's centre is 25 40. The cross reaches 3 to each side of it, from 22 37 to 28 43, and
    // the circle around it has radius 6.
    const QStringList mark = {"gsave", "setlinewidth 0", "setgray 0.6666667", "m 22 37", "l 28 43", "s",
                              "m 22 43", "l 28 37", "s", "setgray 1", "newpath", "arc 25 40 6 0 360", "stroke",
                              "grestore"};
    // The mark has to be the last thing drawn, after the knobs, inside a save and restore of its
    // own.
    EXPECT_EQ(lines.mid(lines.size() - mark.size()), mark);

    settings.set({{"DrawCenterMarks", "no"}});
    EXPECT_TRUE(drawn(*g, true).filter("arc").isEmpty());
}

TEST_F(GraphicDrawing, RotatedGraphicDrawsItsKnobsInsideItsTurnedState)
{
    Ref<DrawingTurnedBox> g = box<DrawingTurnedBox>(true);
    g->setRotation(30);
    const QStringList lines = drawn(*g, true);
    // The origin now lies at the box's centre, so the corner is at -15 -20 and its knob starts 3
    // before that, at -18 -23. The first grestore ends the knobs and the second ends the state SU
    // opened; an unrotated graphic restores that state before its knobs.
    const QStringList expected = {
        "setgray 0", "SU 0 0 1 1 10", "rbox 30 10 20 30 40",
        "gsave", "setgray 0", "setlinewidth 0",
        "rectstroke -18 -23 7 7", "rectstroke -18 -3 7 7", "rectstroke -18 17 7 7", "rectstroke -3 17 7 7",
        "rectstroke 12 17 7 7", "rectstroke 12 -3 7 7", "rectstroke 12 -23 7 7", "rectstroke -3 -23 7 7",
        "grestore", "grestore",
    };
    EXPECT_EQ(lines, expected);
}

TEST_F(GraphicDrawing, StateLeftOpenByTheGraphicIsClosedBeforeItsKnobs)
{
    Ref<DrawingLeakyBox> g = box<DrawingLeakyBox>(true);
    const QStringList lines = drawn(*g, true);
    // "gsave" and "N" come from VDsavenew, and the grestore after them closes the state the
    // subclass left open.
    EXPECT_EQ(lines.mid(0, 5), (QStringList{"setgray 0", "SU 0 0 1 1 10", "gsave", "N", "grestore"}));
    // This grestore closes the state of SU, and only then does the gsave of the knobs follow.
    EXPECT_EQ(lines.mid(5, 2), (QStringList{"grestore", "gsave"}));
}

TEST_F(GraphicDrawing, NoteIsACommentInOutputOnly)
{
    Ref<DrawingUnitBox> g = box();
    g->setNote("logo");
    EXPECT_EQ(drawn(*g, false).first(), "%% logo");
    EXPECT_TRUE(drawn(*g, true).filter("logo").isEmpty());
}

TEST_F(GraphicDrawing, NoteWithLineBreaksCannotInjectPostScript)
{
    Ref<DrawingUnitBox> g = box();
    // A PostScript comment ends at a newline or a carriage return, so each part of the note needs
    // its own "%%". The control character between the last two parts is dropped. The escape \x01
    // ends before the "s", which is not a hexadecimal digit.
    g->setNote("a\n/x 1 def\r\x01showpage");
    PostScriptWriter writer;
    {
        // The inner block ends the focus before the written data is read.
        DrawContext::Focus focus(writer);
        g->draw(NSRect{});
    }
    const QList<QByteArray> lines = writer.data().split('\n');
    const qsizetype first = lines.indexOf("%% a");
    ASSERT_GE(first, 0) << writer.data().constData();
    EXPECT_EQ(lines.mid(first, 3), (QList<QByteArray>{"%% a", "%% /x 1 def", "%% showpage"}));
    // Goes through the whole output: wherever "def" stands outside the note's lines, it may only
    // be in a comment.
    for (const QByteArray& line : lines)
        EXPECT_TRUE(line.startsWith("%") || !line.contains("def")) << line.constData();
}

TEST_F(GraphicDrawing, AntialiasingFollowsTheSettings)
{
    struct Case {
        const char* name;
        const char* enable;
        const char* always;
        bool toScreen;
        QStringList expected;
    };
    const QStringList none;
    // EnableAntialias off wins over AntiAliasAlways. On screen the first setting is enough, while
    // printed output needs both. There the operator is wrapped in a test of systemdict, so an
    // interpreter that does not know it skips it.
    const Case cases[] = {
        {"off", "no", "yes", true, none},
        {"off, printing", "no", "yes", false, none},
        {"on screen", "yes", "no", true, {"setantialias true"}},
        {"printing, always", "yes", "yes", false, {"systemdict /setantialias known {true setantialias} if"}},
        {"printing, not always", "yes", "no", false, none},
    };
    for (const Case& c : cases) {
        settings.set({{"EnableAntialias", c.enable}, {"AntiAliasAlways", c.always}});
        Ref<DrawingUnitBox> g = box();
        // The graphic asks for antialiasing in each case, so only the settings and the target make
        // the difference.
        g->changeOverSample(true);
        EXPECT_EQ(drawn(*g, c.toScreen).filter("antialias"), c.expected) << c.name;
    }
}

TEST_F(GraphicDrawing, LockedGraphicDrawsADarkGreyFrame)
{
    Ref<DrawingUnitBox> g = box();
    RecordingDrawContext ctx(true);
    DrawContext::Focus focus(ctx);
    EXPECT_TRUE(g->drawLocked());
    // The frame follows the plain bounds, with no set-up, transform or knobs around it.
    EXPECT_EQ(ctx.lines(), (QStringList{"setgray 0.33333334", "setlinewidth 0", "rectstroke 10 20 30 40"}));
}

TEST_F(GraphicDrawing, CachingStopsAboveTheFastZoom)
{
    const std::pair<float, bool> cases[] = {{1, true}, {6, true}, {6.5f, false}, {12, false}};
    for (const auto& [zoom, keepsCaching] : cases) {
        // A new graphic for each zoom, because a flag switched off in one round would carry over
        // into the next. Zoom 6 itself still keeps caching.
        Ref<DrawingCacheBox> g = Graphic::make<DrawingCacheBox>();
        const float old = 1;
        g->zoomGraphicTo(&zoom, &old);
        EXPECT_EQ(g->cacheable, keepsCaching) << "zoom " << zoom;
    }
}

}
