/*
 * Draws rectangles, ovals, arrows, rounded boxes and text along a path by sending PostScript-style
 * operators to the DrawContext passed in, which holds the shared path, colour and matrix. Small
 * helpers move the origin or lay down a path, and their callers then stroke it, fill it or leave
 * it. What stays behind differs: some procedures put the matrix back, others leave it moved or the
 * gray changed, and SU leaves a saved state open. Path text uses a walk object that follows the
 * flattened path and sets characters one by one.
 */
#include "graphics/PSProcedureSet.h"
#include "platform/dps/DrawContext.h"
#include <QDebug>
#include <cmath>

const QByteArray PSProcedureSet::nextCharHalfWidthKey = "pathtextdict.nextCharHalfWidth";

void PSProcedureSet::acsRect(DrawContext& c, double width, double height, double x, double y)
{
    c.moveto(x, y);
    c.rlineto(0, height);
    c.rlineto(width, 0);
    c.rlineto(0, -height);
    c.closepath();
}

// Draws a circle of diameter 1 in a scaled system: width 40 and height 20 at (10, 5) put the
// centre at (30, 15). The translation and scale stay in the matrix, so callers must undo or
// replace them.
void PSProcedureSet::oval(DrawContext& c, double width, double height, double x, double y)
{
    c.translate(x, y);
    // An empty ellipse has no path and puts no zero scale into the matrix.
    if (width == 0 || height == 0) {
        c.newpath();
        return;
    }
    c.scale(width, height);
    c.newpath();
    c.arc(0.5, 0.5, 0.5, 0, 360);
}

void PSProcedureSet::ovalPath(DrawContext& c, double width, double height, double x, double y)
{
    if (width == 0 || height == 0) {
        qWarning("ovalPath skipped: an empty ellipse would divide by zero");
        return;
    }
    oval(c, width, height, x, y);
    c.closepath();
    // Undone in the reverse order of oval. The path does not move, because its points were already
    // transformed when they were added.
    c.scale(1 / width, 1 / height);
    c.translate(-x, -y);
}

void PSProcedureSet::ff02(DrawContext& c, double gray, double width, double height, double x, double y)
{
    oval(c, width, height, x, y);
    // Filling consumes the path, so it happens in a saved state and the outline still finds the
    // path afterwards.
    c.gsave();
    c.eofill();
    c.grestore();
    c.setgray(gray);
    // Without this the pen would be stretched by the oval's scale and the line would vary in
    // thickness. The default matrix stays in force afterwards, so a caller that needs its own must
    // save it.
    c.initmatrix();
    c.stroke();
}

void PSProcedureSet::ffr2(DrawContext& c, double gray, double x, double y, double width, double height)
{
    c.rectfill(x, y, width, height);
    c.setgray(gray);
    c.rectstroke(x, y, width, height);
}

void PSProcedureSet::line(DrawContext& c, double dx, double dy, double x, double y)
{
    c.moveto(x, y);
    c.rlineto(dx, dy);
    c.stroke();
}

void PSProcedureSet::SU(DrawContext& c, int lineJoin, int lineCap, double lineWidth, double flatness, double miterLimit)
{
    c.setmiterlimit(miterLimit);
    c.setflat(flatness);
    c.setlinewidth(lineWidth);
    c.setlinecap(lineCap);
    c.setlinejoin(lineJoin);
    // Saved after the settings, so the matching grestore, which is left to the caller, returns to
    // these parameters.
    c.gsave();
}

void PSProcedureSet::arrow(DrawContext& c, double angle, double x, double y)
{
    c.newpath();
    // The tip is set before the rotation, so (x, y) is read in the caller's system and only the
    // offsets turn. At angle 0 the barbs lie 10 behind the tip and the notch 7 behind it.
    c.moveto(x, y);
    c.rotate(angle);
    c.rlineto(-10, 3);
    c.rlineto(3, -3);
    c.rlineto(-3, -3);
    c.closepath();
    c.gsave();
    c.setlinejoin(0);
    c.stroke();
    c.grestore();
    c.fill();
    c.rotate(-angle);
}

void PSProcedureSet::plainarrow(DrawContext& c, double angle, double x0, double y0, double x1, double y1, double x2, double y2)
{
    c.gsave();
    c.newpath();
    c.translate(x0, y0);
    c.moveto(0, 0);
    c.rotate(angle);
    c.lineto(x1, y1);
    c.lineto(x2, y2);
    c.lineto(x1, -y1);
    c.closepath();
    c.gsave();
    c.setlinejoin(0);
    c.stroke();
    c.grestore();
    c.fill();
    c.grestore();
}

// Starts on the bottom edge and runs up the left side; closepath draws the bottom. Both control
// points of a corner curve sit on the corner itself, so the curve passes radius/8 from each side,
// squarer than a quarter circle (about 0.29 radius). A radius above half the shorter side makes a
// straight length negative and the edges run backwards.
void PSProcedureSet::roundedRectanglePath(DrawContext& c, double x, double y, double width, double height, double radius)
{
    double r = radius, straightV = height - 2 * r, straightH = width - 2 * r;
    c.moveto(x + r, y);
    c.rcurveto(-r, 0, -r, 0, -r, r);
    c.rlineto(0, straightV);
    c.rcurveto(0, r, 0, r, r, r);
    c.rlineto(straightH, 0);
    c.rcurveto(r, 0, r, 0, r, -r);
    c.rlineto(0, -straightV);
    c.rcurveto(0, -r, 0, -r, -r, -r);
    c.closepath();
}

void PSProcedureSet::frrb(DrawContext& c, double x, double y, double width, double height, double radius)
{
    c.translate(0.5, 0.5);
    roundedRectanglePath(c, x, y, width, height, radius);
    c.stroke();
    c.translate(-0.5, -0.5);
}

void PSProcedureSet::firb(DrawContext& c, double x, double y, double width, double height, double radius)
{
    // The same half-unit shift as in frrb, so that fill and outline coincide when ffrb combines
    // them.
    c.translate(0.5, 0.5);
    roundedRectanglePath(c, x, y, width, height, radius);
    c.fill();
    c.translate(-0.5, -0.5);
}

void PSProcedureSet::rbp(DrawContext& c, double x, double y, double width, double height, double radius)
{
    roundedRectanglePath(c, x, y, width, height, radius);
}

void PSProcedureSet::pieceOfRadius(DrawContext& c, double length, double radius)
{
    c.rlineto(0, length);
    c.rcurveto(0, radius, 0, radius, radius, radius);
    // Turns the system so that the next side is again drawn "up". Four calls add up to a full
    // turn, which leaves the matrix as it was.
    c.rotate(-90);
}

// The box has its lower left corner at the origin and is larger than the straight lengths by twice
// the radius: 80 by 40 with radius 10 gives 100 by 60.
void PSProcedureSet::roundBoxSides(DrawContext& c, double straightWidth, double straightHeight, double radius)
{
    c.moveto(0, radius);
    pieceOfRadius(c, straightHeight, radius);
    pieceOfRadius(c, straightWidth, radius);
    pieceOfRadius(c, straightHeight, radius);
    pieceOfRadius(c, straightWidth, radius);
    c.closepath();
}

void PSProcedureSet::strokedRoundBox(DrawContext& c, double straightWidth, double straightHeight, double radius)
{
    roundBoxSides(c, straightWidth, straightHeight, radius);
    c.stroke();
}

void PSProcedureSet::filledRoundBox(DrawContext& c, double straightWidth, double straightHeight, double radius)
{
    roundBoxSides(c, straightWidth, straightHeight, radius);
    c.fill();
}

void PSProcedureSet::roundBoxPath(DrawContext& c, double straightWidth, double straightHeight, double radius)
{
    roundBoxSides(c, straightWidth, straightHeight, radius);
}

void PSProcedureSet::ffrb(DrawContext& c, double gray, double x, double y, double width, double height, double radius)
{
    firb(c, x, y, width, height, radius);
    c.setgray(gray);
    frrb(c, x, y, width, height, radius);
}

void PSProcedureSet::rbox(DrawContext& c, double angle, double x, double y, double width, double height)
{
    c.translate(x + width / 2, y + height / 2);
    c.rotate(angle);
    c.rectstroke(-width / 2, -height / 2, width, height);
}

void PSProcedureSet::rboxfilled(DrawContext& c, double angle, double x, double y, double width, double height)
{
    c.translate(x + width / 2, y + height / 2);
    c.rotate(angle);
    c.rectfill(-width / 2, -height / 2, width, height);
}

namespace {

// The fill in the current colour inside a saved state, then the outline in the gray level.
template <class Fill, class Outline>
void fillThenOutline(DrawContext& c, double gray, Fill fill, Outline outline)
{
    // Both steps move the origin and rotate by themselves. Without the restore in between, an
    // angle of 30 would turn the outline by 60.
    c.gsave();
    fill();
    c.grestore();
    c.setgray(gray);
    outline();
}

} // namespace

void PSProcedureSet::rffb(DrawContext& c, double gray, double angle, double x, double y, double width, double height)
{
    fillThenOutline(c, gray, [&] { rboxfilled(c, angle, x, y, width, height); },
                    [&] { rbox(c, angle, x, y, width, height); });
}

void PSProcedureSet::roval(DrawContext& c, double angle, double x, double y, double width, double height)
{
    c.translate(x + width / 2, y + height / 2);
    c.rotate(angle);
    // Saved after the move and rotation but before oval's scale, so the caller's grestore drops
    // only the scale and path and keeps the turned system. Each caller must supply that grestore.
    c.gsave();
    oval(c, width, height, -width / 2, -height / 2);
}

void PSProcedureSet::rotatedOval(DrawContext& c, double angle, double x, double y, double width, double height, bool filled)
{
    roval(c, angle, x, y, width, height);
    c.initmatrix();
    filled ? c.fill() : c.stroke();
    c.grestore();
}

void PSProcedureSet::rovalstroke(DrawContext& c, double angle, double x, double y, double width, double height)
{
    rotatedOval(c, angle, x, y, width, height, false);
}

void PSProcedureSet::rovalfill(DrawContext& c, double angle, double x, double y, double width, double height)
{
    rotatedOval(c, angle, x, y, width, height, true);
}

void PSProcedureSet::rofs(DrawContext& c, double gray, double angle, double x, double y, double width, double height)
{
    fillThenOutline(c, gray, [&] { rovalfill(c, angle, x, y, width, height); },
                    [&] { rovalstroke(c, angle, x, y, width, height); });
}

// Maps x to width - x: with width 200, 30 lands on 170. A second call with the same width cancels
// the first.
void PSProcedureSet::flipH(DrawContext& c, double width)
{
    c.translate(width, 0);
    c.scale(-1, 1);
}

void PSProcedureSet::flipV(DrawContext& c, double height)
{
    c.translate(0, height);
    c.scale(1, -1);
}

namespace {

// The walk of pathtext over the flattened path: the variables of pathtextdict.
struct PathTextWalk {
    DrawContext& c;
    const QByteArray& text;
    // pathdist is the path length walked so far; setdist is the starting offset plus the widths of
    // the characters set.
    double pathdist = 0, setdist = 0;
    int charcount = 0;
    double newx = 0, newy = 0, oldx = 0, oldy = 0, firstx = 0, firsty = 0;
    // ovr carries the text position over a corner, relative to the end of the last segment. cpx
    // and cpy are in device space, so they stay valid while setchar changes the matrix.
    double ovr = 0, cpx = 0, cpy = 0, dx = 0, dy = 0;

    double& nextCharHalfWidth() { return c.procedureVariables()[PSProcedureSet::nextCharHalfWidthKey]; }

    void moveto(double x, double y)
    {
        newx = firstx = x;
        newy = firsty = y;
        // Only the carry is cleared; pathdist and setdist run on across sub-paths.
        ovr = 0;
        QPointF device = c.transform(newx, newy);
        cpx = device.x();
        cpy = device.y();
    }

    void lineto(double x, double y)
    {
        oldx = newx;
        oldy = newy;
        newx = x;
        newy = y;
        dx = newx - oldx;
        dy = newy - oldy;
        double dist = std::sqrt(dx * dx + dy * dy);
        // Avoids dividing by zero, for instance when closepath finds the point already at the
        // start of the sub-path.
        if (dist == 0)
            return;
        QPointF device = c.transform(oldx + dx / dist * ovr, oldy + dy / dist * ovr);
        cpx = device.x();
        cpy = device.y();
        pathdist += dist;
        for (;;) {
            getNextWidth();
            // A character is set only if its start plus the stored half width still lies on the
            // path walked so far; otherwise it waits for the next segment.
            if (setdist + nextCharHalfWidth() <= pathdist) {
                if (charcount >= text.size())
                    break;
                setchar();
            } else {
                // With setdist 97 and pathdist 100 this is -3, so the next segment begins its text
                // 3 before the corner, measured along its own direction. A positive value begins
                // it past the corner.
                ovr = setdist - pathdist;
                break;
            }
        }
    }

    void closepath()
    {
        double x = firstx, y = firsty;
        lineto(x, y);
        moveto(x, y);
    }

    void getNextWidth()
    {
        if (charcount + 1 < text.size())
            nextCharHalfWidth() = c.stringwidth(text.mid(charcount + 1, 1)).x() / 2;
    }

    void setchar()
    {
        QByteArray character = text.mid(charcount, 1);
        ++charcount;
        double charwidth = c.stringwidth(character).x();
        c.gsave();
        QPointF origin = c.itransform(cpx, cpy);
        c.translate(origin.x(), origin.y());
        double angle = std::atan2(dy, dx) * 180 / M_PI;
        c.rotate(angle < 0 ? angle + 360 : angle);
        c.moveto(0, 0);
        c.show(character);
        // Read after show has advanced the point, and converted to device space before grestore
        // drops the rotation. This is where the next character on the segment starts.
        QPointF end = c.currentpoint().value_or(QPointF());
        QPointF device = c.transform(end.x(), end.y());
        cpx = device.x();
        cpy = device.y();
        c.grestore();
        setdist += charwidth;
    }
};

} // namespace

void PSProcedureSet::pathtext(DrawContext& c, const QByteArray& text, double offset)
{
    if (!c.currentfont().isSet()) {
        qWarning("pathtext skipped: no current font");
        return;
    }
    PathTextWalk walk{c, text};
    walk.setdist = offset;
    c.gsave();
    // Curves become short lines, so the walk needs only lineto, and the curveto visitor just logs.
    c.flattenpath();
    DrawContext::PathVisitor visitor;
    visitor.moveto = [&](double x, double y) { walk.moveto(x, y); };
    visitor.lineto = [&](double x, double y) { walk.lineto(x, y); };
    visitor.curveto = [](double, double, double, double, double, double) { qWarning("pathtext: Error"); };
    visitor.closepath = [&] { walk.closepath(); };
    c.pathforall(visitor);
    // Brings back the unflattened path, which newpath then discards; the text is painted and the
    // path is used up.
    c.grestore();
    c.newpath();
}
