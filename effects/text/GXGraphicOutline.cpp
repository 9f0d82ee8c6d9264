/*
 * Converts each character of a text effect into Bezier contours by having PostScript code leave
 * the character's outline as numbers on the operand stack and popping them off again.
 * makeOutlineInView walks the string, keeps the running origin and restores the stack after each
 * character. readCharacter unpacks one character, readContour rebuilds one contour backwards, and
 * place moves its points when the text runs round a circle. The drawing context's stack is the
 * channel between the generating and reading halves, so nothing else may push to it between them.
 */
#include "effects/text/GXGraphicOutline.h"
#include "canvas/page/GraphicView.h"
#include "effects/paths/OutlinePaths.h"
#include "effects/text/GXGraphic.h"
#include "effects/text/GXGraphicLayout.h"
#include "effects/paths/MPolyBez.h"
#include "graphics/AttributeRows.h"
#include "graphics/PSOperations.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/text/Font.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QtGlobal>

// The comma expression runs the registration while static objects are initialised and gives the
// constant its value.
static const bool gxGraphicOutlineRegistered = (GXGraphicOutline::registerAttributes(), true);

namespace {

enum Tag { CurveTag = -5000, LineTag = -6000, MoveTag = -7000, CloseTag = -8000, CountTag = -9000 };

// The smallest number of values an element takes on the stack: two coordinates and its tag.
constexpr int LeastElementValues = 3;

// Reads the stream of one character off the stack, the numbers from the top.
class StreamReader {
public:
    explicit StreamReader(PSOperandStack& stack) : stack_(stack) {}

    int integer()
    {
        int value = 0;
        // A number may arrive as a real, so -5000.0 is popped as one and truncated to the tag
        // -5000.
        if (!stack_.popInteger(&value)) {
            float real = 0;
            stack_.popReal(&real);
            value = int(real);
        }
        return value;
    }
    float real()
    {
        float value = 0;
        stack_.popReal(&value);
        return value;
    }
    NSPoint point()
    {
        // y lies above x on the stack. Popping it in its own statement fixes the order, which two
        // calls inside one argument list would not.
        const float y = real();
        return NSMakePoint(real(), y);
    }
    // Whether n elements can still stand on the stack.
    bool holds(int elements) const { return elements >= 0 && qint64(elements) * LeastElementValues <= stack_.count(); }

private:
    PSOperandStack& stack_;
};

void logTag(const char* expected, int found) { qWarning("Error: %s tag expected, found: %d", expected, found); }

// Reflects a point through another: (1, 2) through (4, 4) gives (7, 6).
NSPoint mirror(NSPoint point, NSPoint through) { return NSMakePoint(2 * through.x - point.x, 2 * through.y - point.y); }

// One contour of k elements, read from the last to the first; false when it cannot be read whole.
bool readContour(StreamReader& in, int k, std::vector<float>& points, std::vector<std::uint8_t>& ops)
{
    // Each element owns six floats: slot 0 is the control point coming in, slot 1 the point itself
    // and slot 2 the control point going out.
    points.assign(std::size_t(k) * 6, 0.0f);
    ops.assign(std::size_t(k), MPoly::LineTo);
    auto set = [&points](int point, int slot, NSPoint p) {
        points[std::size_t(6 * point + 2 * slot)] = p.x;
        points[std::size_t(6 * point + 2 * slot) + 1] = p.y;
    };
    auto get = [&points](int point, int slot) {
        return NSMakePoint(points[std::size_t(6 * point + 2 * slot)], points[std::size_t(6 * point + 2 * slot) + 1]);
    };
    for (int j = k - 1; j >= 0; --j) {
        const int tag = in.integer();
        if (tag == CurveTag || tag == LineTag) {
            // A segment needs a point before it. At j = 0 the write to element j - 1 below would
            // fall in front of the array.
            if (j == 0) {
                logTag("MOVETO", tag);
                return false;
            }
            ops[std::size_t(j)] = tag == CurveTag ? MPoly::CurveTo : MPoly::LineTo;
            const NSPoint end = in.point();
            // A line has no control points in the stream, so its end point serves for both. The
            // first control point belongs to the element before, which is why it goes into slot 2
            // of j - 1.
            const NSPoint c2 = tag == CurveTag ? in.point() : end;
            const NSPoint c1 = tag == CurveTag ? in.point() : end;
            set(j, 1, end);
            set(j, 0, c2);
            set(j - 1, 2, c1);
        } else if (tag == MoveTag) {
            // The stream gives no outgoing control for the last element and no incoming one for
            // the first, so each is mirrored from its opposite control. The last element was
            // filled earlier, since reading runs backwards.
            ops[std::size_t(j)] = MPoly::MoveTo;
            set(j, 1, in.point());
            set(k - 1, 2, mirror(get(k - 1, 0), get(k - 1, 1)));
        } else {
            logTag("MOVETO, LINETO, or CURVETO", tag);
        }
    }
    set(0, 0, mirror(get(0, 2), get(0, 1)));
    return true;
}

}

namespace {
// The contour's points, read at the glyph's own origin, moved to where the matrix puts them; the path's
// origin is where the glyph's origin goes.
void place(std::vector<float>& points, const PSMatrix& placement, NSPoint* origin)
{
    // Points are kept relative to the mapped origin. If the matrix sends (0, 0) to (100, 50) and
    // (10, 0) to (110, 50), the point is stored as (10, 0) and the origin as (100, 50).
    double ox = 0, oy = 0;
    placement.map(0, 0, ox, oy);
    for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
        double x = 0, y = 0;
        placement.map(points[i], points[i + 1], x, y);
        points[i] = float(x - ox);
        points[i + 1] = float(y - oy);
    }
    *origin = NSMakePoint(float(ox), float(oy));
}
}

QList<Ref<MPolyBez>> GXGraphicOutline::readCharacter(DrawContext& context, NSPoint origin, NSPoint* advance,
                                                     const PSMatrix* placement)
{
    StreamReader in(context.operandStack());
    QList<Ref<MPolyBez>> contours;
    int tag = in.integer();
    int count = 0;
    // With a wrong tag the count stays 0, so no contour is built, though the advance is still
    // looked for.
    if (tag == CountTag)
        count = in.integer();
    else
        logTag("NUMPATHS", tag);
    tag = in.integer();
    if (tag == MoveTag)
        *advance = in.point();
    else
        logTag("MOVETO", tag);
    // Rejects a count before it drives the loop: 5 contours need at least 15 values on the stack.
    if (!in.holds(count)) {
        logTag("NUMPATHS", count);
        return contours;
    }
    for (int c = 0; c < count; ++c) {
        tag = in.integer();
        int k = 0;
        if (tag == CloseTag)
            k = in.integer();
        else
            logTag("CLOSEPATH", tag);
        // A contour needs at least one element, and k also sizes the arrays in readContour.
        // Contours finished so far are still returned.
        if (k < 1 || !in.holds(k)) {
            logTag("CLOSEPATH", k);
            return contours;
        }
        std::vector<float> points;
        std::vector<std::uint8_t> ops;
        if (!readContour(in, k, points, ops))
            return contours;
        Ref<MPolyBez> path = Graphic::make<MPolyBez>();
        path->init();
        // With a placement, place overwrites this and the origin argument has no effect.
        NSPoint at = origin;
        if (placement)
            place(points, *placement, &at);
        // Passes the index of the last element, not the number of elements: 4 elements give 3.
        path->initWithPoints(std::move(points), std::move(ops), k - 1, at.x, at.y);
        contours.append(path);
    }
    return contours;
}

QList<Ref<Graphic>> GXGraphicOutline::makeOutlineInView(GXGraphic& text, PageViewServices* view)
{
    QList<Ref<Graphic>> made;
    if (!view || !text.font() || text.string().isEmpty())
        return made;
    NSPoint origin = NSMakePoint(NSMinX(text.bounds()) + 1, NSMinY(text.bounds()) + text.baseline() + 2);
    const float xscale = text.xscale();
    // Text set on a circle keeps its circle: each character's outline goes where the effect draws it.
    const QList<PSMatrix> placements = GXGraphicLayout::circleGlyphPlacements(text);
    view->lockFocus();
    // Asked for after lockFocus, which makes the view's context current; the early return must
    // therefore unlock too.
    DrawContext* ctx = DrawContext::current();
    if (!ctx) {
        view->unlockFocus();
        return made;
    }
    ctx->selectfont(text.font()->fontName(), text.font()->pointSize());
    const QString string = text.string();
    const QList<int> starts = GXGraphic::composedCharacterStarts(string);
    for (int i = 0; i < starts.size(); ++i) {
        // i counts composed characters while starts[i] is a position in the string, so they part
        // once a character takes more than one code unit.
        const QString character = GXGraphic::getNextChar(string, starts[i]);
        ctx->gsave();
        // Remembers the stack height before the outline is pushed, so that whatever a broken
        // stream leaves can be dropped below and the next character's reading starts from its own
        // numbers.
        const int depth = ctx->operandStack().count();
        if (text.isUnicode())
            PSGenerateBezPathInfoAboutText(character);
        else
            PSGenerateBezPathInfoAboutString(Windows1252Encoding::encode(character));
        NSPoint advance = NSMakePoint(0, 0);
        // Kerning is added before the character and unscaled, the advance after it and scaled.
        // From x = 10 with kern 2, advance 8 and scale 1.5, the glyph stands at 12 and the next
        // origin is 24.
        origin.x += text.kernForWhere(i);
        QList<Ref<Graphic>> contours;
        // Circle placements are used only when there is one for each character; otherwise the
        // straight origin applies.
        const bool placed = placements.size() == starts.size();
        for (const Ref<MPolyBez>& path : readCharacter(*ctx, placed ? NSPoint() : origin, &advance,
                                                       placed ? &placements[i] : nullptr))
            contours.append(path);
        while (ctx->operandStack().count() > depth) {
            float leftOver = 0;
            ctx->operandStack().popReal(&leftOver);
        }
        OutlinePaths::processAddList(contours);
        // A view of another kind still gets the paths in the answer, but nothing is inserted.
        // Going from last to first leaves the first contour in front.
        if (GraphicView* page = dynamic_cast<GraphicView*>(view))
            for (auto it = contours.crbegin(); it != contours.crend(); ++it)
                OutlinePaths::insertGraphicNoDraw(*page, it->get());
        made += contours;
        origin.x += xscale * advance.x;
        origin.y += advance.y;
        ctx->grestore();
    }
    view->unlockFocus();
    return made;
}

void GXGraphicOutline::registerAttributes()
{
    AttributeRows<GXGraphic>().add({QLatin1String("makeOutlineInView:"), AttributeType::Id, {},
                                    [](Object& o, const AttributeValue& v) {
                                        // An argument that is not such a view becomes null, for
                                        // which makeOutlineInView returns an empty list.
                                        auto* view = dynamic_cast<PageViewServices*>(v.toObject().get());
                                        makeOutlineInView(static_cast<GXGraphic&>(o), view);
                                    }});
}
