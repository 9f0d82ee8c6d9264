/*
 * Turns plain C drawing calls into operations on the current drawing context. Most calls fetch the
 * context, then hand it a procedure name with its operands together with a closure that does the
 * same work natively, so the two must agree. With no current context a call warns and does
 * nothing. Matrix, gray, path and line width changes stay in the context unless a function
 * brackets them with gsave and grestore, so callers save the state themselves. The outline
 * functions leave their results on the operand stack, from which PSgetint and PSgetfloat take
 * them, last value first.
 */
#include "graphics/PSOperations.h"
#include "graphics/PSProcedureSet.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/FontService.h"
#include "platform/dps/PSSyntax.h"
#include <QDebug>
#include <cmath>

namespace {

using P = PSProcedureSet;

// Answers null after a warning that names the operation, so callers must test the result before
// drawing.
DrawContext* context(const char* operation)
{
    DrawContext* c = DrawContext::current();
    if (!c)
        qWarning("%s: no current drawing context", operation);
    return c;
}

// Infinities and NaN both give the fallback; finite values pass unchanged, however large or
// negative.
double finiteOr(double value, double fallback, const char* operation)
{
    if (std::isfinite(value))
        return value;
    qWarning("%s: a parameter is not a finite number; using %g", operation, fallback);
    return fallback;
}

// The one-letter aliases of the procedure library, written under their own names.
void m(DrawContext& c, double x, double y) { c.procedure("m", {x, y}, [&] { c.moveto(x, y); }); }
// The closures here capture by reference, so procedure has to be done with them before it returns.
void l(DrawContext& c, double x, double y) { c.procedure("l", {x, y}, [&] { c.lineto(x, y); }); }
void C(DrawContext& c) { c.procedure("C", {}, [&] { c.closepath(); }); }
void N(DrawContext& c) { c.procedure("N", {}, [&] { c.newpath(); }); }
void s(DrawContext& c) { c.procedure("s", {}, [&] { c.stroke(); }); }
void f(DrawContext& c) { c.procedure("f", {}, [&] { c.fill(); }); }
void L(DrawContext& c, double width) { c.procedure("L", {width}, [&] { c.setlinewidth(width); }); }
void T(DrawContext& c, double x, double y) { c.procedure("T", {x, y}, [&] { c.translate(x, y); }); }
void R(DrawContext& c, double angle) { c.procedure("R", {angle}, [&] { c.rotate(angle); }); }

void S(DrawContext& c, double sx, double sy)
{
    // Refused here too, so that a writer never sends the zero scale the native side refuses.
    if (sx == 0 || sy == 0) {
        // Only an exact zero is refused; a negative scale passes and mirrors the axes. The caller
        // is not told, and its later steps run with the matrix as it was.
        qWarning("scale skipped: a zero scale");
        return;
    }
    c.procedure("S", {sx, sy}, [&] { c.scale(sx, sy); });
}

// The curve starts at the current point, so a moveto or another path step has to come first. The
// last pair is the end point, the other two are the control points.
void curveOp(DrawContext& c, double x1, double y1, double x2, double y2, double x3, double y3)
{
    c.procedure("c", {x1, y1, x2, y2, x3, y3}, [&] { c.curveto(x1, y1, x2, y2, x3, y3); });
}

// The PostScript text of a six-number matrix, for a step that is written out as operators and not
// as a named procedure.
QByteArray matrixText(double a, double b, double cc, double d, double tx, double ty)
{
    QByteArray text;
    PSSyntax::appendValue(text, PSValue::numbers({a, b, cc, d, tx, ty}));
    return text;
}

} // namespace

// Graphics state ------------------------------------------------------------------------------

void PSSetNewParameters(int lineCap, int lineJoin, float lineWidth, float flatness, float miterLimit)
{
    DrawContext* c = context("PSSetNewParameters");
    if (!c)
        return;
    // SU always saves the graphics state that the caller restores, so bad parameters are mended
    // rather than the call dropped.
    int cap = std::clamp(lineCap, 0, 2), join = std::clamp(lineJoin, 0, 2);
    // The warning gives the values as passed, not the clamped ones: a cap of 5 is reported as 5
    // and used as 2.
    if (cap != lineCap || join != lineJoin)
        qWarning("PSSetNewParameters: line cap %d or join %d out of range", lineCap, lineJoin);
    double width = finiteOr(lineWidth, 1, "PSSetNewParameters");
    double flat = finiteOr(flatness, 1, "PSSetNewParameters");
    // PostScript accepts no miter limit below 1, so 0.5 becomes 1, while NaN becomes 10.
    double miter = std::max(1.0, finiteOr(miterLimit, 10, "PSSetNewParameters"));
    // SU takes the join before the cap, the reverse of this function's own parameters.
    c->procedure("SU", {join, cap, width, flat, miter}, [&] { P::SU(*c, join, cap, width, flat, miter); });
}

void PSTurnAntiAliasOn()
{
    if (DrawContext* c = context("PSTurnAntiAliasOn"))
        c->setantialias(true);
}

void PSTurnAntiAliasOff()
{
    if (DrawContext* c = context("PSTurnAntiAliasOff"))
        c->setantialias(false);
}

void PSConditionalTurnAntiAliasOn()
{
    if (DrawContext* c = context("PSConditionalTurnAntiAliasOn"))
        c->setantialiasWhereKnown(true);
}

void PSConditionalTurnAntiAliasOff()
{
    if (DrawContext* c = context("PSConditionalTurnAntiAliasOff"))
        c->setantialiasWhereKnown(false);
}

void VDsethalftonephase(int x, int y)
{
    if (DrawContext* c = context("VDsethalftonephase"))
        c->sethalftonephase(x, y);
}

// Transforms ----------------------------------------------------------------------------------

void PSfliph(float width)
{
    if (DrawContext* c = context("PSfliph"))
        c->procedure("flipH", {double(width)}, [&] { P::flipH(*c, width); });
}

void PSflipv(float height)
{
    if (DrawContext* c = context("PSflipv"))
        c->procedure("flipV", {double(height)}, [&] { P::flipV(*c, height); });
}

void VDtranslate(float x, float y)
{
    if (DrawContext* c = context("VDtranslate"))
        T(*c, x, y);
}

void VDscale(float sx, float sy)
{
    // A zero factor is skipped with a warning, so a later inverse scale by the caller would not
    // cancel out.
    if (DrawContext* c = context("VDscale"))
        S(*c, sx, sy);
}

void VDrotate(float angle)
{
    if (DrawContext* c = context("VDrotate"))
        R(*c, angle);
}

void PSshear(float c, float d)
{
    // Slants the current font alone and leaves the axes as they are. A point (x, y) goes to (x + c
    // * y, d * y): with c = 0.5 and d = 1, (0, 10) goes to (5, 10).
    if (DrawContext* ctx = context("PSshear"))
        ctx->makefont(PSMatrix{1, 0, c, d, 0, 0});
}

void PSshear2(float c, float d)
{
    // The same matrix as in PSshear, but applied to the axes, so it affects whatever is drawn
    // afterwards.
    if (DrawContext* ctx = context("PSshear2"))
        ctx->concat(PSMatrix{1, 0, c, d, 0, 0});
}

void PSinvertshear2(float c, float d)
{
    // Takes back a PSshear2 made with the same c and d, provided that other matrix changes made
    // since have been undone first.
    DrawContext* ctx = context("PSinvertshear2");
    if (!ctx)
        return;
    PSMatrix shear{1, 0, c, d, 0, 0};
    // The determinant of this matrix is d, so a zero d has no inverse, whatever c is.
    std::optional<PSMatrix> inverse = shear.inverted();
    if (!inverse) {
        qWarning("PSinvertshear2 skipped: the shear cannot be inverted");
        return;
    }
    // The written form gives the shear itself and lets the interpreter invert it; the native side
    // uses the inverse worked out above.
    ctx->postScriptStep(matrixText(1, 0, c, d, 0, 0) + " matrix invertmatrix concat", [&] { ctx->concat(*inverse); });
}

// Path operators ------------------------------------------------------------------------------

void VDmoveto(float x, float y)
{
    if (DrawContext* c = context("VDmoveto"))
        m(*c, x, y);
}

void VDlineto(float x, float y)
{
    if (DrawContext* c = context("VDlineto"))
        l(*c, x, y);
}

void VDcurveto(float x1, float y1, float x2, float y2, float x3, float y3)
{
    if (DrawContext* c = context("VDcurveto"))
        curveOp(*c, x1, y1, x2, y2, x3, y3);
}

void VDclosepath()
{
    if (DrawContext* c = context("VDclosepath"))
        C(*c);
}

void VDnewpath()
{
    if (DrawContext* c = context("VDnewpath"))
        N(*c);
}

void VDstroke()
{
    if (DrawContext* c = context("VDstroke"))
        s(*c);
}

void VDfill()
{
    if (DrawContext* c = context("VDfill"))
        f(*c);
}

void VDsetlinewidth(float width)
{
    if (DrawContext* c = context("VDsetlinewidth"))
        L(*c, width);
}

void VDnewmove(float x, float y)
{
    // The newpath drops whatever path was being built, so the point starts a fresh one.
    if (DrawContext* c = context("VDnewmove")) {
        N(*c);
        m(*c, x, y);
    }
}

void VDsavenew()
{
    // The state is saved before the path is cleared, so the caller's grestore brings back the old
    // path too. Without that grestore the saved state stays on the stack.
    if (DrawContext* c = context("VDsavenew")) {
        c->gsave();
        N(*c);
    }
}

void VDsavenewmove(float x, float y)
{
    // As in VDsavenew, the caller owes a grestore.
    if (DrawContext* c = context("VDsavenewmove")) {
        c->gsave();
        N(*c);
        m(*c, x, y);
    }
}

void VDnewmoverotate(float x, float y, float angle)
{
    // The move comes before the turn, so x and y are read in the old axes. The current point stays
    // there on the page, and later coordinates are read in the turned axes.
    if (DrawContext* c = context("VDnewmoverotate")) {
        N(*c);
        m(*c, x, y);
        R(*c, angle);
    }
}

void VDmoveline(float x1, float y1, float x2, float y2)
{
    // Adds to the current path without clearing it, so several lines can be gathered before one
    // stroke.
    if (DrawContext* c = context("VDmoveline")) {
        m(*c, x1, y1);
        l(*c, x2, y2);
    }
}

void VDmovelinestroke(float x1, float y1, float x2, float y2)
{
    // The stroke paints the whole current path, including what was there before this line, and
    // then clears it.
    if (DrawContext* c = context("VDmovelinestroke")) {
        m(*c, x1, y1);
        l(*c, x2, y2);
        s(*c);
    }
}

// Plain shapes --------------------------------------------------------------------------------

void PSOval2(float gray, float x, float y, float width, float height)
{
    // ff02 wants the size before the position, while this function takes the position first.
    // Swapped operands would still draw, but a wrong oval.
    if (DrawContext* c = context("PSOval2"))
        c->procedure("ff02", {double(gray), double(width), double(height), double(x), double(y)},
                     [&] { P::ff02(*c, gray, width, height, x, y); });
}

void PSFramedOval(float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSFramedOval")) {
        c->procedure("oval", {double(width), double(height), double(x), double(y)}, [&] { P::oval(*c, width, height, x, y); });
        // Points already in the path keep their place when the matrix changes, so this affects the
        // pen and not the oval's shape: the line width is now measured in the default axes. The
        // caller's own transformations are gone as well, and they come back only with a grestore
        // of its own.
        c->initmatrix();
        s(*c);
    }
}

void PSFilledOval(float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSFilledOval")) {
        c->procedure("oval", {double(width), double(height), double(x), double(y)}, [&] { P::oval(*c, width, height, x, y); });
        c->fill();
    }
}

void PSNewFramedOval(float x, float y, float width, float height, float sx, float sy)
{
    if (DrawContext* c = context("PSNewFramedOval")) {
        c->procedure("oval", {double(width), double(height), double(x), double(y)}, [&] { P::oval(*c, width, height, x, y); });
        // The oval is already in the path, so this scale changes the pen alone and not the
        // outline. If sx or sy is zero, the scale is skipped and the stroke uses the pen as it
        // stands.
        S(*c, sx, sy);
        s(*c);
    }
}

void PSovalpath(float x, float y, float width, float height)
{
    DrawContext* c = context("PSovalpath");
    if (!c)
        return;
    // ovalPath divides by the width and the height; an empty ellipse (as in the middle of a resize)
    // would be an error in the interpreter and a NaN in the matrix here.
    if (width == 0 || height == 0) {
        qWarning("PSovalpath skipped: an empty ellipse (%g x %g)", width, height);
        return;
    }
    c->procedure("ovalPath", {double(width), double(height), double(x), double(y)},
                 [&] { P::ovalPath(*c, width, height, x, y); });
}

void PSrOval(float gray, float angle, float x, float y, float width, float height)
{
    // rofs takes the position before the size, unlike ff02, oval and ovalPath, so operand lists
    // must not be copied from one call to the other.
    if (DrawContext* c = context("PSrOval"))
        c->procedure("rofs", {double(gray), double(angle), double(x), double(y), double(width), double(height)},
                     [&] { P::rofs(*c, gray, angle, x, y, width, height); });
}

void PSrFramedOval(float angle, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrFramedOval"))
        c->procedure("rovalstroke", {double(angle), double(x), double(y), double(width), double(height)},
                     [&] { P::rovalstroke(*c, angle, x, y, width, height); });
}

void PSrFilledOval(float angle, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrFilledOval"))
        c->procedure("rovalfill", {double(angle), double(x), double(y), double(width), double(height)},
                     [&] { P::rovalfill(*c, angle, x, y, width, height); });
}

void PSRectangle2(float gray, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSRectangle2"))
        c->procedure("ffr2", {double(gray), double(x), double(y), double(width), double(height)},
                     [&] { P::ffr2(*c, gray, x, y, width, height); });
}

void PSFramedRectangle(float x, float y, float width, float height)
{
    // rectstroke and rectfill build their rectangle apart from the current path, so a path under
    // construction survives these calls.
    if (DrawContext* c = context("PSFramedRectangle"))
        c->rectstroke(x, y, width, height);
}

void PSFilledRectangle(float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSFilledRectangle"))
        c->rectfill(x, y, width, height);
}

void PSrectpath(float x, float y, float width, float height)
{
    // The size goes before the position here, as for the ovals and unlike ffr2.
    if (DrawContext* c = context("PSrectpath"))
        c->procedure("acsRect", {double(width), double(height), double(x), double(y)},
                     [&] { P::acsRect(*c, width, height, x, y); });
}

void PSrRectangle(float gray, float angle, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrRectangle"))
        c->procedure("rffb", {double(gray), double(angle), double(x), double(y), double(width), double(height)},
                     [&] { P::rffb(*c, gray, angle, x, y, width, height); });
}

void PSrFramedRectangle(float angle, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrFramedRectangle"))
        c->procedure("rbox", {double(angle), double(x), double(y), double(width), double(height)},
                     [&] { P::rbox(*c, angle, x, y, width, height); });
}

void PSrFilledRectangle(float angle, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrFilledRectangle"))
        c->procedure("rboxfilled", {double(angle), double(x), double(y), double(width), double(height)},
                     [&] { P::rboxfilled(*c, angle, x, y, width, height); });
}

void PSFramedRoundBox(float radius, float x, float y, float width, float height)
{
    // The radius comes first in this function's parameters but last among the operands; the same
    // holds for firb and ffrb.
    if (DrawContext* c = context("PSFramedRoundBox"))
        c->procedure("frrb", {double(x), double(y), double(width), double(height), double(radius)},
                     [&] { P::frrb(*c, x, y, width, height, radius); });
}

void PSFilledRoundBox(float radius, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSFilledRoundBox"))
        c->procedure("firb", {double(x), double(y), double(width), double(height), double(radius)},
                     [&] { P::firb(*c, x, y, width, height, radius); });
}

void PSRoundBox(float gray, float radius, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSRoundBox"))
        c->procedure("ffrb", {double(gray), double(x), double(y), double(width), double(height), double(radius)},
                     [&] { P::ffrb(*c, gray, x, y, width, height, radius); });
}

namespace {

// The rotated round boxes: to the centre, turned, then the box about the centre.
void centreAndTurn(DrawContext& c, float angle, float x, float y, float width, float height)
{
    // The order matters: moving first makes the turn pivot on the box's centre, while turning
    // first would swing that centre around the old origin. A box at (10, 20) of size 40 x 20 puts
    // the new origin at (30, 30). Nothing here undoes the change, so the axes stay moved and
    // turned after the calls that use this.
    T(c, x + width / 2, y + height / 2);
    R(c, angle);
}

} // namespace

void PSrFramedRoundBox(float angle, float radius, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrFramedRoundBox")) {
        centreAndTurn(*c, angle, x, y, width, height);
        // With the origin at the centre, the box starts half its size to the left and below: a 40
        // x 20 box starts at (-20, -10).
        double bx = -width / 2, by = -height / 2;
        c->procedure("frrb", {bx, by, double(width), double(height), double(radius)},
                     [&] { P::frrb(*c, bx, by, width, height, radius); });
    }
}

void PSrFilledRoundBox(float angle, float radius, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrFilledRoundBox")) {
        centreAndTurn(*c, angle, x, y, width, height);
        // The original x and y must not be used from here on, since centreAndTurn has already
        // applied them to the axes.
        double bx = -width / 2, by = -height / 2;
        c->procedure("firb", {bx, by, double(width), double(height), double(radius)},
                     [&] { P::firb(*c, bx, by, width, height, radius); });
    }
}

void PSrRoundBox(float gray, float angle, float radius, float x, float y, float width, float height)
{
    if (DrawContext* c = context("PSrRoundBox")) {
        // The gray is set inside ffrb, after the turn; the axes stay turned for the caller.
        centreAndTurn(*c, angle, x, y, width, height);
        double bx = -width / 2, by = -height / 2;
        c->procedure("ffrb", {double(gray), bx, by, double(width), double(height), double(radius)},
                     [&] { P::ffrb(*c, gray, bx, by, width, height, radius); });
    }
}

void PSNewFramedRoundBox(float radius, float straightWidth, float straightHeight)
{
    // No position is passed on, so the caller has to set up the axes for the box before the call.
    if (DrawContext* c = context("PSNewFramedRoundBox"))
        c->procedure("strokedRoundBox", {double(straightWidth), double(straightHeight), double(radius)},
                     [&] { P::strokedRoundBox(*c, straightWidth, straightHeight, radius); });
}

void PSNewFilledRoundBox(float radius, float straightWidth, float straightHeight)
{
    if (DrawContext* c = context("PSNewFilledRoundBox"))
        c->procedure("filledRoundBox", {double(straightWidth), double(straightHeight), double(radius)},
                     [&] { P::filledRoundBox(*c, straightWidth, straightHeight, radius); });
}

void PSNewRoundBoxPath(float radius, float straightWidth, float straightHeight)
{
    if (DrawContext* c = context("PSNewRoundBoxPath"))
        c->procedure("roundBoxPath", {double(straightWidth), double(straightHeight), double(radius)},
                     [&] { P::roundBoxPath(*c, straightWidth, straightHeight, radius); });
}

void PSLine(float x, float y, float dx, float dy)
{
    // line takes dx and dy before x and y, the reverse of this function's order.
    if (DrawContext* c = context("PSLine"))
        c->procedure("line", {double(dx), double(dy), double(x), double(y)}, [&] { P::line(*c, dx, dy, x, y); });
}

void PSCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // There is no newpath, so a path left over from earlier calls is stroked along with the curve.
    if (DrawContext* c = context("PSCurve")) {
        m(*c, x0, y0);
        curveOp(*c, x1, y1, x2, y2, x3, y3);
        s(*c);
    }
}

void PSCurvePath(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3)
{
    // The same curve left unpainted, for the caller to extend, stroke or fill.
    if (DrawContext* c = context("PSCurvePath")) {
        m(*c, x0, y0);
        curveOp(*c, x1, y1, x2, y2, x3, y3);
    }
}

void PSArrow(float x, float y, float angle)
{
    if (DrawContext* c = context("PSArrow"))
        c->procedure("arrow", {double(angle), double(x), double(y)}, [&] { P::arrow(*c, angle, x, y); });
}

// Text ----------------------------------------------------------------------------------------

void PSpathtext(const QByteArray& text, float offset)
{
    if (DrawContext* c = context("PSpathtext"))
        c->procedure("pathtext", {PSValue::string(text), double(offset)}, [&] { P::pathtext(*c, text, offset); });
}

void PSinnermoveto(float halfWidth, float radius, float angle)
{
    // Places the axes on a circle about the origin so that x runs clockwise along it and y points
    // away from the centre; a positive angle goes clockwise. Starting halfWidth back centres
    // something 2 * halfWidth wide on that spot. With angle -90, radius 100 and halfWidth 5, the
    // axes stand upright at the top of the circle and the current point is (-5, 100) in the old
    // axes.
    if (DrawContext* c = context("PSinnermoveto")) {
        R(*c, -angle);
        T(*c, radius, 0);
        R(*c, -90);
        m(*c, -halfWidth, 0);
    }
}

void PSoutermoveto(float halfWidth, float radius, float angle)
{
    // The opposite quarter turn makes x run counterclockwise and y point to the centre. With angle
    // 90, radius 100 and halfWidth 5, the axes are upright at the bottom of the circle and the
    // current point is (-5, -100) in the old axes.
    if (DrawContext* c = context("PSoutermoveto")) {
        R(*c, -angle);
        T(*c, radius, 0);
        R(*c, 90);
        m(*c, -halfWidth, 0);
    }
}

void PSinnercomeback(float radius, float angle)
{
    // Undoes PSinnermoveto by taking its three matrix steps back in reverse order. It needs the
    // same radius and angle, and other matrix changes made in between must be undone first. The
    // half width is not needed, because a moveto leaves the matrix alone.
    if (DrawContext* c = context("PSinnercomeback")) {
        R(*c, 90);
        T(*c, -radius, 0);
        R(*c, angle);
    }
}

void PSoutercomeback(float radius, float angle)
{
    // The reverse of PSoutermoveto, under the same conditions; pairing it with the inner move
    // would leave the axes turned and displaced.
    if (DrawContext* c = context("PSoutercomeback")) {
        R(*c, -90);
        T(*c, -radius, 0);
        R(*c, angle);
    }
}

namespace {

// The tagged outline stream of glyphs set one after the other from the origin, each with its advance in
// font units, left on the context's operand stack. Glyph 0 (none in the face) has a contour unless asked.
void generateBezPathInfo(DrawContext& c, const FontFace& face, const PSFontSelection& font,
                         const QList<QPair<quint32, double>>& glyphs, bool missingHasContour)
{
    // The outline in the font's own space, as charpath gives it on the null device.
    double unit = 1 / face.unitsPerEm();
    // Font units are first scaled to one em and then put through the font's matrix: with 1000
    // units per em and a plain 12-point matrix, an advance of 500 becomes 6.
    PSMatrix toFont = PSMatrix::scaling(unit, unit) * font.matrix;
    PSPath outline;
    double x = 0, y = 0;
    for (const auto& [glyph, advance] : glyphs) {
        // The pen offset is applied last, because x and y are already in the font's space and must
        // not be scaled again.
        QTransform t = (toFont * PSMatrix::translation(x, y)).toTransform();
        // A skipped glyph still moves the pen below, so it leaves a gap as wide as its advance.
        if (glyph != 0 || missingHasContour)
            outline.appendClosedOutline(t.map(face.outline(glyph)));
        double ax, ay;
        // The advance is mapped as a distance, so a translation in the font matrix is not added
        // again for each glyph. A slanted or turned matrix can give ay a value too.
        toFont.mapDelta(advance, 0, ax, ay);
        x += ax;
        y += ay;
    }
    // This closing move tells the reader where the pen ended. No ClosePath follows it, so it
    // enters no contour's count; with no glyphs the stream is just 0 0 -7000 0 -9000.
    outline.moveTo(QPointF(x, y));

    PSOperandStack& stack = c.operandStack();
    int count = 0, pathCount = 0;
    for (const PSPath::Element& e : outline.elements()) {
        switch (e.type) {
        case PSPath::ElementType::MoveTo:
        case PSPath::ElementType::LineTo:
            // Coordinates go before their tag, so a reader popping from the top meets the tag
            // first and then y before x.
            stack.pushReal(e.points[0].x());
            stack.pushReal(e.points[0].y());
            stack.pushInteger(e.type == PSPath::ElementType::MoveTo ? -7000 : -6000);
            ++count;
            break;
        case PSPath::ElementType::CurveTo:
            // A curve pushes all its points under one tag and counts as one element, not as one
            // per point.
            for (const QPointF& p : e.points) {
                stack.pushReal(p.x());
                stack.pushReal(p.y());
            }
            stack.pushInteger(-5000);
            ++count;
            break;
        case PSPath::ElementType::ClosePath:
            // A contour of one move and two lines ends with 3 -8000. The count excludes the close
            // itself, and it starts again at 0 for the next contour.
            stack.pushInteger(count);
            stack.pushInteger(-8000);
            count = 0;
            ++pathCount;
            break;
        }
    }
    // The number of closed contours lies just under the final tag, so a reader popping backwards
    // learns it before meeting any contour.
    stack.pushInteger(pathCount);
    stack.pushInteger(-9000);
}

const FontFace* currentFace(DrawContext& c, const char* caller)
{
    const PSFontSelection& font = c.currentfont();
    // A font that is set but has no face here ends in the same warning as no font at all, and the
    // callers then push nothing on the stack.
    const FontFace* face = font.isSet() ? FontService::shared().face(font.name) : nullptr;
    if (!face)
        qWarning("%s skipped: no current font", caller);
    return face;
}

}

void PSGenerateBezPathInfoAboutString(const QByteArray& text)
{
    DrawContext* c = context("PSGenerateBezPathInfoAboutString");
    // A missing context has been reported already, so currentFace is not asked and the one test
    // below covers both failures.
    const FontFace* face = c ? currentFace(*c, "PSGenerateBezPathInfoAboutString") : nullptr;
    if (!face)
        return;
    QList<QPair<quint32, double>> glyphs;
    for (char ch : text) {
        // Where char is signed, a byte such as 0xE9 would read as -23; the cast makes it 233
        // before the lookup.
        auto byte = static_cast<unsigned char>(ch);
        glyphs.append({face->glyphForByte(byte), face->advanceForByte(byte)});
    }
    // Bytes without a glyph of their own draw the outline of glyph 0.
    generateBezPathInfo(*c, *face, c->currentfont(), glyphs, true);
}

void PSGenerateBezPathInfoAboutText(const QString& text)
{
    DrawContext* c = context("PSGenerateBezPathInfoAboutText");
    const FontFace* face = c ? currentFace(*c, "PSGenerateBezPathInfoAboutText") : nullptr;
    if (!face)
        return;
    QList<QPair<quint32, double>> glyphs;
    for (quint32 glyph : face->glyphsForText(text))
        glyphs.append({glyph, face->advance(glyph)});
    // Unlike the byte version, characters the face lacks leave an empty gap and no contour.
    generateBezPathInfo(*c, *face, c->currentfont(), glyphs, false);
}

// Patterns ------------------------------------------------------------------------------------

void PSSetPattern(const QString& patternName)
{
    if (DrawContext* c = context("PSSetPattern"))
        c->setpattern(patternName);
}

void PSbboxrect(float x0, float y0, float x1, float y1, float width, float height)
{
    DrawContext* c = context("PSbboxrect");
    if (!c)
        return;
    // Draws guide lines along the four edges of the box, running across the whole width x height
    // area and not just between the corners. In PostScript a line width of 0 means the thinnest
    // line the device can draw. The gray and the line width stay changed afterwards.
    c->setgray(0);
    c->setlinewidth(0);
    c->moveto(0, y0);
    c->lineto(width, y0);
    c->moveto(0, y1);
    c->lineto(width, y1);
    c->moveto(x0, 0);
    c->lineto(x0, height);
    c->moveto(x1, 0);
    c->lineto(x1, height);
    c->stroke();
}

// Panel and ruler glyphs ----------------------------------------------------------------------

void PStick(float x1, float y1, float x2, float y2)
{
    if (DrawContext* c = context("PStick")) {
        c->moveto(x1, y1);
        c->lineto(x2, y2);
        c->stroke();
    }
}

void PScenterCircle(float x, float y, float radius, float gray)
{
    if (DrawContext* c = context("PScenterCircle")) {
        c->setgray(gray);
        // Without this, the arc would be joined by a straight line to a current point left from
        // earlier drawing.
        c->newpath();
        c->arc(x, y, radius, 0, 360);
        c->stroke();
    }
}

void PScenterRect(float x, float y, float halfWidth, float halfHeight, float gray)
{
    if (DrawContext* c = context("PScenterRect")) {
        c->setgray(gray);
        c->newpath();
        // From centre and half sizes to corner and full sizes: centre (10, 10) with halves 4 and 3
        // gives a rectangle at (6, 7) of size 8 x 6.
        c->rectstroke(x - halfWidth, y - halfHeight, halfWidth * 2, halfHeight * 2);
    }
}

void PSarrow(float dx, float dy, float headLength, float gray, float lineWidth)
{
    DrawContext* c = context("PSarrow");
    // A zero vector has no direction for the head to point in. Leaving before the gsave keeps
    // saves and restores balanced.
    if (!c || (dx == 0 && dy == 0))
        return;
    c->gsave();
    c->setgray(gray);
    c->setlinewidth(lineWidth);
    c->moveto(0, 0);
    c->lineto(dx, dy);
    c->stroke();
    c->translate(dx, dy);
    double angle = std::atan2(dy, dx) * 180 / M_PI;
    // atan2 answers between -180 and 180 degrees; a downward arrow's -90 is passed on as 270, the
    // same direction.
    c->rotate(angle < 0 ? angle + 360 : angle);
    c->moveto(0, 0);
    // Points already in the path stay put while the axes turn, so each corner is simply headLength
    // along the current x axis. The corners lie at 150 and 210 degrees from the arrow's direction,
    // 30 degrees either side of the shaft: for headLength 10, about 8.7 back and 5 to each side of
    // the tip.
    c->rotate(150);
    c->lineto(headLength, 0);
    c->rotate(60);
    c->lineto(headLength, 0);
    c->closepath();
    c->fill();
    c->grestore();
}

void PScross(float x, float y, float size, float gray, float lineWidth)
{
    DrawContext* c = context("PScross");
    if (!c)
        return;
    c->gsave();
    c->setgray(gray);
    c->setlinewidth(lineWidth);
    c->moveto(0, 0);
    c->lineto(x, y);
    c->stroke();
    // The stroke above has emptied the path, so only the cross is painted next. Its arms reach
    // size to each side of (x, y), making them 2 * size long.
    c->translate(x, y);
    c->moveto(-size, 0);
    c->lineto(size, 0);
    c->moveto(0, -size);
    c->lineto(0, size);
    c->stroke();
    c->grestore();
}

void PSsun(float x, float y, float gray)
{
    DrawContext* c = context("PSsun");
    if (!c)
        return;
    c->gsave();
    // The inner save confines the scale to the disc's outline. The circle of radius 0.5 about
    // (0.5, 0.5) becomes one of radius 1.75 about (x, y), and since the stroke happens while
    // scaled, its line is 3.5 times as thick.
    c->gsave();
    c->translate(x - 1.75, y - 1.75);
    c->scale(3.5, 3.5);
    c->newpath();
    c->arc(0.5, 0.5, 0.5, 0, 360);
    c->setgray(gray);
    c->stroke();
    c->grestore();
    // The grestore took back the gray set for the circle, so the rays need it set again.
    c->setgray(gray);
    c->translate(x, y);
    // The turns add up, because nothing restores the axes between rays: the directions are 0, 45,
    // 135, 270, 90, 315, 225 and 180 degrees. That still gives the eight directions once each, but
    // another step or limit could repeat some and miss others.
    for (int angle = 0; angle <= 315; angle += 45) {
        c->rotate(angle);
        c->moveto(8, 0);
        c->lineto(12, 0);
        c->stroke();
    }
    c->grestore();
}

void PSskewbox2(float x, float y, float halfWidth, float, float knob)
{
    DrawContext* c = context("PSskewbox2");
    if (!c)
        return;
    // The outline is a parallelogram centred on the origin of the axes, with (x, y) the middle of
    // one side. For x = 10, y = 5 and halfWidth = 4 the corners are (6, 5), (14, 5), (-6, -5) and
    // (-14, -5).
    c->moveto(x - halfWidth, y);
    c->rlineto(halfWidth + halfWidth, 0);
    c->rlineto(-(x + x), -(y + y));
    c->rlineto(-(halfWidth + halfWidth), 0);
    c->closepath();
    c->stroke();
    // The stroke has cleared the outline, so the fill covers just this square, 2 * knob on a side
    // and centred on (x, y).
    c->moveto(x - knob, y - knob);
    c->rlineto(0, knob + knob);
    c->rlineto(knob + knob, 0);
    c->rlineto(0, -(knob + knob));
    c->closepath();
    c->fill();
}

// Reading back --------------------------------------------------------------------------------

bool PSgetint(int* value)
{
    // Takes the top of the stack, so values come back in the reverse of the order they were
    // pushed. Without a context it answers false and leaves value untouched, so callers must check
    // the answer.
    DrawContext* c = context("PSgetint");
    return c && c->operandStack().popInteger(value);
}

bool PSgetfloat(float* value)
{
    DrawContext* c = context("PSgetfloat");
    return c && c->operandStack().popReal(value);
}

// Has no effect on the context or on the operand stack.
void PSWait()
{
}
