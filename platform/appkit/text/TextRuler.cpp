/*
 * Shows the scale, indents and tab stops of a text view's selected paragraph and turns mouse
 * presses into edits of them. Text positions become ruler positions through xForTextPosition, and
 * presses come back through its inverse, textPositionForX, so drawing and hit testing agree at any
 * zoom. The paragraph's attributes are asked of the client anew for drawing and for hit testing,
 * with no copy kept here. A finished press goes through apply, which hands the client an edit,
 * tells its delegate the undo name if something changed, and asks for a redraw.
 */
#include "platform/appkit/text/TextRuler.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/text/TextView.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(TextRuler, View)

namespace {
// The ruler's parts from its bottom edge up: the tab strip, the scale with its labels, the indents.
constexpr float TabStrip = 8;
constexpr float MarkerSize = 6;
// Measured in the ruler's own coordinates, not in text points, so markers are as easy to hit when
// the page is zoomed out.
constexpr float HitSlop = 4;
// The undo names of the ruler's changes.
const QString IndentName = QStringLiteral("Indent");
const QString TabStopsName = QStringLiteral("Tab Stops");
constexpr double lightGray = 0.82, darkGray = 0.33;
}

// Code 1 is the centimetre, 72 / 2.54 points; 2 is the point, 3 the pica, and the rest the inch.
float TextRuler::pointsPerUnit(int code)
{
    switch (code) {
    case 1: return 28.346457f;
    case 2: return 1;
    case 3: return 12;
    default: return 72;
    }
}

void TextRuler::setUnits(int code)
{
    // An unknown code falls back to 0, inches, which keeps units_ within 0 to 3.
    units_ = code >= 0 && code <= 3 ? code : 0;
    setNeedsDisplay(true);
}

// Where a position of the text (points from its left edge) stands on the ruler, through the window,
// so that the page's zoom and scrolling are followed.
float TextRuler::xForTextPosition(float position) const
{
    // Without a client or a window, ruler and text coordinates coincide; textPositionForX then
    // finds zero 0 and scale 100 and returns its x unchanged as well.
    if (!client_ || !client_->window() || !window()) return position;
    const NSPoint origin = client_->textOrigin();
    const NSPoint inWindow = client_->convertPointToView(NSMakePoint(origin.x + position, origin.y), nullptr);
    return convertPointFromView(inWindow, nullptr).x;
}

float TextRuler::textPositionForX(float x) const
{
    // Inverts the mapping from two samples, which relies on its being linear. With the text's edge
    // at 40 and a zoom of 1.5, zero is 40 and scale 150, so x 115 gives 75 * 100 / 150 = 50
    // points. A scale of zero is not divided by.
    const float zero = xForTextPosition(0);
    const float scale = xForTextPosition(100) - zero;
    return scale > 0 ? (x - zero) * 100 / scale : x;
}

float TextRuler::snapStep() const
{
    // Steps in points: a quarter centimetre, six points, half a pica, or an eighth of an inch.
    switch (units_) {
    case 1: return pointsPerUnit(1) / 4;
    case 2: return 6;
    case 3: return 6;
    default: return 9;
    }
}

TextAttributes TextRuler::paragraph() const
{
    return client_ ? client_->selectedParagraphAttributes() : TextAttributes();
}

float TextRuler::textWidth() const
{
    return client_ ? client_->containerWidth() : 0;
}

void TextRuler::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    // drawScale and drawMarkers dereference the current context without a check and rely on this
    // return.
    if (!context) return;
    const NSRect b = bounds();
    context->setgray(lightGray);
    context->rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    context->setgray(darkGray);
    context->rectfill(b.origin.x, b.origin.y, b.size.width, 1);
    const float left = xForTextPosition(0);
    const float right = xForTextPosition(textWidth());
    // The text's own width is white, as the page is.
    context->setgray(1);
    context->rectfill(left, TabStrip, std::max(0.0f, right - left), b.size.height - TabStrip - MarkerSize - 2);
    drawScale(left, right);
    drawMarkers(paragraph());
}

// Ticks at eighths (inches), millimetres, six points or picas; labels at each whole unit (every 72
// points, every 6 picas).
void TextRuler::drawScale(float left, float right)
{
    DrawContext& c = *DrawContext::current();
    const float unit = pointsPerUnit(units_);
    const int ticksPerLabel = units_ == 1 ? 10 : units_ == 2 ? 12 : units_ == 3 ? 6 : 8;
    const float labelEvery = units_ == 2 ? 72 : units_ == 3 ? 72 : unit;
    const float tick = labelEvery / float(ticksPerLabel);
    const float perPoint = (xForTextPosition(100) - left) / 100;
    // Ticks closer than 2 units would run together, so the whole scale is left out, labels
    // included. In inches a tick is 72 / 8 = 9 points, so it shows from about 0.23 units per point
    // up.
    if (!(perPoint > 0) || tick * perPoint < 2) return;
    c.setgray(0);
    c.setlinewidth(0);
    const float base = TabStrip + 1;
    const float labelsAt = base + 10;
    c.selectfont(QStringLiteral("Helvetica"), 8);
    for (int k = 0;; ++k) {
        // Computed from k rather than added up, so rounding errors do not grow along the ruler.
        const float x = left + float(k) * tick * perPoint;
        // The half unit keeps a tick that rounding puts just past the right edge; the cap on k
        // bounds the loop.
        if (x > right + 0.5f || k > 100000) break;
        const bool labelled = k % ticksPerLabel == 0;
        const float length = labelled ? 8 : k % (ticksPerLabel / 2) == 0 ? 5 : 3;
        c.moveto(std::round(x) + 0.5, base);
        c.lineto(std::round(x) + 0.5, base + length);
        if (labelled && k > 0) {
            // Paints the ticks gathered so far and empties the path, so that the label's moveto
            // and show start afresh.
            c.stroke();
            // The label counts units, not ticks: in picas k = 6 gives 1 * 72 / 12 = 6, in points k
            // = 12 gives 72.
            const float count = float(k / ticksPerLabel) * labelEvery / unit;
            c.moveto(std::round(x) + 2, labelsAt);
            c.show(QByteArray::number(count, 'g', 4));
        }
    }
    c.stroke();
}

void TextRuler::drawMarkers(const TextAttributes& p)
{
    DrawContext& c = *DrawContext::current();
    const float top = bounds().size.height - 1;
    auto triangle = [&](float x, float tipY, float baseY) {
        c.newpath();
        c.moveto(x, tipY);
        c.lineto(x - MarkerSize / 2, baseY);
        c.lineto(x + MarkerSize / 2, baseY);
        c.closepath();
        c.fill();
    };
    c.setgray(0);
    // First line: pointing down from the top; left: pointing up below it; right: pointing up.
    triangle(xForTextPosition(p.firstLineIndent), top - MarkerSize, top);
    triangle(xForTextPosition(p.leftIndent), top - MarkerSize, top - 2 * MarkerSize);
    // The right indent is measured inward from the right edge: 36 in a width of 468 stands at 432.
    triangle(xForTextPosition(textWidth() - p.rightIndent), top - MarkerSize, top - 2 * MarkerSize);
    for (float stop : p.tabStops) {
        const float x = std::round(xForTextPosition(stop));
        c.rectfill(x, 1, 1, TabStrip);
        c.rectfill(x, 1, 4, 1.5);
    }
}

// Tests in order, and the first hit wins: on the tab strip the lowest-numbered stop, above it the
// first-line indent, then the left before the right. The left and right band reaches up through
// the first-line marker's row. tabIndex is written for a tab hit alone.
TextRuler::Marker TextRuler::markerAt(NSPoint point, int* tabIndex) const
{
    const TextAttributes p = paragraph();
    const float top = bounds().size.height - 1;
    auto near = [&](float position) { return std::fabs(xForTextPosition(position) - point.x) <= HitSlop; };
    if (point.y <= TabStrip + 1) {
        for (int i = 0; i < p.tabStops.size(); ++i)
            if (near(p.tabStops[i])) {
                if (tabIndex) *tabIndex = i;
                return Marker::Tab;
            }
        return Marker::None;
    }
    if (point.y >= top - MarkerSize && near(p.firstLineIndent)) return Marker::FirstLine;
    if (point.y >= top - 2 * MarkerSize - 1) {
        if (near(p.leftIndent)) return Marker::Left;
        if (near(textWidth() - p.rightIndent)) return Marker::Right;
    }
    return Marker::None;
}

void TextRuler::apply(const QString& name, const std::function<void(TextAttributes&)>& edit)
{
    if (client_) {
        // The edit changes the attributes it is handed, so its limits must come from those, not
        // from the paragraph the ruler shows.
        const ParagraphStyleEdit made = client_->editSelectedParagraphs(edit);
        if (made.changesAnything() && client_->delegate())
            client_->delegate()->textViewDidEditParagraphStyles(client_, name, made);
    }
    setNeedsDisplay(true);
}

// The marker follows the mouse, snapped to the scale's step, within the text's width; the text changes
// once, when the mouse goes up. A press elsewhere on the tab strip or the scale adds a tab stop.
void TextRuler::mouseDown(Event* event)
{
    Window* w = window();
    if (!client_ || !w) return;
    const NSPoint start = convertPointFromView(event->locationInWindow(), nullptr);
    int tab = -1;
    Marker marker = markerAt(start, &tab);
    const float width = textWidth();
    const float step = snapStep();
    auto snapped = [&](float x) {
        // Rounding comes before clamping, so the text's edge can be reached even off the step:
        // with step 9 and width 100, a press at 106 rounds to 108 and is clamped to 100.
        const float position = std::round(textPositionForX(x) / step) * step;
        return std::clamp(position, 0.0f, std::min(width, TextAttributes::LargestIndent));
    };
    if (marker == Marker::None) {
        const float at = snapped(start.x);
        // A press that misses the indent markers but lies in their rows adds no tab stop.
        if (start.y > bounds().size.height - 2 * MarkerSize - 1) return;
        apply(TabStopsName, [at](TextAttributes& a) {
            if (a.tabStops.size() >= TextAttributes::MostTabStops || a.tabStops.contains(at)) return;
            // Inserting at the lower bound keeps the stops ascending, which the search itself
            // needs: 72 goes between 36 and 108.
            a.tabStops.insert(std::lower_bound(a.tabStops.begin(), a.tabStops.end(), at), at);
        });
        return;
    }
    NSPoint last = start;
    Ref<Event> next;
    while ((next = w->nextEventMatchingMask(NSLeftMouseDraggedMask | NSLeftMouseUpMask)) && next->type() != NSLeftMouseUp)
        last = convertPointFromView(next->locationInWindow(), nullptr);
    // The release has its own position, which counts over the last drag; if the loop ended without
    // an event, the last drag stands.
    if (next) last = convertPointFromView(next->locationInWindow(), nullptr);
    const float at = snapped(last.x);
    // Height alone decides this, since sideways the position is clamped to the text. It matters
    // for tab stops, which are removed when dropped there.
    const bool offTheRuler = last.y < -HitSlop || last.y > bounds().size.height + HitSlop;
    // The stop is known by its value rather than its index, because an edited paragraph may hold
    // it at another place in its list.
    const float original = tab >= 0 ? paragraph().tabStops.value(tab) : 0;
    apply(marker == Marker::Tab ? TabStopsName : IndentName, [&](TextAttributes& a) {
        switch (marker) {
        // The first line may not start beyond the right indent: with width 468 and right indent
        // 36, a drop at 450 gives 432.
        case Marker::FirstLine: a.firstLineIndent = std::min(at, width - a.rightIndent); break;
        case Marker::Left: a.leftIndent = std::min(at, width - a.rightIndent); break;
        // Turns the position into a distance from the right edge, stopping at the further in of
        // the two left-hand indents.
        case Marker::Right: a.rightIndent = std::clamp(width - at, 0.0f, width - std::max(a.leftIndent, a.firstLineIndent)); break;
        case Marker::Tab:
            // Taken out before the insertion, so a stop dropped where it was is put back, and one
            // dropped on another merges with it.
            a.tabStops.removeOne(original);
            if (!offTheRuler && !a.tabStops.contains(at)) a.tabStops.insert(std::lower_bound(a.tabStops.begin(), a.tabStops.end(), at), at);
            break;
        case Marker::None: break;
        }
    });
}
