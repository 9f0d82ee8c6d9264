/*
 * Draws a ruler whose ticks and labels follow from a unit's tick table and the zoom, shows
 * position markers on it and lets guides be dragged out of it. Markers are made by inverting
 * pixels in the window, so the remembered positions must match what is on screen: showing and
 * hiding invert them again to erase them, and painting the background forgets them. Dragging a
 * guide runs its own event loop, which draws the line over the page, moves the markers and at the
 * release hands the position to the page.
 */
#include "canvas/scrolling/RulerView.h"
#include "canvas/scrolling/RulerGuideTarget.h"
#include "canvas/scrolling/TiledScrollView.h"
#include "graphics/VDRect.h"
#include "platform/appkit/views/ClipView.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/FontService.h"
#include <QGuiApplication>
#include <QPainter>
#include <cmath>

QUILLO_DEFINE_CLASS(RulerView, View)

namespace {

// Tick lengths of one label cycle, beginning with the labelled tick. Each table needs as many
// entries as the tick count metricFor pairs it with, since drawing indexes up to that count.
const float inchTicks[] = {12, 3, 6, 3, 9, 3, 6, 3};
const float centimetreTicks[] = {12, 3, 3, 3, 3, 9, 3, 3, 3, 3};
const float pointTicks[] = {12, 3, 3, 9, 3, 3};
const float picaTicks[] = {12, 3, 6, 3, 6, 3, 6, 3, 6, 3};

constexpr double lightGray = 2.0 / 3.0;
constexpr double darkGray = 1.0 / 3.0;
// Where the label line of a horizontal ruler runs, and the offset of a vertical ruler's line from its
// outer edge.
constexpr float labelLine = 16;
constexpr float verticalLineInset = 17;
// Helvetica's descender, for when no font can be loaded (no GUI application).
constexpr float fallbackDescender = 0.207f;

QCursor& horizontalCursor()
{
    static QCursor cursor(Qt::SplitVCursor);
    return cursor;
}

QCursor& verticalCursor()
{
    static QCursor cursor(Qt::SplitHCursor);
    return cursor;
}

} // namespace

RulerView::RulerView() : RulerView(NSRect{}) {}

RulerView::RulerView(NSRect frame) : View(frame)
{
    initFrame(frame, 1.0f, 0);
}

void RulerView::initFrame(NSRect frame, float zoom, int metric)
{
    setFrame(frame);
    // Zero, negative and NaN zooms become 1, because synchToZoom divides by the stored zoom.
    zoom_ = zoom > 0 ? zoom : 1.0f;
    reallySetMetric(metric);
    setFont(QStringLiteral("Helvetica"), 8);
    startX_ = width();
}

// Each row gives the tick table, its tick count, the points between ticks at zoom 1 and the amount
// a label rises by. The default row, also used for unknown codes, repeats every 8 * 9 = 72 points;
// code 2 repeats every 24 points with labels rising by 2, so its labels count units of 12 points.
RulerView::Metric RulerView::metricFor(int code)
{
    switch (code) {
    case 1: return {centimetreTicks, 10, 2.8346457f, 1};
    case 2: return {pointTicks, 6, 4.0f, 2};
    case 3: return {picaTicks, 10, 5.0f, 5};
    default: return {inchTicks, 8, 9.0f, 1};
    }
}

void RulerView::reallySetMetric(int code)
{
    metric_ = code;
    table_ = metricFor(code);
}

void RulerView::setMetric(int code)
{
    reallySetMetric(code);
    redraw();
}

void RulerView::redraw()
{
    redraw(visibleRect());
}

void RulerView::redraw(NSRect rect)
{
    Window* w = window();
    if (!w) return;
    displayRect(rect);
    w->flushWindow();
}

void RulerView::synchToZoom(float zoom)
{
    if (!(zoom > 0) || !std::isfinite(zoom)) return;
    // The ratio needs the old zoom, so zoom_ is replaced only afterwards: going from 1 to 1.5
    // makes a ruler 600 long 900 long.
    float scale = zoom / zoom_;
    NSSize size = bounds().size;
    if (isVertical())
        size.height *= scale;
    else
        size.width *= scale;
    zoom_ = zoom;
    setFrameSize(size);
    redraw();
}

void RulerView::setFont(const QString& postScriptName, float size)
{
    fontName_ = postScriptName;
    fontSize_ = size;
    // The estimate stays when there is no GUI application or the face is not found; otherwise the
    // font's own descender, scaled from font units to the size, replaces it.
    descender_ = fallbackDescender * size;
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (const FontFace* face = FontService::shared().face(postScriptName))
        descender_ = float(std::fabs(face->descender()) / face->unitsPerEm() * size);
}

void RulerView::drawRect(NSRect)
{
    DrawContext* context = DrawContext::current();
    if (!context) return;
    context->selectfont(fontName_, fontSize_);
    if (isVertical())
        drawVertical(bounds());
    else
        drawHorizontal(bounds());
}

// The first tick of the whole ruler and its index in the tick table. A vertical ruler that counts from
// the top places its ticks from the top edge down, so that each label sits a whole number of label
// steps below the top.
RulerView::FirstTick RulerView::firstTick(NSRect b, bool vertical) const
{
    double d = double(table_.interval) * zoom_;
    double cycle = d * table_.numTicks;
    if (!(vertical && countsFromFarEdge_)) return {0, 0};
    // With ticks 9 apart, a cycle of 72 and a height of 100, the first tick is at 1 and its index
    // is (72 + 1 - 28) / 9 = 5. Index 0 is then reached at 28, which is 72 below the top.
    double start = std::fmod(double(b.size.height), d);
    double index = std::rint(std::fmod(cycle + start - std::fmod(double(b.size.height), cycle), cycle) / d);
    // Rounding can give a full cycle, which must wrap to 0 to stay inside the tick table.
    return {start, int(index) % table_.numTicks};
}

QByteArray RulerView::labelFor(double position) const
{
    double labelStep = double(zoom_) * table_.numTicks * table_.interval;
    // Rounding to whole label steps absorbs small errors in the position. In the default metric at
    // zoom 2 a step is 144, so position 288 is labelled 2.
    return QByteArray::number(int(std::rint(position / labelStep)) * table_.howManyInText);
}

// A painted background wipes the inverted lines. Without forgetting them, the next erase would
// invert clean pixels and leave a line behind; at -1 they fall outside bounds that begin at 0,
// where highlightRect draws nothing.
void RulerView::forgetMarkersIn(float low, float high)
{
    for (float* marker : {&lastlp_, &lasthp_, &lastmp_})
        if (*marker >= low && *marker <= high) *marker = -1;
}

void RulerView::drawHorizontal(NSRect b)
{
    DrawContext& c = *DrawContext::current();
    c.setgray(lightGray);
    c.rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    forgetMarkersIn(NSMinX(b), NSMaxX(b));
    c.setgray(darkGray);
    c.rectfill(b.origin.x, b.origin.y, b.size.width, 1);
    c.rectfill(startX_ - 1, b.origin.y, 1, b.size.height);
    c.setgray(0);
    c.rectfill(startX_, labelLine, NSMaxX(b) - startX_, 1);

    c.setlinewidth(0);
    const double d = double(table_.interval) * zoom_;
    const double end = std::rint(NSMaxX(b) - startX_);
    const double top = b.size.height - 2;
    FirstTick first = firstTick(b, false);
    // Labels wait until the ticks are stroked, because their moveto and show would otherwise
    // disturb the path being built.
    QList<std::pair<double, QByteArray>> labels;
    int index = first.index;
    for (int k = 0;; ++k) {
        // Multiplied out rather than summed, so that rounding errors do not pile up along a long
        // ruler.
        double s = first.start + k * d;
        if (s > end) break;
        double x = s + startX_;
        c.moveto(x, top);
        c.lineto(x, top - table_.tickLengths[index]);
        if (index == 0) labels.append({x + 3, labelFor(s)});
        if (++index >= table_.numTicks) index = 0;
    }
    c.stroke();
    for (const auto& [x, text] : labels) {
        c.moveto(x, descender_ + 3);
        c.show(text);
    }
}

void RulerView::drawVertical(NSRect b)
{
    DrawContext& c = *DrawContext::current();
    c.setgray(lightGray);
    c.rectfill(b.origin.x, b.origin.y, b.size.width, b.size.height);
    forgetMarkersIn(NSMinY(b), NSMaxY(b));
    c.setgray(darkGray);
    c.rectfill(b.size.width - 1, b.origin.y, 1, b.size.height);
    c.setgray(0);
    c.rectfill(b.size.width - verticalLineInset, b.origin.y, 1, b.size.height);

    c.setlinewidth(0);
    const double d = double(table_.interval) * zoom_;
    const double end = std::rint(NSMaxY(b));
    FirstTick first = firstTick(b, true);
    QList<std::pair<double, QByteArray>> labels;
    int index = first.index;
    for (int k = 0;; ++k) {
        double s = first.start + k * d;
        if (s > end) break;
        c.moveto(2, s);
        c.lineto(2 + table_.tickLengths[index], s);
        if (index == 0) {
            // Counting from the top, the label gives the distance down from it, so a tick at 28 on
            // a ruler 100 high stands for 72. Its text then goes below the tick instead of above
            // it.
            double value = countsFromFarEdge_ ? b.size.height - s : s;
            labels.append({countsFromFarEdge_ ? s - 10 : s + 2, labelFor(value)});
        }
        if (++index >= table_.numTicks) index = 0;
    }
    c.stroke();
    for (const auto& [y, text] : labels) {
        c.moveto(9, y);
        c.show(text);
    }
}

// ---- Position markers

void RulerView::showPosition(float low, float high)
{
    if (!window()) return;
    lockFocus();
    // The old markers go first, since drawing the new ones overwrites the remembered positions.
    if (notHidden_) drawMarkers(lastlp_, lasthp_, true);
    // Rounded to whole ruler coordinates: 10.3 at zoom 1.5 is 15.45 and gives 15.
    drawMarkers(std::floor(low * zoom_ + 0.5f), std::floor(high * zoom_ + 0.5f), false);
    unlockFocus();
    notHidden_ = true;
}

void RulerView::hidePosition()
{
    // Inverting markers that are not shown would draw them instead of erasing them.
    if (!notHidden_ || !window()) return;
    lockFocus();
    drawMarkers(lastlp_, lasthp_, true);
    unlockFocus();
    notHidden_ = false;
}

// Absolute positions are ruler coordinates as drawn before; others are page positions at the zoom.
void RulerView::drawMarkers(float a, float b, bool absolute)
{
    const bool vertical = isVertical();
    if (!absolute) {
        if (vertical) {
            a -= 1;
            b -= 1;
        } else {
            // Cancels the shift below, so a negative position stays put: with startX_ at 20, -5
            // remains -5 while 30 becomes 50.
            if (a < 0) a -= startX_;
            if (b < 0) b -= startX_;
            a += startX_;
            b += startX_;
        }
    }
    float middle = (a + b) / 2;
    NSRect r = bounds();
    // For a single point all three lines coincide and are inverted three times, which shows as
    // once. An even number of lines would cancel out.
    for (float at : {a, b, middle})
        highlightRect(vertical ? NSMakeRect(r.origin.x, at, r.size.width, 1) : NSMakeRect(at, r.origin.y, 1, r.size.height));
    lastlp_ = a;
    lasthp_ = b;
    lastmp_ = middle;
}

// Inverts the pixels of the rectangle in the window, so that a second highlight restores them.
void RulerView::highlightRect(NSRect rect)
{
    Window* w = window();
    rect = NSIntersectionRect(rect, visibleRect());
    if (!w || NSIsEmptyRect(rect)) return;
    QTransform toDevice = transformToWindow() * w->baseToDevice();
    // Rounded outwards, so that a thin line still covers at least one device pixel when zoomed or
    // shifted.
    QRect device = toDevice.mapRect(QRectF(rect.origin.x, rect.origin.y, rect.size.width, rect.size.height)).toAlignedRect();
    QImage surface = w->backingSurface();
    device &= surface.rect();
    if (device.isEmpty()) return;
    QPainter painter(&surface);
    // Exclusive-or with white turns a channel value of 200 into 55 and, the second time, back into
    // 200. This restores the pixels only if the rectangle maps to the same place both times.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.fillRect(device, QColor(255, 255, 255));
    painter.end();
    w->markBackingDirty(device);
}

TiledScrollView* RulerView::enclosingTiledScrollView() const
{
    for (View* v = superview(); v; v = v->superview())
        if (auto* scrollView = dynamic_cast<TiledScrollView*>(v)) return scrollView;
    return nullptr;
}

void RulerView::updatePosition(NSPoint point)
{
    if (TiledScrollView* scrollView = enclosingTiledScrollView()) {
        Ref<VDRect> mark = VDRect::rect(NSMakeRect(point.x, point.y, 0, 0));
        scrollView->updateRulers(mark.get());
    }
}

// ---- Guides

void RulerView::mouseDown(Event*)
{
    TiledScrollView* scrollView = enclosingTiledScrollView();
    View* page = scrollView ? scrollView->documentView() : nullptr;
    if (!page || !page->window()) return;
    // The guide runs parallel to its ruler, so a vertical ruler gives a vertical guide, placed by
    // its x.
    trackGuide(page, isVertical());
}

void RulerView::drawGuideLine(View* page, NSPoint p, bool vertical)
{
    // Instance drawing lies over the page's own picture, so clearOverlay can remove the line
    // without the page being drawn again.
    DrawContext* c = page->window()->beginInstanceDrawing(page);
    if (!c) return;
    NSSize size = page->bounds().size;
    c->setrgbcolor(1, 0, 0);
    c->setlinewidth(0);
    if (vertical) {
        c->moveto(p.x, 0);
        c->lineto(p.x, size.height);
    } else {
        c->moveto(0, p.y);
        c->lineto(size.width, p.y);
    }
    c->stroke();
    page->window()->endInstanceDrawing();
}

// Follows the mouse until it is released, showing the guide across the page, and adds the guide when
// it is released inside the page along the guide's own axis.
void RulerView::trackGuide(View* page, bool vertical)
{
    Window* w = page->window();
    // Far from any real point, so the first drag is not taken for a repeat.
    NSPoint last = NSMakePoint(-1e30f, -1e30f);
    Ref<Event> event;
    while ((event = w->nextEventMatchingMask(NSLeftMouseDraggedMask | NSLeftMouseUpMask))
           && event->type() != NSLeftMouseUp) {
        NSPoint p = page->convertPointFromView(event->locationInWindow(), nullptr);
        if (p == last) continue;
        w->clearOverlay();
        updatePosition(p);
        drawGuideLine(page, p, vertical);
        w->flushWindow();
        last = p;
    }
    w->clearOverlay();
    // When the events end without a release, the last dragged point counts; if there was no drag,
    // the far-off starting value fails the page test below.
    NSPoint p = event ? page->convertPointFromView(event->locationInWindow(), nullptr) : last;
    updatePosition(p);
    w->flushWindow();

    NSSize size = page->bounds().size;
    // The edges themselves are refused: on a page 600 wide, a vertical guide at 0 or 600 is
    // dropped and one at 599.5 is added, whatever its y.
    bool onPage = vertical ? (p.x > 0 && p.x < size.width) : (p.y > 0 && p.y < size.height);
    if (!onPage) return;
    if (auto* target = dynamic_cast<RulerGuideTarget*>(page)) target->guideInsertedAt(vertical ? p.x : p.y, vertical);
}

void RulerView::resetCursorRects()
{
    NSRect visible = visibleRect();
    if (NSIsEmptyRect(visible)) return;
    addCursorRect(visible, isVertical() ? verticalCursor() : horizontalCursor());
}

void RulerView::setGuideCursors(const QCursor& horizontal, const QCursor& vertical)
{
    // Both cursors are shared by all rulers, and resetCursorRects picks up the new ones when it
    // next runs.
    horizontalCursor() = horizontal;
    verticalCursor() = vertical;
}
