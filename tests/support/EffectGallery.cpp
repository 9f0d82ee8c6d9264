/*
 * Builds a table of test pictures by crossing shapes with looks. Each layout holds one page, its
 * shape makers and its looks, and galleryCases() turns every pair not left out into a closure that
 * creates a fresh graphic when called. Inside that closure the order is fixed: make the shape at
 * its place, give the look, make it ready, deselect it. Pages and cases are built once on first
 * use and then stay unchanged, because cases refer to their page by address.
 */
#include "EffectGallery.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/MCurve.h"
#include "effects/paths/MPolyBez.h"
#include "effects/paths/MPolyLine.h"
#include "effects/shapes/Arc.h"
#include "effects/shapes/MLine.h"
#include "effects/shapes/MStraightLine.h"
#include "tests/bundles/StarSupport.h"

namespace effectlooks {

EffectLook plain()
{
    return {"", [](MetaGraphic&) {}};
}

EffectLook arrowHeads()
{
    return {"WithArrowHeads", [](MetaGraphic& g) {
                const float two = 2;
                g.setLineWidth(&two);
                g.setLineArrow(3);
            }};
}

EffectLook graduatedFill(bool closed)
{
    // The flag is captured by value because the function outlives this call.
    return {"WithGraduatedFill", [closed](MetaGraphic& g) {
                g.changeUseFill(true);
                g.changeFillDirection(0);
                g.changeNumFillSteps(5);
                g.changeFillStartColor(Color::red());
                g.changeFillEndColor(Color::yellow());
                // Closing is touched only on request, so a shape keeps what its maker chose: this
                // look with false leaves ArcWedge closed and ClockwiseOpenArc open.
                if (closed)
                    g.changeClosePath(true);
            }};
}

EffectLook neonOutline()
{
    return {"WithNeonOutline", [](MetaGraphic& g) {
                g.changeUseNeon(true);
                g.changeOutlineNeonNumber(3);
                const float one = 1, five = 5;
                g.setLineWidth(&one);
                g.changeOutEndWidth(&five);
                g.changeOutColor(Color::red());
                g.changeOutEndColor(Color::yellow());
            }};
}

EffectLook copies(int number, bool closed)
{
    return {"WithCopies", [number, closed](MetaGraphic& g) {
                g.changeUseMultiple(true);
                g.changeNumber(number);
                const NSPoint step = NSMakePoint(4, -3);
                g.changeDeltaXandY(&step);
                g.changeMultipleStartColor(Color::red());
                g.changeMultipleEndColor(Color::blue());
                if (closed)
                    g.changeClosePath(true);
            }};
}

EffectLook shadow(bool filled)
{
    // The two variants need different names because the look's name becomes the end of the case
    // name. Both are literals, so the stored pointer stays valid.
    return {filled ? "WithShadowAndGreenFill" : "WithShadow", [filled](MetaGraphic& g) {
                g.changeUseShadow(true);
                const NSPoint shear = NSMakePoint(0.5f, 0.5f);
                g.changeShadXandY(&shear);
                g.changeShadColor(Color::gray());
                // The look runs after the maker, so green replaces the white that blackOnWhite()
                // set.
                if (filled) {
                    g.changeFillIfNeeded(true);
                    g.changeColor(Color::green());
                }
            }};
}

} // namespace effectlooks

namespace {

// A shape of a page: made at its place with a black outline on white, and made ready once its look is
// given.
struct GalleryShape {
    // Not owned: the closures in galleryCases() copy this pointer and read nothing behind it
    // later, but the name must live until the cases are built, so use a literal.
    const char* name;
    // May return an empty reference when the graphic cannot be created; the case then skips the
    // look and makeReady.
    std::function<Ref<MetaGraphic>(NSPoint at)> make;
    std::function<void(MetaGraphic&)> makeReady;
};

// A page's shapes, a row each, in its looks, a column each: the shape of row r in look c is placed at
// first + (c * step.width, -r * step.height).
struct GalleryLayout {
    GalleryPage page;
    // Rows run down the page because y grows upwards. On the Arcs page, row 2 in column 5 lands at
    // (36 + 5 * 64, 165 - 2 * 65) = (356, 35).
    NSPoint first;
    NSSize step;
    std::vector<GalleryShape> shapes;
    std::vector<EffectLook> looks;
    // Takes zero-based indexes into shapes and looks. An empty function leaves nothing out.
    std::function<bool(int row, int column)> left;  // a case the page leaves out
};

void readyToDisplay(MetaGraphic& g) { g.getReadyToDisplay(); }
// The cast is unchecked, so pair this only with makers that return an MPoly, as star() and
// pointPath() do.
void allRectsUpdated(MetaGraphic& g) { static_cast<MPoly&>(g).updateAllRects(); }

// Gives each maker the same starting colours. Looks run later and may replace them, as
// neonOutline() does with the outline colour.
void blackOnWhite(MetaGraphic& g)
{
    g.changeOutColor(Color::black());
    g.changeColor(Color::white());
}

// An arc of radius 24 about the point, from the start angle to the end.
GalleryShape arc(const char* name, float start, float end, bool clockwise, bool closed)
{
    auto make = [=](NSPoint c) -> Ref<MetaGraphic> {
        Ref<Arc> g = Graphic::make<Arc>();
        // The box is the full circle's square, twice the radius on a side: centre (36, 165) gives
        // origin (12, 141) and size 48 x 48.
        g->setStartAngle(start, end, 24, NSMakeRect(c.x - 24, c.y - 24, 48, 48));
        g->setIsArcn(clockwise);
        g->changeClosePath(closed);
        blackOnWhite(*g);
        return g;
    };
    return {name, make, readyToDisplay};
}

GalleryLayout arcs()
{
    // The braces fill GalleryLayout by position: page, first, step, shapes, looks, left. A field
    // added in between shifts the rest in every layout. Three shapes in six looks give 18 cases
    // here.
    return {{"Arcs", QSize(400, 200), 50, true},
            {36, 165},
            {64, 65},
            {arc("ArcWedge", 20, 250, false, true), arc("ClockwiseOpenArc", 200, 10, true, false),
             arc("ArcWedgeOverTwoQuarters", 30, 120, false, true)},
            {effectlooks::plain(), effectlooks::arrowHeads(), effectlooks::graduatedFill(), effectlooks::neonOutline(), effectlooks::copies(4),
             effectlooks::shadow(true)},
            {}};
}

// A star of 40 points with its lower left at the point: 9 sides, or 7 for step 1.
GalleryShape star(const char* name, int step)
{
    auto make = [=](NSPoint at) -> Ref<MetaGraphic> {
        Ref<MPoly> g = startest::completeStar(step == 1 ? 7 : 9, step, 40);
        // Checked before the first use, and passed on so that the case reports the failure as an
        // empty reference.
        if (!g)
            return {};
        g->setTranslation(at);
        blackOnWhite(*g);
        return g;
    };
    return {name, make, allRectsUpdated};
}

GalleryLayout stars()
{
    // The web of step 1 is lines of two points alone, whose filled copies have no inside: Ghostscript
    // inks the pixels such a fill touches, the raster none, as for any open line. The page leaves it out.
    return {{"Stars", QSize(400, 200), 50, false},
            {20, 150},
            {90, 46},
            {star("StarOfStep0", 0), star("StarOfStep1", 1), star("StarOfStep2", 2), star("StarOfStep3", 3)},
            {effectlooks::plain(), effectlooks::graduatedFill(), effectlooks::neonOutline(), effectlooks::copies(3)},
            [](int row, int column) { return row == 1 && column == 3; }};
}

// An effect line of the kind in a 60 x 40 box at the point (a straight line 1 high across its middle),
// 2 points wide with heads at its start, end or both.
GalleryShape effectLine(const char* name, int kind)
{
    auto make = [=](NSPoint at) -> Ref<MetaGraphic> {
        Ref<MLine> g;
        switch (kind) {
        case 0: g = Graphic::make<MLine>(); break;
        case 1: g = Graphic::make<MLine>(); g->setDownhill(true); g->setStartCorner(Graphic::LowerRightKnob); break;
        case 2: g = Graphic::make<MCurve>(); break;
        case 3: {
            // Set up through its own type first, then held as an MLine so that bounds, colours and
            // width below are shared by all kinds.
            Ref<MCurve> curve = Graphic::make<MCurve>();
            curve->setUp(true);
            curve->flipH();
            g = curve;
            break;
        }
        default: g = Graphic::make<MStraightLine>(); break;
        }
        // The straight line gets a box 1 high, raised by half of 40 to sit mid-row. In row 4,
        // column 0, the place is (30, 210 - 4 * 48) = (30, 18), so the bounds are (30, 38, 60, 1).
        g->setBounds(kind == 4 ? NSMakeRect(at.x, at.y + 20, 60, 1) : NSMakeRect(at.x, at.y, 60, 40));
        blackOnWhite(*g);
        const float two = 2;
        g->setLineWidth(&two);
        // Kinds 0 to 4 give arrow values 1, 2, 3, 1, 2, so the page covers all three without an
        // arrow look of its own.
        g->setLineArrow(1 + kind % 3);
        return g;
    };
    return {name, make, readyToDisplay};
}

GalleryLayout effectLines()
{
    return {{"EffectLines", QSize(400, 260), 40, false},
            {30, 210},
            {95, 48},
            {effectLine("EffectLine", 0), effectLine("DownhillEffectLine", 1), effectLine("EffectCurve", 2),
             effectLine("UpturnedFlippedEffectCurve", 3), effectLine("EffectStraightLine", 4)},
            {effectlooks::plain(), effectlooks::copies(4), effectlooks::neonOutline(), effectlooks::shadow(false)},
            {}};
}

// A zig-zag polyline, an S-shaped Bezier path or a poly-spline of a line, a curve and a line, in a
// 60 x 40 box at the point.
GalleryShape pointPath(const char* name, int kind)
{
    auto make = [=](NSPoint at) -> Ref<MetaGraphic> {
        Ref<MPoly> p;
        std::vector<float> points;
        std::vector<std::uint8_t> ops;
        if (kind == 0) {
            p = Graphic::make<MPolyLine>();
            points = {0, 0, 20, 40, 40, 0, 60, 40};
            ops = {1, 3, 3, 3};
        } else {
            // Both branches are converted to Ref<MPoly> because the conditional operator needs one
            // common type.
            p = kind == 1 ? Ref<MPoly>(Graphic::make<MBezier>()) : Ref<MPoly>(Graphic::make<MPolyBez>());
            // Coordinates are x, y pairs relative to the translation. These 18 numbers are 9
            // points for 3 ops, three points an op, whereas the polyline has 4 points for 4 ops.
            // Keep the two lists in step when changing either.
            points = {0, 0, 0, 0, 0, 30, 30, 40, 30, 20, 30, 0, 60, 10, 60, 40, 60, 40};
            ops = kind == 1 ? std::vector<std::uint8_t>{1, 5, 5} : std::vector<std::uint8_t>{1, 3, 5};
        }
        p->setTranslation(at);
        // The length passed is one less than the number of ops: 3 for the polyline, 2 for the
        // other two kinds.
        p->setLength(int(ops.size()) - 1, points, ops);
        blackOnWhite(*p);
        return p;
    };
    return {name, make, allRectsUpdated};
}

GalleryLayout pointPaths()
{
    // The makers do not close their paths, so copies and the graduated fill are asked to.
    return {{"PointPaths", QSize(400, 200), 50, false},
            {20, 140},
            {76, 62},
            {pointPath("ZigZagPolyline", 0), pointPath("SBezierPath", 1), pointPath("PolySpline", 2)},
            {effectlooks::copies(4, true), effectlooks::graduatedFill(true), effectlooks::neonOutline(), effectlooks::shadow(true),
             effectlooks::arrowHeads()},
            {}};
}

const std::vector<GalleryLayout>& layouts()
{
    // Building this list creates only closures, no graphics; star() and the other makers do their
    // work when a case is made.
    static const std::vector<GalleryLayout> list = {arcs(), stars(), effectLines(), pointPaths()};
    return list;
}

} // namespace

const std::vector<GalleryPage>& galleryPages()
{
    // Kept in the order of layouts(), since galleryCases() uses one index for both lists. The
    // vector must not change after this, or the page pointers held by cases would dangle.
    static const std::vector<GalleryPage> pages = [] {
        std::vector<GalleryPage> list;
        for (const GalleryLayout& layout : layouts())
            list.push_back(layout.page);
        return list;
    }();
    return pages;
}

const std::vector<GalleryCase>& galleryCases()
{
    static const std::vector<GalleryCase> cases = [] {
        std::vector<GalleryCase> list;
        for (std::size_t p = 0; p < layouts().size(); ++p) {
            const GalleryLayout& layout = layouts()[p];
            for (int row = 0; row < int(layout.shapes.size()); ++row) {
                for (int column = 0; column < int(layout.looks.size()); ++column) {
                    // The function is tested first because calling an empty std::function throws.
                    if (layout.left && layout.left(row, column))
                        continue;
                    const GalleryShape& shape = layout.shapes[std::size_t(row)];
                    const EffectLook& look = layout.looks[std::size_t(column)];
                    const NSPoint at = NSMakePoint(layout.first.x + layout.step.width * float(column),
                                                   layout.first.y - layout.step.height * float(row));
                    // Captures copies of the shape, look and place, so the closure depends on no
                    // loop variable and can be called repeatedly, with a new graphic each time.
                    auto make = [shape, look, at]() -> Ref<MetaGraphic> {
                        Ref<MetaGraphic> g = shape.make(at);
                        if (!g)
                            return g;
                        look.give(*g);
                        // Must follow the look, so that what is worked out here takes its widths,
                        // copies and shadow into account.
                        shape.makeReady(*g);
                        g->deselect();
                        return g;
                    };
                    list.push_back({std::string(shape.name) + look.name, &galleryPages()[p], make});
                }
            }
        }
        return list;
    }();
    return cases;
}

// Compares addresses, not names: pass an element of galleryPages(), as a copy of a page matches
// nothing. The returned pointers lead into the static case list and stay valid for the run.
std::vector<const GalleryCase*> casesOf(const GalleryPage& page)
{
    std::vector<const GalleryCase*> cases;
    for (const GalleryCase& c : galleryCases())
        if (c.page == &page)
            cases.push_back(&c);
    return cases;
}
