#pragma once
#include <QByteArray>
#include <QString>

// The named drawing operations of the program: each one draws one step into the current drawing
// context (DrawContext::current()), mostly by calling a procedure of the procedure library
// (drawAll.h) with its numbers. A PostScript writer writes them as that PostScript; the other
// contexts carry them out natively, so every output draws the same. Arguments are in points and
// degrees, grays from 0 (black) to 1 (white). Without a current context an operation logs and does
// nothing.

// Graphics state.
void PSSetNewParameters(int lineCap, int lineJoin, float lineWidth, float flatness, float miterLimit);
void PSTurnAntiAliasOn();
void PSTurnAntiAliasOff();
void PSConditionalTurnAntiAliasOn();
void PSConditionalTurnAntiAliasOff();
void VDsethalftonephase(int x, int y);

// Transforms.
void PSfliph(float width);
void PSflipv(float height);
void VDtranslate(float x, float y);
void VDscale(float sx, float sy);
void VDrotate(float angle);
void PSshear(float c, float d);
void PSshear2(float c, float d);
void PSinvertshear2(float c, float d);

// Path operators.
void VDmoveto(float x, float y);
void VDlineto(float x, float y);
void VDcurveto(float x1, float y1, float x2, float y2, float x3, float y3);
void VDclosepath();
void VDnewpath();
void VDstroke();
void VDfill();
void VDsetlinewidth(float width);
void VDnewmove(float x, float y);
void VDsavenew();
void VDsavenewmove(float x, float y);
void VDnewmoverotate(float x, float y, float angle);
void VDmoveline(float x1, float y1, float x2, float y2);
void VDmovelinestroke(float x1, float y1, float x2, float y2);

// Plain shapes: the gray is the outline's; fills use the current colour. The PSr forms turn the shape
// by the angle about its centre and leave the coordinate system there.
void PSOval2(float gray, float x, float y, float width, float height);
void PSFramedOval(float x, float y, float width, float height);
void PSFilledOval(float x, float y, float width, float height);
void PSNewFramedOval(float x, float y, float width, float height, float sx, float sy);
void PSovalpath(float x, float y, float width, float height);
void PSrOval(float gray, float angle, float x, float y, float width, float height);
void PSrFramedOval(float angle, float x, float y, float width, float height);
void PSrFilledOval(float angle, float x, float y, float width, float height);
void PSRectangle2(float gray, float x, float y, float width, float height);
void PSFramedRectangle(float x, float y, float width, float height);
void PSFilledRectangle(float x, float y, float width, float height);
void PSrectpath(float x, float y, float width, float height);
void PSrRectangle(float gray, float angle, float x, float y, float width, float height);
void PSrFramedRectangle(float angle, float x, float y, float width, float height);
void PSrFilledRectangle(float angle, float x, float y, float width, float height);
void PSFramedRoundBox(float radius, float x, float y, float width, float height);
void PSFilledRoundBox(float radius, float x, float y, float width, float height);
void PSRoundBox(float gray, float radius, float x, float y, float width, float height);
void PSrFramedRoundBox(float angle, float radius, float x, float y, float width, float height);
void PSrFilledRoundBox(float angle, float radius, float x, float y, float width, float height);
void PSrRoundBox(float gray, float angle, float radius, float x, float y, float width, float height);
void PSNewFramedRoundBox(float radius, float straightWidth, float straightHeight);
void PSNewFilledRoundBox(float radius, float straightWidth, float straightHeight);
void PSNewRoundBoxPath(float radius, float straightWidth, float straightHeight);
void PSLine(float x, float y, float dx, float dy);
void PSCurve(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
void PSCurvePath(float x0, float y0, float x1, float y1, float x2, float y2, float x3, float y3);
void PSArrow(float x, float y, float angle);

// Text. Strings are bytes in the font's encoding (Windows-1252 for the text faces).
void PSpathtext(const QByteArray& text, float offset);
void PSinnermoveto(float halfWidth, float radius, float angle);
void PSoutermoveto(float halfWidth, float radius, float angle);
void PSinnercomeback(float radius, float angle);
void PSoutercomeback(float radius, float angle);
// Leaves the outline of the text in the current font on the context's operand stack, to be taken
// off top first with PSgetint and PSgetfloat: -9000 and the number of closed sub-paths; -7000, y and
// x of the point after the text; then each sub-path from the last: -8000, its element count n and its
// n elements from the last, each a tag (-5000 curveto, -6000 lineto, -7000 moveto) followed by its
// numbers from the last (y3 x3 y2 x2 y1 x1, or y x). Coordinates are in the font's space: points at
// the font's size, origin at the start of the text, y up.
void PSGenerateBezPathInfoAboutString(const QByteArray& text);
// The same stream for text no byte encoding holds, its characters found in the face's own character map;
// a character the face lacks gives no contour but still advances.
void PSGenerateBezPathInfoAboutText(const QString& text);

// Patterns.
void PSSetPattern(const QString& patternName);
void PSbboxrect(float x0, float y0, float x1, float y1, float width, float height);

// Panel and ruler glyphs.
void PStick(float x1, float y1, float x2, float y2);
void PScenterCircle(float x, float y, float radius, float gray);
void PScenterRect(float x, float y, float halfWidth, float halfHeight, float gray);
void PSarrow(float dx, float dy, float headLength, float gray, float lineWidth);
void PScross(float x, float y, float size, float gray, float lineWidth);
void PSsun(float x, float y, float gray);
void PSskewbox2(float x, float y, float halfWidth, float unused, float knob);

// Reading back: take the top of the current context's operand stack. False, with nothing taken, when
// it is empty or (PSgetint) when the top is not an integer.
bool PSgetint(int* value);
bool PSgetfloat(float* value);
// Waits until the context has carried out what it was sent: the contexts here always have.
void PSWait();
