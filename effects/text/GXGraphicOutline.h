#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Ref.h"
#include <QList>

class DrawContext;
class GXGraphic;
class Graphic;
class MPolyBez;
class PageViewServices;
struct PSMatrix;

// A text effect's text turned into editable closed Bezier paths, one a glyph contour, where the straight
// layout of the text lies on the page, or for text set on a circle where the effect draws each character. Each character's outline comes as a tagged number stream on the
// drawing context's operand stack (moveto x y -7000, lineto x y -6000, curveto x1 y1 x2 y2 x3 y3 -5000,
// closepath k -8000 after k elements, the move to the advance point, the contour count and -9000 on
// top), read from the top. Straight text keeps only its font, its size, the kerning and the x scale.
class GXGraphicOutline {
public:
    // The contours of every character inserted in front, selected, without drawing; answers the paths.
    static QList<Ref<Graphic>> makeOutlineInView(GXGraphic& text, PageViewServices* view);
    // Reads one character's stream off the context's operand stack: its contours placed at the origin
    // and its advance. A tag that is not the one expected is logged and reading goes on; counts that the
    // stack cannot hold, or a segment before the contour's first point, end the character.
    // With a placement, the contours go where it puts the glyph's own space.
    static QList<Ref<MPolyBez>> readCharacter(DrawContext& context, NSPoint origin, NSPoint* advance,
                                              const PSMatrix* placement = nullptr);

    static void registerAttributes();
};
