#pragma once
#include <QPointF>
#include <QRectF>
#include <vector>

// Turns cubic Bézier curves into chords in equal steps of their parameter, as few as keep every
// chord within a quarter pixel of the curve: a shape's outline then lies within a quarter pixel of
// the exact one, well inside the pixel that PostScript's default flatness allows.
class CubicFlattener {
public:
    // Appends the end of every chord of the curve from p1 to p4 (p1 itself is not appended).
    static void flatten(QPointF p1, QPointF p2, QPointF p3, QPointF p4, std::vector<QPointF>& out);

    // The chords QPainter's aliased fill makes of the curve: it is halved until both control points
    // lie within a quarter pixel of the chord (by its Manhattan length), at most nine times. Where a
    // shape's pixels must stay those the painter paints, such as under a clip that it worked out.
    static void flattenAsPainter(QPointF p1, QPointF p2, QPointF p3, QPointF p4, std::vector<QPointF>& out);
    // The same, but a part of the curve whose control points all lie outside one side of the window
    // becomes one chord: its chords would lie there too, and are not made. A filler that paints only
    // within the window paints the same pixels: edges right of its pixels, or in rows it does not
    // paint, change none of them, and edges left of them change the winding of each row by as much
    // as the one chord between their ends does.
    static void flattenAsPainter(QPointF p1, QPointF p2, QPointF p3, QPointF p4, const QRectF& window,
                                 std::vector<QPointF>& out);

    // The same for a curve that is stroked: each chord also turns by at most maximumTurn (from
    // maximumTurnForRadius), so that the outline at the stroke's half width stays near the curve's too.
    static void flattenForStroke(QPointF p1, QPointF p2, QPointF p3, QPointF p4, double maximumTurn,
                                 std::vector<QPointF>& out);

    // The largest turn (in radians) across which a line offset by radius stays within a quarter pixel
    // of its chord; pi (any turn) for a radius within that.
    static double maximumTurnForRadius(double radius);
};
