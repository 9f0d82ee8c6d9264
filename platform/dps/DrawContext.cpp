/*
 * Carries out PostScript-style drawing operators against a graphics state, and through hooks can
 * write each one out, paint it as pixels, or both. A typical operator checks its operands, opens a
 * Step, emits itself when that step says so, and then changes state_ or paints; the checks come
 * first so that a refused call leaves neither output nor a changed state. Path points go through
 * the current matrix as they are added and are kept in device space, so later matrix changes do
 * not move them. Saving and restoring copies the whole of state_ to and from stack_, and changes
 * to the clip are followed by clipChanged().
 */
#include "platform/dps/DrawContext.h"
#include "platform/dps/EPSDocument.h"
#include "platform/dps/EPSImageCache.h"
#include "platform/dps/FontService.h"
#include "platform/dps/PSSyntax.h"
#include <QDebug>
#include <QTransform>
#include <cmath>

namespace {

// One pointer per thread, so drawing on one thread never changes which context another sees. It
// does not own the context.
thread_local DrawContext* currentContext = nullptr;

} // namespace

DrawContext::DrawContext(const PSMatrix& defaultMatrix) : defaultMatrix_(defaultMatrix)
{
    // Checked here because initmatrix and showpage later copy defaultMatrix_ into the state
    // without testing it, and the inverse mappings rely on an invertible matrix.
    if (!defaultMatrix_.isUsable()) {
        qWarning("DrawContext: unusable default matrix; using the identity");
        defaultMatrix_ = PSMatrix();
    }
    state_.ctm = defaultMatrix_;
}

DrawContext::~DrawContext()
{
    // Cleared only when it still names this context; if another one has become current since, that
    // one stays current.
    if (currentContext == this)
        currentContext = nullptr;
}

DrawContext* DrawContext::current()
{
    return currentContext;
}

void DrawContext::setCurrent(DrawContext* context)
{
    currentContext = context;
}

// Remembers whichever context was current, null included, so that focuses can nest. They must end
// in the reverse order of their making, or an older context becomes current again too early.
DrawContext::Focus::Focus(DrawContext& context) : previous_(currentContext)
{
    currentContext = &context;
}

DrawContext::Focus::~Focus()
{
    currentContext = previous_;
}

void DrawContext::warnSkipped(const char* operation, const char* reason)
{
    qWarning("DrawContext: %s skipped: %s", operation, reason);
}

// Inline: every path and matrix operator checks its operands, most of them in the hot path of a page.
[[gnu::always_inline]] inline bool DrawContext::finite(const char* operation, std::initializer_list<double> values) const
{
    // Stops at the first bad operand, so a call warns once however many are wrong. Infinities are
    // refused as well as NaN.
    for (double v : values) {
        if (!std::isfinite(v)) {
            warnSkipped(operation, "an operand is not a finite number");
            return false;
        }
    }
    return true;
}

bool DrawContext::requireCurrentPoint(const char* operation) const
{
    if (state_.path.hasCurrentPoint())
        return true;
    warnSkipped(operation, "no current point");
    return false;
}

// Maps by the matrix in force now. Since the path stores the result, a shape begun under one
// matrix and continued under another keeps its earlier points where they were.
QPointF DrawContext::toDevice(double x, double y) const
{
    double dx, dy;
    state_.ctm.map(x, y, dx, dy);
    return {dx, dy};
}

// Takes the stored device point back through the current matrix, so the answer changes when the
// matrix does although the point stays put. Callers make sure first that there is a current point.
QPointF DrawContext::userCurrentPoint() const
{
    QPointF p = state_.path.currentPoint();
    return itransform(p.x(), p.y());
}

// Graphics state ------------------------------------------------------------------------------

void DrawContext::gsave()
{
    Step step(*this);
    if (step.emits())
        emitOperator("gsave", {});
    // Copies everything in state_: matrix, path, clip, colour, font and line settings. antialias_
    // lives outside it, so a later grestore does not bring the old setting back.
    stack_.push_back(state_);
}

void DrawContext::grestore()
{
    Step step(*this);
    if (step.emits())
        emitOperator("grestore", {});
    // With nothing saved, the state in use stays as it is and the clip is not reported as changed.
    if (stack_.empty())
        return;
    GraphicsState& saved = stack_.back();
    // Most states are saved without a path: the restored one then takes the buffer of the path in
    // use, so that the next shape's path needs no new memory.
    if (saved.path.isEmpty()) {
        // Cleared before it is moved, so that only the memory is handed over. The saved path was
        // empty, and the restored one has to be empty too.
        state_.path.clear();
        saved.path = std::move(state_.path);
    }
    state_ = std::move(saved);
    stack_.pop_back();
    // The restored clip may differ from the one in use, so whatever was derived from the old clip
    // has to be told.
    clipChanged();
}

// Saves as gsave does but emits nothing, for saves that must not appear in the output.
void DrawContext::pushState()
{
    stack_.push_back(state_);
}

// Goes back to the state saved at index depth and drops it with all those above. With five saved
// and a depth of 2, entry 2 is restored and entries 0 and 1 remain. A depth equal to the stack's
// size means nothing was saved since, and does nothing. Nothing is emitted.
void DrawContext::popStatesTo(int depth)
{
    if (depth < 0 || depth >= int(stack_.size()))
        return;
    // Copied before the resize, which destroys this entry.
    state_ = stack_[depth];
    stack_.resize(depth);
    clipChanged();
}

// A plain colour replaces a pattern, so the pattern's name must go too, or the state would still
// claim that one is set.
void DrawContext::setColor(const PSColor& color)
{
    state_.color = color;
    state_.pattern.clear();
}

void DrawContext::setgray(double gray)
{
    if (!finite("setgray", {gray}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("setgray", {gray});
    setColor(PSColor::gray(gray));
}

void DrawContext::setrgbcolor(double r, double g, double b)
{
    if (!finite("setrgbcolor", {r, g, b}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("setrgbcolor", {r, g, b});
    setColor(PSColor::rgb(r, g, b));
}

void DrawContext::setcmykcolor(double c, double m, double y, double k)
{
    if (!finite("setcmykcolor", {c, m, y, k}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("setcmykcolor", {c, m, y, k});
    setColor(PSColor::cmyk(c, m, y, k));
}

void DrawContext::setalpha(double alpha)
{
    if (!finite("setalpha", {alpha}))
        return;
    // The emitted code pushes the number and then either uses it or pops it, so the operand stack
    // is left as it was on either kind of interpreter.
    Step step(*this);
    // A screen operator that printers lack: written so that it runs only where known.
    if (step.emits())
        emitPostScript(PSSyntax::number(alpha) + " systemdict /setalpha known {setalpha} {pop} ifelse");
    // Only the value kept for painting is limited: an alpha of 1.5 is written out as 1.5 but kept
    // as 1.
    state_.alpha = std::clamp(alpha, 0.0, 1.0);
}

void DrawContext::setlinewidth(double width)
{
    if (!finite("setlinewidth", {width}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("setlinewidth", {width});
    // A negative width counts as its size, and zero is allowed. The sign is dropped only here,
    // after the operand was emitted as given.
    state_.lineWidth = std::abs(width);
}

void DrawContext::setlinecap(int cap)
{
    if (cap < 0 || cap > 2) {
        warnSkipped("setlinecap", "the cap is not 0, 1 or 2");
        return;
    }
    Step step(*this);
    if (step.emits())
        emitOperator("setlinecap", {cap});
    state_.lineCap = cap;
}

void DrawContext::setlinejoin(int join)
{
    if (join < 0 || join > 2) {
        warnSkipped("setlinejoin", "the join is not 0, 1 or 2");
        return;
    }
    Step step(*this);
    if (step.emits())
        emitOperator("setlinejoin", {join});
    state_.lineJoin = join;
}

void DrawContext::setmiterlimit(double limit)
{
    if (!finite("setmiterlimit", {limit}))
        return;
    if (limit < 1) {
        warnSkipped("setmiterlimit", "the limit is below 1");
        return;
    }
    Step step(*this);
    if (step.emits())
        emitOperator("setmiterlimit", {limit});
    state_.miterLimit = limit;
}

// The stored flatness is held between 0.2 and 100 for flattenpath to use, while the operator is
// emitted with the number it was given.
void DrawContext::setflat(double flatness)
{
    if (!finite("setflat", {flatness}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("setflat", {flatness});
    state_.flatness = std::clamp(flatness, 0.2, 100.0);
}

void DrawContext::setdash(const std::vector<double>& pattern, double offset)
{
    // Starts false for an empty pattern, which is valid and means a solid line. So {} and {0, 3}
    // pass, while {0, 0} is refused because a dash pattern that never advances cannot be laid
    // along a line.
    bool allZero = !pattern.empty();
    for (double d : pattern) {
        if (!std::isfinite(d) || d < 0) {
            warnSkipped("setdash", "a dash length is negative or not finite");
            return;
        }
        allZero = allZero && d == 0;
    }
    if (allZero || !std::isfinite(offset)) {
        warnSkipped("setdash", allZero ? "every dash length is zero" : "the offset is not finite");
        return;
    }
    Step step(*this);
    if (step.emits())
        emitOperator("setdash", {PSValue::numbers(pattern), offset});
    state_.dash = pattern;
    state_.dashOffset = offset;
}

void DrawContext::sethalftonephase(int x, int y)
{
    // A Display PostScript operator that printers lack: written so that it runs only where known.
    Step step(*this);
    // Nothing is kept in state_, as the phase matters only to the interpreter. Two operands are
    // pushed, so the branch without the operator pops two.
    if (step.emits())
        emitPostScript(QByteArray::number(x) + ' ' + QByteArray::number(y)
                       + " systemdict /sethalftonephase known {sethalftonephase} {pop pop} ifelse");
}

void DrawContext::setpattern(const QString& name)
{
    // The name is emitted below as a bare word that the interpreter executes, so anything but a
    // valid name would turn into other code.
    if (!PSSyntax::isValidName(name)) {
        warnSkipped("setpattern", "the pattern name is not a valid PostScript name");
        return;
    }
    Step step(*this);
    if (step.emits()) {
        // The name runs first and leaves the pattern on the operand stack, where setpattern takes
        // it. The characters belong to a temporary that lasts only for this call, so a hook that
        // needs them later must copy them.
        emitOperator(name.toLatin1().constData(), {});
        emitOperator("setpattern", {});
    }
    state_.pattern = name;
}

void DrawContext::setantialias(bool on)
{
    Step step(*this);
    if (step.emits())
        emitOperator("setantialias", {on});
    // Kept outside the graphics state, so neither gsave and grestore nor showpage affects it.
    antialias_ = on;
    antialiasChanged();
}

// Sets the same flag as setantialias, but the emitted code tests for the operator first, so that
// an interpreter without it carries on instead of stopping with an error.
void DrawContext::setantialiasWhereKnown(bool on)
{
    Step step(*this);
    if (step.emits())
        emitPostScript(on ? "systemdict /setantialias known {true setantialias} if"
                          : "systemdict /setantialias known {false setantialias} if");
    antialias_ = on;
    antialiasChanged();
}

// Coordinates ---------------------------------------------------------------------------------

void DrawContext::setMatrixChecked(const PSMatrix& matrix, const char* operation)
{
    // A refused matrix leaves the old one in place, which keeps state_.ctm invertible for
    // itransform and idtransform.
    if (!matrix.isUsable()) {
        warnSkipped(operation, "the matrix would not be invertible");
        return;
    }
    state_.ctm = matrix;
}

void DrawContext::translate(double tx, double ty)
{
    if (!finite("translate", {tx, ty}))
        return;
    // The new matrix stands on the left and so acts on user coordinates before the old one does:
    // under a scale of 2, a translation by 10 moves the origin 20 device units. The product is
    // tested before the step is opened, so a refusal is not emitted.
    PSMatrix next = PSMatrix::translation(tx, ty) * state_.ctm;
    if (!next.isUsable())
        return warnSkipped("translate", "the matrix would not be usable");
    Step step(*this);
    if (step.emits())
        emitOperator("translate", {tx, ty});
    state_.ctm = next;
}

void DrawContext::scale(double sx, double sy)
{
    if (!finite("scale", {sx, sy}))
        return;
    // A zero factor would flatten the plane to a line and leave no inverse; it gets its own
    // message. Negative factors are fine and mirror.
    if (sx == 0 || sy == 0)
        return warnSkipped("scale", "a zero scale");
    // Two usable matrices can still have a product that overflows or shrinks to nothing, as after
    // many repeated scalings, so the result is tested as well as the factors.
    PSMatrix next = PSMatrix::scaling(sx, sy) * state_.ctm;
    if (!next.isUsable())
        return warnSkipped("scale", "the matrix would not be usable");
    Step step(*this);
    if (step.emits())
        emitOperator("scale", {sx, sy});
    state_.ctm = next;
}

void DrawContext::rotate(double degrees)
{
    if (!finite("rotate", {degrees}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("rotate", {degrees});
    // No test of the product here, unlike in scale: a rotation changes neither lengths nor areas.
    state_.ctm = PSMatrix::rotation(degrees) * state_.ctm;
}

void DrawContext::concat(const PSMatrix& matrix)
{
    if (!matrix.isUsable())
        return warnSkipped("concat", "the matrix is not finite or not invertible");
    PSMatrix next = matrix * state_.ctm;
    if (!next.isUsable())
        return warnSkipped("concat", "the matrix would not be usable");
    Step step(*this);
    if (step.emits())
        emitOperator("concat", {PSValue::numbers({matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty})});
    state_.ctm = next;
}

void DrawContext::setmatrix(const PSMatrix& matrix)
{
    if (!matrix.isUsable())
        return warnSkipped("setmatrix", "the matrix is not finite or not invertible");
    Step step(*this);
    if (step.emits())
        emitOperator("setmatrix", {PSValue::numbers({matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty})});
    setMatrixChecked(matrix, "setmatrix");
}

void DrawContext::initmatrix()
{
    // Written as the device's default matrix rather than as numbers: only the interpreter knows the
    // device it draws on.
    Step step(*this);
    if (step.emits())
        emitPostScript("matrix defaultmatrix setmatrix");
    state_.ctm = defaultMatrix_;
}

QPointF DrawContext::transform(double x, double y) const
{
    return toDevice(x, y);
}

QPointF DrawContext::itransform(double x, double y) const
{
    // The operators that set the matrix refuse one without an inverse, so the identity is only a
    // last resort that keeps the result defined.
    PSMatrix inverse = state_.ctm.inverted().value_or(PSMatrix());
    double ux, uy;
    inverse.map(x, y, ux, uy);
    return {ux, uy};
}

// Maps an offset rather than a place, leaving the matrix's translation out. The relative path
// operators add the result to the device current point.
QPointF DrawContext::dtransform(double dx, double dy) const
{
    double ox, oy;
    state_.ctm.mapDelta(dx, dy, ox, oy);
    return {ox, oy};
}

QPointF DrawContext::idtransform(double dx, double dy) const
{
    PSMatrix inverse = state_.ctm.inverted().value_or(PSMatrix());
    double ox, oy;
    inverse.mapDelta(dx, dy, ox, oy);
    return {ox, oy};
}

// Path construction ---------------------------------------------------------------------------

void DrawContext::newpath()
{
    Step step(*this);
    if (step.emits())
        emitOperator("newpath", {});
    state_.path.clear();
}

void DrawContext::moveto(double x, double y)
{
    if (!finite("moveto", {x, y}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("moveto", {x, y});
    state_.path.moveTo(toDevice(x, y));
}

void DrawContext::rmoveto(double dx, double dy)
{
    // Both tests come before the step, and the second is not reached when the first fails, so a
    // refused call gives one warning and no output.
    if (!finite("rmoveto", {dx, dy}) || !requireCurrentPoint("rmoveto"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("rmoveto", {dx, dy});
    // The offset is added in device space to the stored point, so no trip through the inverse
    // matrix is needed and no rounding comes from one.
    state_.path.moveTo(state_.path.currentPoint() + dtransform(dx, dy));
}

void DrawContext::lineto(double x, double y)
{
    if (!finite("lineto", {x, y}) || !requireCurrentPoint("lineto"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("lineto", {x, y});
    state_.path.lineTo(toDevice(x, y));
}

void DrawContext::rlineto(double dx, double dy)
{
    if (!finite("rlineto", {dx, dy}) || !requireCurrentPoint("rlineto"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("rlineto", {dx, dy});
    state_.path.lineTo(state_.path.currentPoint() + dtransform(dx, dy));
}

void DrawContext::curveto(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!finite("curveto", {x1, y1, x2, y2, x3, y3}) || !requireCurrentPoint("curveto"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("curveto", {x1, y1, x2, y2, x3, y3});
    state_.path.curveTo(toDevice(x1, y1), toDevice(x2, y2), toDevice(x3, y3));
}

void DrawContext::rcurveto(double dx1, double dy1, double dx2, double dy2, double dx3, double dy3)
{
    if (!finite("rcurveto", {dx1, dy1, dx2, dy2, dx3, dy3}) || !requireCurrentPoint("rcurveto"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("rcurveto", {dx1, dy1, dx2, dy2, dx3, dy3});
    // Read once, before the curve moves the current point: all three offsets count from the start
    // of the curve, not from one another.
    QPointF p = state_.path.currentPoint();
    state_.path.curveTo(p + dtransform(dx1, dy1), p + dtransform(dx2, dy2), p + dtransform(dx3, dy3));
}

void DrawContext::closepath()
{
    Step step(*this);
    if (step.emits())
        emitOperator("closepath", {});
    state_.path.closePath();
}

// One Bézier for a sweep of at most a quarter turn, from the angle whose cosine and sine are c1, s1
// to that of c2, s2; k is 4/3 tan(sweep / 4), the same for every segment of an arc.
void DrawContext::appendArcSegment(double x, double y, double r, double c1, double s1, double c2, double s2, double k)
{
    // Each control point lies on the circle's tangent at its end, k radii along it. With radius 10
    // about the origin and a quarter turn from 0 degrees, k is about 0.5523, and the points are
    // (10, 5.523), (5.523, 10) and (0, 10). A clockwise sweep has a negative k, which turns both
    // tangents round. Mapping the control points maps the whole curve, so an uneven matrix gives
    // the right ellipse.
    QPointF p1 = toDevice(x + r * (c1 - k * s1), y + r * (s1 + k * c1));
    QPointF p2 = toDevice(x + r * (c2 + k * s2), y + r * (s2 - k * c2));
    QPointF p3 = toDevice(x + r * c2, y + r * s2);
    state_.path.curveTo(p1, p2, p3);
}

void DrawContext::appendArc(double x, double y, double r, double angle1, double angle2, bool clockwise)
{
    // Brings the end angle to the proper side of the start: counter-clockwise from 350 to 10
    // becomes 350 to 370, a sweep of 20, and clockwise from 10 to 350 becomes 10 to -10. Equal
    // angles stay equal and give no sweep, while 0 to 720 is kept as two turns.
    if (clockwise)
        while (angle2 > angle1)
            angle2 -= 360;
    else
        while (angle2 < angle1)
            angle2 += 360;
    double c, s;
    cosSinDegrees(angle1, c, s);
    QPointF start = toDevice(x + r * c, y + r * s);
    // An existing subpath is joined to the arc by a straight line, as PostScript's arc does. This
    // happens even when the sweep turns out to be zero.
    if (state_.path.hasCurrentPoint())
        state_.path.lineTo(start);
    else
        state_.path.moveTo(start);
    double sweep = angle2 - angle1;
    // As few pieces as keep each within a quarter turn: 360 degrees takes 4, and 100 degrees takes
    // 2 of 50. The small subtraction stops rounding noise, such as a sweep a hair above 90, from
    // costing a further piece.
    int segments = int(std::ceil(std::abs(sweep) / 90 - 1e-9));
    if (segments == 0)
        return;
    // tan(pi / 8) for the quarter turns of ovals and round corners.
    const double segmentSweep = sweep / segments;
    const double quarterTan = 0.41421356237309503;
    // Dividing by 720 turns degrees into radians and takes the quarter of the sweep in one go. The
    // sign follows the sweep, so clockwise pieces get a negative tangent.
    const double tangent = segmentSweep == 90 ? quarterTan : segmentSweep == -90 ? -quarterTan
                                                                                  : std::tan(segmentSweep * M_PI / 720);
    const double k = 4.0 / 3.0 * tangent;
    for (int i = 0; i < segments; ++i) {
        // Each angle is worked out from the start rather than from the one before, so errors do
        // not add up, and the last is angle2 itself, so the arc ends where it was asked to.
        double a2 = i + 1 == segments ? angle2 : angle1 + sweep * (i + 1) / segments;
        double c2, s2;
        cosSinDegrees(a2, c2, s2);
        appendArcSegment(x, y, r, c, s, c2, s2, k);
        // The end of this piece is the start of the next, so neighbours share exactly the same
        // direction and each angle's cosine and sine are computed once.
        c = c2;
        s = s2;
    }
}

void DrawContext::arc(double x, double y, double r, double angle1, double angle2)
{
    if (!finite("arc", {x, y, r, angle1, angle2}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("arc", {x, y, r, angle1, angle2});
    appendArc(x, y, r, angle1, angle2, false);
}

void DrawContext::arcn(double x, double y, double r, double angle1, double angle2)
{
    if (!finite("arcn", {x, y, r, angle1, angle2}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("arcn", {x, y, r, angle1, angle2});
    appendArc(x, y, r, angle1, angle2, true);
}

// Works in user space, from the current point along the line to (x1, y1) and on towards (x2, y2),
// and rounds that corner with radius r. The caller must have checked for a current point. The two
// tangent points are returned as the rectangle's first and second corners, so its width or height
// may be negative and it must not be normalized.
bool DrawContext::tangentArc(double x1, double y1, double x2, double y2, double r, QRectF* tangents)
{
    QPointF p0 = userCurrentPoint();
    double ux = p0.x() - x1, uy = p0.y() - y1, vx = x2 - x1, vy = y2 - y1;
    double lu = std::hypot(ux, uy), lv = std::hypot(vx, vy);
    double cross = ux * vy - uy * vx;
    // Without two distinct directions or a radius there is no circle to fit, and the divisions
    // below would be by zero. Both tangent points are then the corner.
    if (lu == 0 || lv == 0 || cross == 0 || r == 0) {
        // Collinear points or no radius: the corner itself.
        state_.path.lineTo(toDevice(x1, y1));
        *tangents = QRectF(QPointF(x1, y1), QPointF(x1, y1));
        return true;
    }
    ux /= lu, uy /= lu, vx /= lv, vy /= lv;
    // The angle between the two lines at the corner. The clamp is needed because rounding can push
    // the product of two unit vectors just past 1, where acos gives NaN.
    double theta = std::acos(std::clamp(ux * vx + uy * vy, -1.0, 1.0));
    // From (0, 0) round the corner (10, 0) towards (10, 10) with radius 5, theta is 90 degrees and
    // the distance is 5, so the tangent points are (5, 0) and (10, 5).
    double distance = r / std::tan(theta / 2);
    double t1x = x1 + ux * distance, t1y = y1 + uy * distance;
    double t2x = x1 + vx * distance, t2y = y1 + vy * distance;
    // The sum of the unit vectors points along the bisector, on which the centre lies. In the same
    // example the centre is 5 / sin 45°, about 7.07, from the corner, at (5, 5). The sum cannot be
    // zero, since opposite directions were turned away as collinear.
    double bx = ux + vx, by = uy + vy, lb = std::hypot(bx, by);
    double centre = r / std::sin(theta / 2);
    double cx = x1 + bx / lb * centre, cy = y1 + by / lb * centre;
    // Angles of the tangent points seen from the centre, -90 and 0 in the example. appendArc then
    // draws the straight line to the first tangent point as well as the arc.
    double a1 = std::atan2(t1y - cy, t1x - cx) * 180 / M_PI;
    double a2 = std::atan2(t2y - cy, t2x - cx) * 180 / M_PI;
    // A left turn from the first line to the second runs counter-clockwise about the centre.
    appendArc(cx, cy, r, a1, a2, cross > 0);
    *tangents = QRectF(QPointF(t1x, t1y), QPointF(t2x, t2y));
    return true;
}

void DrawContext::arct(double x1, double y1, double x2, double y2, double r)
{
    if (!finite("arct", {x1, y1, x2, y2, r}) || !requireCurrentPoint("arct"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("arct", {x1, y1, x2, y2, r});
    QRectF tangents;
    tangentArc(x1, y1, x2, y2, r, &tangents);
}

std::optional<QRectF> DrawContext::arcto(double x1, double y1, double x2, double y2, double r)
{
    if (!finite("arcto", {x1, y1, x2, y2, r}) || !requireCurrentPoint("arcto"))
        return std::nullopt;
    Step step(*this);
    // Written as arct because PostScript's arcto leaves four numbers on the operand stack, which
    // nothing in the output would remove; the path is the same.
    if (step.emits())
        emitOperator("arct", {x1, y1, x2, y2, r});
    QRectF tangents;
    tangentArc(x1, y1, x2, y2, r, &tangents);
    return tangents;
}

std::optional<QPointF> DrawContext::currentpoint() const
{
    if (!state_.path.hasCurrentPoint())
        return std::nullopt;
    return userCurrentPoint();
}

void DrawContext::flattenpath()
{
    Step step(*this);
    if (step.emits())
        emitOperator("flattenpath", {});
    // The curves are replaced for good, judged by the flatness in state_ and in device space,
    // where the path is stored.
    state_.path = state_.path.flattened(state_.flatness);
}

std::optional<QRectF> DrawContext::pathbbox() const
{
    if (state_.path.isEmpty())
        return std::nullopt;
    // Bounds of the control points, so a curve may not reach the edges of the box.
    QRectF box = state_.path.controlPointBounds();
    // All four corners are mapped, since under a rotation any of them can be the extreme one. The
    // box of the mapped corners can be larger than the path's own: a device square of side 10
    // under a 45 degree rotation gives one of side 14.14.
    QPointF corners[4] = {itransform(box.left(), box.top()), itransform(box.right(), box.top()),
                          itransform(box.left(), box.bottom()), itransform(box.right(), box.bottom())};
    double x0 = corners[0].x(), x1 = x0, y0 = corners[0].y(), y1 = y0;
    for (const QPointF& p : corners) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

void DrawContext::pathforall(const PathVisitor& visitor) const
{
    // The path is copied first: a visitor may change the context.
    std::vector<PSPath::Element> elements = state_.path.elements();
    for (const PSPath::Element& e : elements) {
        // Uses the matrix in force at this moment, so a visitor that changes the matrix changes
        // the coordinates of the elements still to come.
        QPointF p = itransform(e.points[0].x(), e.points[0].y());
        switch (e.type) {
        case PSPath::ElementType::MoveTo:
            // Callbacks may be left empty, and their elements are then passed over.
            if (visitor.moveto)
                visitor.moveto(p.x(), p.y());
            break;
        case PSPath::ElementType::LineTo:
            if (visitor.lineto)
                visitor.lineto(p.x(), p.y());
            break;
        case PSPath::ElementType::CurveTo: {
            QPointF q = itransform(e.points[1].x(), e.points[1].y());
            QPointF s = itransform(e.points[2].x(), e.points[2].y());
            if (visitor.curveto)
                visitor.curveto(p.x(), p.y(), q.x(), q.y(), s.x(), s.y());
            break;
        }
        case PSPath::ElementType::ClosePath:
            if (visitor.closepath)
                visitor.closepath();
            break;
        }
    }
}

// User paths ----------------------------------------------------------------------------------

static int operandCount(unsigned char op)
{
    // How many coordinates each operator takes, or -1 for an unknown code. appendUserPath relies
    // on it both to check the length and to step through the array, so the counts have to match
    // what its switch reads.
    switch (op) {
    case DrawContext::dps_setbbox: return 4;
    case DrawContext::dps_moveto: case DrawContext::dps_rmoveto:
    case DrawContext::dps_lineto: case DrawContext::dps_rlineto: return 2;
    case DrawContext::dps_curveto: case DrawContext::dps_rcurveto: return 6;
    case DrawContext::dps_arc: case DrawContext::dps_arcn: return 5;
    case DrawContext::dps_arct: return 5;
    case DrawContext::dps_closepath: case DrawContext::dps_ucache: return 0;
    default: return -1;
    }
}

bool DrawContext::appendUserPath(const float* coords, int coordCount, const unsigned char* ops, int opCount)
{
    // Check the whole path first, so that a bad one adds nothing.
    int needed = 0;
    // Adds up what the operators will read: moveto, lineto and closepath need 2 + 2 + 0 = 4.
    for (int i = 0; i < opCount; ++i) {
        int n = operandCount(ops[i]);
        if (n < 0) {
            warnSkipped("user path", "an unknown operator code");
            return false;
        }
        needed += n;
    }
    // Surplus coordinates are allowed and ignored; the finite test below covers only those that
    // will be read.
    if (needed > coordCount || coordCount < 0) {
        warnSkipped("user path", "fewer coordinates than its operators take");
        return false;
    }
    for (int i = 0; i < needed; ++i) {
        if (!std::isfinite(coords[i])) {
            warnSkipped("user path", "a coordinate is not a finite number");
            return false;
        }
    }
    const float* c = coords;
    for (int i = 0; i < opCount; ++i) {
        switch (ops[i]) {
        // The box has no effect on the path, but its four numbers are still stepped over below.
        case dps_setbbox: break;
        // Goes through the public operators, so each is checked and emitted as if called directly.
        // One that needs a current point and has none is skipped with a warning while the rest
        // carry on.
        case dps_moveto: moveto(c[0], c[1]); break;
        case dps_rmoveto: rmoveto(c[0], c[1]); break;
        case dps_lineto: lineto(c[0], c[1]); break;
        case dps_rlineto: rlineto(c[0], c[1]); break;
        case dps_curveto: curveto(c[0], c[1], c[2], c[3], c[4], c[5]); break;
        case dps_rcurveto: rcurveto(c[0], c[1], c[2], c[3], c[4], c[5]); break;
        case dps_arc: arc(c[0], c[1], c[2], c[3], c[4]); break;
        case dps_arcn: arcn(c[0], c[1], c[2], c[3], c[4]); break;
        case dps_arct: arct(c[0], c[1], c[2], c[3], c[4]); break;
        case dps_closepath: closepath(); break;
        case dps_ucache: break;
        }
        c += operandCount(ops[i]);
    }
    // Means that the encoding was sound, not that every operator took effect.
    return true;
}

void DrawContext::doUserPath(const float* coords, int coordCount, const unsigned char* ops, int opCount,
                             UserPathAction action)
{
    // Written and recorded as the operators it is made of.
    if (action == UserPathAction::Append) {
        // Adds to the path in use and paints nothing; the result is not needed, as a bad path adds
        // nothing.
        appendUserPath(coords, coordCount, ops, opCount);
        return;
    }
    // Painting uses up the path, so the caller's own is saved here and returns with the grestore.
    gsave();
    newpath();
    if (appendUserPath(coords, coordCount, ops, opCount)) {
        if (action == UserPathAction::Fill)
            fill();
        else if (action == UserPathAction::EOFill)
            eofill();
        else
            stroke();
    }
    // Reached after a refused path too, so that the gsave above always has its partner.
    grestore();
}

// Painting ------------------------------------------------------------------------------------

void DrawContext::paintCurrentPath(Qt::FillRule rule)
{
    // The path is used up even when no pixels are painted, so that a context which only emits
    // keeps the same path state as one that paints.
    if (paintsPixels() && !state_.path.isEmpty())
        paintPathFill(state_.path, rule);
    state_.path.clear();
}

void DrawContext::fill()
{
    Step step(*this);
    if (step.emits())
        emitOperator("fill", {});
    paintCurrentPath(Qt::WindingFill);
}

void DrawContext::eofill()
{
    Step step(*this);
    if (step.emits())
        emitOperator("eofill", {});
    paintCurrentPath(Qt::OddEvenFill);
}

void DrawContext::stroke()
{
    Step step(*this);
    if (step.emits())
        emitOperator("stroke", {});
    if (paintsPixels() && !state_.path.isEmpty())
        paintStroke(state_.path);
    state_.path.clear();
}

// A null rectangle means the clip is some other shape. The path, the flag and the rectangle must
// agree, because clipToCurrentPath trusts the flag when choosing its shortcut.
void DrawContext::setClip(const QPainterPath& deviceClip, const QRectF* rectangle)
{
    state_.hasClip = true;
    state_.clip = deviceClip;
    state_.clipIsRectangle = rectangle != nullptr;
    state_.clipRectangle = rectangle ? *rectangle : QRectF();
    clipChanged();
}

void DrawContext::clipToCurrentPath(Qt::FillRule rule)
{
    // Only painting needs the clip in state_; otherwise emitting the operator was all there was to
    // do.
    if (!paintsPixels())
        return;
    QRectF rectangle;
    // Two rectangles meet in a rectangle, which spares the far costlier intersection of general
    // paths and keeps the clip marked as one. The test sees device points, so a rectangle drawn
    // under a slanted matrix need not count.
    bool isRectangle = state_.path.isRectangle(&rectangle);
    if (state_.hasClip && state_.clipIsRectangle && isRectangle)
        rectangle = rectangle.intersected(state_.clipRectangle);
    QPainterPath next;
    if (isRectangle && (!state_.hasClip || state_.clipIsRectangle))
        next.addRect(rectangle);
    else if (!state_.hasClip)
        next = state_.path.toPainterPath(rule);
    else
        next = state_.clip.intersected(state_.path.toPainterPath(rule));
    // A rectangle cut with a clip of another shape is not known to be a rectangle, so the flag is
    // given up. The current path is left in place, as PostScript's clip leaves it.
    bool keepsRectangle = isRectangle && (!state_.hasClip || state_.clipIsRectangle);
    setClip(next, keepsRectangle ? &rectangle : nullptr);
}

void DrawContext::clip()
{
    Step step(*this);
    if (step.emits())
        emitOperator("clip", {});
    clipToCurrentPath(Qt::WindingFill);
}

void DrawContext::eoclip()
{
    Step step(*this);
    if (step.emits())
        emitOperator("eoclip", {});
    clipToCurrentPath(Qt::OddEvenFill);
}

void DrawContext::initclip()
{
    Step step(*this);
    if (step.emits())
        emitOperator("initclip", {});
    // With the flag off there is no clip at all, which is not the same as an empty one. The old
    // clipRectangle may stay, as it is read only while clipIsRectangle is set.
    state_.hasClip = false;
    state_.clipIsRectangle = false;
    state_.clip = QPainterPath();
    clipChanged();
}

// Works directly on the path without emitting, since its callers have already emitted the whole
// rectangle operator. Each corner is mapped by itself, so a rotated or skewed matrix gives the
// proper parallelogram.
void DrawContext::appendRectangle(double x, double y, double width, double height)
{
    state_.path.moveTo(toDevice(x, y));
    state_.path.lineTo(toDevice(x + width, y));
    state_.path.lineTo(toDevice(x + width, y + height));
    state_.path.lineTo(toDevice(x, y + height));
    state_.path.closePath();
}

void DrawContext::rectfill(double x, double y, double width, double height)
{
    if (!finite("rectfill", {x, y, width, height}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("rectfill", {x, y, width, height});
    // The caller's path waits in rectanglePath_ while the rectangle takes its place, because
    // rectfill must leave the current path alone. Swapping also reuses the memory of the last
    // rectangle. Nothing may return before the swap back, or the caller's path would be lost.
    std::swap(state_.path, rectanglePath_);
    state_.path.clear();
    appendRectangle(x, y, width, height);
    paintCurrentPath(Qt::WindingFill);
    std::swap(state_.path, rectanglePath_);
}

void DrawContext::rectstroke(double x, double y, double width, double height)
{
    if (!finite("rectstroke", {x, y, width, height}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("rectstroke", {x, y, width, height});
    std::swap(state_.path, rectanglePath_);
    // Needed on every use, as the spare path still holds whatever the last rectangle left in it.
    state_.path.clear();
    appendRectangle(x, y, width, height);
    if (paintsPixels())
        paintStroke(state_.path);
    std::swap(state_.path, rectanglePath_);
}

void DrawContext::rectclip(double x, double y, double width, double height)
{
    if (!finite("rectclip", {x, y, width, height}))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("rectclip", {x, y, width, height});
    // Unlike rectfill, this gives up the current path: PostScript's rectclip ends with an empty
    // one.
    state_.path.clear();
    appendRectangle(x, y, width, height);
    clipToCurrentPath(Qt::WindingFill);
    state_.path.clear();
}

// Text ----------------------------------------------------------------------------------------

void DrawContext::selectfont(const QString& postScriptName, double size)
{
    if (!finite("selectfont", {size}))
        return;
    // Checks only the spelling. Whether the font can be loaded shows when text is first drawn or
    // measured, in currentFace.
    if (!PSSyntax::isValidName(postScriptName))
        return warnSkipped("selectfont", "the font name is not a valid PostScript name");
    Step step(*this);
    if (step.emits())
        emitFontSelection(postScriptName, size);
    state_.font.name = postScriptName;
    state_.font.matrix = PSMatrix::scaling(size, size);
}

void DrawContext::makefont(const PSMatrix& matrix)
{
    // Only finite numbers are asked for, not an inverse, since the code here never inverts the
    // font matrix.
    if (!matrix.isFinite())
        return warnSkipped("makefont", "the matrix is not finite");
    if (!state_.font.isSet())
        return warnSkipped("makefont", "no current font");
    Step step(*this);
    if (step.emits()) {
        // PostScript's makefont just leaves the new font on the operand stack, so setfont is added
        // to make it current, as this method does for the state.
        QByteArray code = "currentfont ";
        PSSyntax::appendValue(code, PSValue::numbers({matrix.a, matrix.b, matrix.c, matrix.d, matrix.tx, matrix.ty}));
        code += " makefont setfont";
        emitPostScript(code);
    }
    // PostScript's order: the font's own matrix first, then the new one.
    state_.font.matrix = state_.font.matrix * matrix;
}

// Returns null after a warning in the operation's name. Callers that emit ask for the face before
// opening their step, so text in a missing font is not written out.
const FontFace* DrawContext::currentFace(const char* operation) const
{
    if (!state_.font.isSet()) {
        warnSkipped(operation, "no current font");
        return nullptr;
    }
    const FontFace* face = FontService::shared().face(state_.font.name);
    if (!face)
        warnSkipped(operation, "the font cannot be loaded");
    return face;
}

PSMatrix DrawContext::glyphMatrix(const FontFace& face) const
{
    const PSMatrix& ctm = state_.ctm;
    // Scales font units to an em of 1. With 1000 units to the em, a font of size 12 and an
    // identity matrix, an advance of 500 becomes 6 pixels. The matrix's translation is left out
    // because layOutText adds the pen position, already in device space, itself.
    double unit = 1 / face.unitsPerEm();
    return PSMatrix::scaling(unit, unit) * state_.font.matrix * PSMatrix{ctm.a, ctm.b, ctm.c, ctm.d, 0, 0};
}

void DrawContext::layOutText(const QByteArray& text, const std::function<void(const QPainterPath&)>& glyph)
{
    const FontFace* face = currentFace("show");
    if (!face)
        return;
    PSMatrix toDevice = glyphMatrix(*face);
    // Copied before the loop: charpath's callback adds outlines to this same path, which moves its
    // current point while the pen must go its own way.
    QPointF origin = state_.path.currentPoint();
    for (char ch : text) {
        // Plain char may be signed, and a code above 127 would then arrive as a negative number.
        auto byte = static_cast<unsigned char>(ch);
        if (glyph) {
            const QPainterPath& outline = face->outline(face->glyphForByte(byte));
            if (!outline.isEmpty()) {
                QTransform t = toDevice.toTransform() * QTransform::fromTranslate(origin.x(), origin.y());
                glyph(t.map(outline));
            }
        }
        // Runs for every byte, including those with an empty outline such as a space, and when no
        // callback is given.
        double ax, ay;
        toDevice.mapDelta(face->advanceForByte(byte), 0, ax, ay);
        origin += QPointF(ax, ay);
    }
    state_.path.moveTo(origin);
}

void DrawContext::show(const QByteArray& text)
{
    if (!requireCurrentPoint("show") || !currentFace("show"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("show", {PSValue::string(text)});
    // Without pixels the text is still laid out, with no callback, so that the current point ends
    // where later operators expect it.
    if (paintsPixels())
        layOutText(text, [this](const QPainterPath& glyph) { paintFill(glyph); });
    else
        layOutText(text, nullptr);
}

void DrawContext::showGlyphs(const QString& text)
{
    const FontFace* face = currentFace("show");
    // May be empty at this point; it is read only after requireCurrentPoint has passed.
    const std::optional<QPointF> start = currentpoint();
    if (!face || !requireCurrentPoint("show"))
        return;
    const double unit = 1 / face->unitsPerEm();
    // Leaves the current matrix out, because the outlines go through moveto, lineto and curveto,
    // which apply it. Putting it in here would apply it twice.
    const QTransform toUser = (PSMatrix::scaling(unit, unit) * state_.font.matrix).toTransform();
    const QTransform atStart = QTransform::fromTranslate(start->x(), start->y());
    QPainterPath outlines;
    // Counted in font units along the baseline and scaled only afterwards: advances of 500 and 600
    // with 1000 units to the em and a size of 10 end 11 user units from the start.
    double pen = 0;
    for (quint32 glyph : face->glyphsForText(text)) {
        const QPainterPath& outline = face->outline(glyph);
        if (!outline.isEmpty())
            outlines.addPath((QTransform::fromTranslate(pen, 0) * toUser * atStart).map(outline));
        pen += face->advance(glyph);
    }
    // All glyphs are filled as one path. The gsave keeps the caller's path from being cleared and
    // used up by newpath and fill. No step is opened in this method; each operator called emits
    // for itself, so the output holds outlines rather than text.
    if (!outlines.isEmpty()) {
        gsave();
        newpath();
        appendUserOutline(outlines);
        fill();
        grestore();
    }
    const QPointF end = (QTransform::fromTranslate(pen, 0) * toUser * atStart).map(QPointF(0, 0));
    moveto(end.x(), end.y());
}

void DrawContext::appendUserOutline(const QPainterPath& outline)
{
    // Going through PSPath turns the painter path into closed subpaths with whole curve elements,
    // which match the operators one to one.
    PSPath path;
    path.appendClosedOutline(outline);
    for (const PSPath::Element& e : path.elements()) {
        switch (e.type) {
        case PSPath::ElementType::MoveTo: moveto(e.points[0].x(), e.points[0].y()); break;
        case PSPath::ElementType::LineTo: lineto(e.points[0].x(), e.points[0].y()); break;
        case PSPath::ElementType::CurveTo:
            curveto(e.points[0].x(), e.points[0].y(), e.points[1].x(), e.points[1].y(), e.points[2].x(), e.points[2].y());
            break;
        case PSPath::ElementType::ClosePath: closepath(); break;
        }
    }
}

void DrawContext::charpath(const QByteArray& text, bool strokeOutline)
{
    if (!requireCurrentPoint("charpath") || !currentFace("charpath"))
        return;
    Step step(*this);
    if (step.emits())
        emitOperator("charpath", {PSValue::string(text), strokeOutline});
    // Done whether or not pixels are painted, since later operators such as pathbbox need the
    // outlines in the path.
    layOutText(text, [this](const QPainterPath& glyph) { state_.path.appendClosedOutline(glyph); });
}

QPointF DrawContext::stringwidth(const QByteArray& text) const
{
    const FontFace* face = currentFace("stringwidth");
    if (!face)
        return {};
    double wx, wy;
    // Goes through the font matrix alone, so the width is in user units and does not depend on the
    // current matrix.
    state_.font.matrix.mapDelta(face->stringWidth(text), 0, wx, wy);
    return {wx, wy};
}

// Images and output ---------------------------------------------------------------------------

void DrawContext::composite(const QImage& image, const QRectF& sourceRect, double x, double y, CompositeOperation op)
{
    if (!finite("composite", {sourceRect.x(), sourceRect.y(), sourceRect.width(), sourceRect.height(), x, y}))
        return;
    // sourceRect counts y upwards from the image's bottom edge, while QImage rows count down from
    // the top: in an image 100 high, y 10 and height 30 start at row 60. Fractions are rounded
    // outwards to whole pixels, then cut to the image.
    QRect pixels = QRectF(sourceRect.x(), image.height() - sourceRect.y() - sourceRect.height(),
                          sourceRect.width(), sourceRect.height()).toAlignedRect().intersected(image.rect());
    if (pixels.isEmpty())
        return;
    Step step(*this);
    // Only the part used is written out, at one user unit per pixel; the painting hook gets the
    // whole image along with the rectangle.
    if (step.emits())
        emitImage(image.copy(pixels), PSMatrix{double(pixels.width()), 0, 0, double(pixels.height()), x, y}, {});
    if (paintsPixels())
        paintComposite(image, pixels, toDevice(x, y), op);
}

void DrawContext::image(const QImage& picture, const QRectF& rect, const QByteArray& jpegFile)
{
    if (!finite("image", {rect.x(), rect.y(), rect.width(), rect.height()}))
        return;
    // Nothing to draw, so it returns without a warning. Negative sizes are let through and mirror
    // the picture.
    if (picture.isNull() || rect.width() == 0 || rect.height() == 0)
        return;
    // Takes the unit square, which PostScript images fill, to the rectangle.
    PSMatrix unitToUser{rect.width(), 0, 0, rect.height(), rect.x(), rect.y()};
    Step step(*this);
    if (step.emits())
        emitImage(picture, unitToUser, jpegFile);
    if (paintsPixels())
        paintImage(picture, unitToUser * state_.ctm);
}

namespace {
// Goes up by one each time placeEPS finds a rendering still pending. Nothing here brings it down,
// so it is a rise that tells of a missing picture, not the value.
int awaitedPictures = 0;
}

int DrawContext::picturesAwaited() { return awaitedPictures; }

void DrawContext::placeEPS(const EPSDocument& document, const QRectF& rect)
{
    const QRectF box = document.boundingBox;
    // Written as a negated comparison so that a box size that is NaN is refused along with zero
    // and negative ones; the divisions below depend on it.
    if (!finite("placeEPS", {rect.x(), rect.y(), rect.width(), rect.height()}) || rect.width() == 0
        || rect.height() == 0 || !(box.width() > 0) || !(box.height() > 0))
        return;
    const double sx = rect.width() / box.width(), sy = rect.height() / box.height();
    // Takes the box's corner to the rectangle's: a box from x 100, 200 wide, placed at 50 with
    // width 100 has sx 0.5 and an offset of 50 - 50 = 0, so 100 goes to 50 and 300 to 150.
    PSMatrix boxToUser{sx, 0, 0, sy, rect.x() - sx * box.x(), rect.y() - sy * box.y()};
    Step step(*this);
    // The guarded program moves the box's lower-left corner to the origin itself.
    if (step.emits())
        emitEPS(document, PSMatrix{sx, 0, 0, sy, rect.x(), rect.y()});
    if (!paintsPixels())
        return;
    const PSMatrix toDevice = boxToUser * state_.ctm;
    // Pixels per box unit along the more enlarged of the two axes, so that the rendering is fine
    // enough in both directions when they are scaled differently.
    const double scale = std::max(std::hypot(toDevice.a, toDevice.b), std::hypot(toDevice.c, toDevice.d));
    EPSImageCache::Rendering rendering = EPSImageCache::shared().image(document.program, scale);
    if (rendering.image.isNull()) {
        if (rendering.pending)
            ++awaitedPictures;
        // A thin box stands for a picture still being rendered or one that could not be.
        gsave();
        // Set between a gsave and a grestore, so that the grey, the line width and any pattern
        // dropped by setgray do not carry over into the caller's drawing.
        setgray(0.6);
        setlinewidth(0);
        rectstroke(rect.x(), rect.y(), rect.width(), rect.height());
        grestore();
        return;
    }
    // The rendering covers the box rounded up to whole pixels, from the box's lower-left corner.
    const double w = rendering.image.width() / scale, h = rendering.image.height() / scale;
    const PSMatrix unitToBox{w, 0, 0, h, box.x(), box.y()};
    paintImage(rendering.image, unitToBox * toDevice);
}

void DrawContext::comment(const QString& text)
{
    Step step(*this);
    if (step.emits()) {
        QList<QByteArray> lines = PSSyntax::commentLines(text);
        if (!lines.isEmpty())
            emitComment(lines);
    }
}

void DrawContext::showpage()
{
    Step step(*this);
    if (step.emits())
        emitOperator("showpage", {});
    // showpage ends with initgraphics, which keeps the font.
    PSFontSelection font = state_.font;
    // Everything else returns to its default, the path and clip included. Saved states on stack_
    // are not touched.
    state_ = GraphicsState();
    state_.ctm = defaultMatrix_;
    state_.font = font;
    clipChanged();
}

// The code is passed on unread, so whatever it does to the matrix, colour or path in the
// interpreter is not reflected in state_.
void DrawContext::writePostScript(const QByteArray& code)
{
    Step step(*this);
    if (step.emits())
        emitPostScript(code);
}

// Default hooks -------------------------------------------------------------------------------

void DrawContext::emitOperator(const char*, std::initializer_list<PSValue>) {}
// The defaults do nothing, so a subclass needs to supply only the kind of output it produces.
void DrawContext::emitPostScript(const QByteArray&) {}
void DrawContext::emitComment(const QList<QByteArray>&) {}
void DrawContext::emitImage(const QImage&, const PSMatrix&, const QByteArray&) {}
void DrawContext::emitEPS(const EPSDocument&, const PSMatrix&) {}
void DrawContext::paintFill(const QPainterPath&) {}
// Converts the path and passes it to paintFill, so a subclass that overrides only paintFill
// receives both shapes and glyphs. One that can fill a PSPath directly overrides this and saves
// the conversion.
void DrawContext::paintPathFill(const PSPath& devicePath, Qt::FillRule rule) { paintFill(devicePath.toPainterPath(rule)); }
void DrawContext::paintStroke(const PSPath&) {}
void DrawContext::paintComposite(const QImage&, const QRect&, QPointF, CompositeOperation) {}
void DrawContext::paintImage(const QImage&, const PSMatrix&) {}

void DrawContext::emitFontSelection(const QString& name, double size)
{
    // Written as a literal name, which the interpreter pushes as an operand instead of executing.
    emitOperator("selectfont", {PSValue::literalName(name.toLatin1()), size});
}
