#pragma once
#include <QByteArray>

class DrawContext;

// The procedures of the PostScript procedure library (drawAll.h), carried out natively on a drawing
// context with the same effects as the PostScript: the same path, the same painting, and the same
// changes they leave behind (SU and roval leave a saved graphics state open, oval, rbox and rboxfilled
// leave the coordinate system moved, ff02, rovalstroke and rovalfill end with the default matrix).
// Operands come in the order the PostScript pushes them.
class PSProcedureSet {
public:
    static void acsRect(DrawContext& c, double width, double height, double x, double y);
    static void oval(DrawContext& c, double width, double height, double x, double y);
    static void ovalPath(DrawContext& c, double width, double height, double x, double y);
    static void ff02(DrawContext& c, double gray, double width, double height, double x, double y);
    static void ffr2(DrawContext& c, double gray, double x, double y, double width, double height);
    static void line(DrawContext& c, double dx, double dy, double x, double y);
    static void SU(DrawContext& c, int lineJoin, int lineCap, double lineWidth, double flatness, double miterLimit);
    static void arrow(DrawContext& c, double angle, double x, double y);
    static void plainarrow(DrawContext& c, double angle, double x0, double y0, double x1, double y1, double x2, double y2);
    static void frrb(DrawContext& c, double x, double y, double width, double height, double radius);
    static void firb(DrawContext& c, double x, double y, double width, double height, double radius);
    static void rbp(DrawContext& c, double x, double y, double width, double height, double radius);
    static void pieceOfRadius(DrawContext& c, double length, double radius);
    static void strokedRoundBox(DrawContext& c, double straightWidth, double straightHeight, double radius);
    static void filledRoundBox(DrawContext& c, double straightWidth, double straightHeight, double radius);
    static void roundBoxPath(DrawContext& c, double straightWidth, double straightHeight, double radius);
    static void ffrb(DrawContext& c, double gray, double x, double y, double width, double height, double radius);
    static void rbox(DrawContext& c, double angle, double x, double y, double width, double height);
    static void rboxfilled(DrawContext& c, double angle, double x, double y, double width, double height);
    static void rffb(DrawContext& c, double gray, double angle, double x, double y, double width, double height);
    static void roval(DrawContext& c, double angle, double x, double y, double width, double height);
    static void rovalstroke(DrawContext& c, double angle, double x, double y, double width, double height);
    static void rovalfill(DrawContext& c, double angle, double x, double y, double width, double height);
    static void rofs(DrawContext& c, double gray, double angle, double x, double y, double width, double height);
    static void flipH(DrawContext& c, double width);
    static void flipV(DrawContext& c, double height);
    static void pathtext(DrawContext& c, const QByteArray& text, double offset);

    // The key under which pathtext keeps the half width it measured last, between calls.
    static const QByteArray nextCharHalfWidthKey;

private:
    static void roundedRectanglePath(DrawContext& c, double x, double y, double width, double height, double radius);
    static void roundBoxSides(DrawContext& c, double straightWidth, double straightHeight, double radius);
    static void rotatedOval(DrawContext& c, double angle, double x, double y, double width, double height, bool filled);
};
