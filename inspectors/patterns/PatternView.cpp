/*
 * Edits a pattern's tile on a page where bbox_ marks the tile's area. Graphics are copied in
 * shifted by the box's origin and copied out shifted back, so a pattern's coordinates count from
 * the box's lower left corner. Changes reach the editor through updateInspector, which calls the
 * controller's ok unless dontUpdate_ is set or text is being edited. A press near the box's edges
 * reshapes the box instead of touching graphics. Dropped patterns and pattern files are handed to
 * the controller, and pasted images are turned away.
 */
#include "inspectors/patterns/PatternView.h"
#include "canvas/exchange/PasteboardTypes.h"
#include "canvas/mouse/TrackingEvents.h"
#include "effects/text/GXGraphic.h"
#include "inspectors/patterns/MakePattern.h"
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternFiles.h"
#include "graphics/groups/Group.h"
#include "graphics/pictures/Image.h"
#include "graphics/PSOperations.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/pasteboard/ColorPasteboard.h"
#include "platform/appkit/pasteboard/DraggingInfo.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/dps/DrawContext.h"
#include "platform/foundation/Exception.h"
#include <QFileInfo>
#include <cmath>
#include <optional>

QUILLO_DEFINE_CLASS(PatternView, GraphicViewVorlanDesign)

namespace {

constexpr float TrailGray = 1.0f / 3;

// The line that follows the pointer while a tile box edge is dragged, drawn over the view.
class EdgeTrail {
public:
    EdgeTrail(PatternView& view, const PatternView::EdgeHits& hits) : view_(view), hits_(hits) {}
    // Leaving the scope takes the line off the window, so trackEdges needs no erase of its own,
    // even when an exception ends the drag.
    ~EdgeTrail() { erase(); }
    EdgeTrail(const EdgeTrail&) = delete;
    EdgeTrail& operator=(const EdgeTrail&) = delete;

    void show(NSPoint p)
    {
        Window* window = view_.window();
        // The former line goes first, so just one position is shown at a time. Without a window or
        // context nothing is drawn and shown_ stays false.
        erase();
        DrawContext* context = window ? window->beginInstanceDrawing(&view_) : nullptr;
        if (!context)
            return;
        const NSSize size = view_.bounds().size;
        context->setgray(TrailGray);
        // In PostScript a width of zero is the thinnest line the device can draw, whatever the
        // zoom.
        context->setlinewidth(0);
        if (hits_.left || hits_.right) {
            context->moveto(p.x, 0);
            context->lineto(p.x, size.height);
        }
        if (hits_.top || hits_.bottom) {
            context->moveto(0, p.y);
            context->lineto(size.width, p.y);
        }
        context->stroke();
        window->endInstanceDrawing();
        shown_ = true;
    }
    void erase()
    {
        if (!shown_)
            return;
        if (Window* window = view_.window())
            window->clearOverlay();
        shown_ = false;
    }

private:
    PatternView& view_;
    PatternView::EdgeHits hits_;
    bool shown_ = false;
};

// One axis of the box after its low or high edge was released at v.
void moveEdge(float& low, float& high, bool lowHit, bool highHit, float v)
{
    // An edge pulled past its opposite turns the box over: for 10 to 50, a low edge released at 70
    // gives 50 to 70, and a high edge released at 4 gives 4 to 10. If both edges were hit, the low
    // one moves.
    if (lowHit) {
        if (v < high) {
            low = v;
        } else {
            low = high;
            high = v;
        }
    } else if (highHit) {
        if (v > low) {
            high = v;
        } else {
            high = low;
            low = v;
        }
    }
    // A box that has become too small grows at its high edge; the low edge stays where it was put.
    if (high - low < PatternView::MinimumTileSize)
        high = low + PatternView::MinimumTileSize;
}

}

PatternView::PatternView() { initPatternView(); }

PatternView::PatternView(NSRect frame) : GraphicViewVorlanDesign(frame) { initPatternView(); }

void PatternView::initPatternView()
{
    setGridSpacing(GridSpacing);
    setGridVisible(true);
    bbox_ = defaultBox(bounds().size);
    // All three actions share one handler, so none of them gets round the check for images.
    auto paste = [this](Object* sender) { pasteKeepingImagesOut(sender); };
    addAction(QStringLiteral("paste"), paste);
    addAction(QStringLiteral("pasteAndLink"), paste);
    addAction(QStringLiteral("link"), paste);
}

NSRect PatternView::defaultBox(NSSize bounds)
{
    return NSMakeRect(std::floor(bounds.width - DefaultTileSize) / 2 + 1, std::floor((bounds.height - DefaultTileSize) / 2 + 2),
                      DefaultTileSize, DefaultTileSize);
}

void PatternView::setShowPattern(bool flag)
{
    showPattern_ = flag;
    cleanUpDirt(this);
}

// ---- Graphics in and out

void PatternView::setGraphics(const QList<Ref<Graphic>>& graphics)
{
    // The graphics are deep copies, so editing here leaves the given pattern's own graphics alone.
    // With the box at (100, 100), one at (5, 5) lands at (105, 105). Walking backwards while
    // prepending keeps the front-to-back order.
    const NSPoint origin = bbox_.origin;
    if (controller_)
        controller_->reset(this);
    state_.glist.clear();
    state_.slist.clear();
    for (auto it = graphics.crbegin(); it != graphics.crend(); ++it) {
        Ref<Graphic> copy = (*it)->deepCopy();
        copy->moveBy(&origin);
        state_.glist.prepend(copy);
    }
    getSelection();
}

// Undoes the shift of setGraphics with the box's present origin. If the box has moved from x 100
// to 90 meanwhile, a graphic at 105 comes out at 15 instead of 5, so moving the box moves the
// drawing within the tile.
QList<Ref<Graphic>> PatternView::allGraphicsCopied() const
{
    const NSPoint back = NSMakePoint(-bbox_.origin.x, -bbox_.origin.y);
    QList<Ref<Graphic>> copies;
    copies.reserve(state_.glist.size());
    for (const Ref<Graphic>& graphic : state_.glist) {
        Ref<Graphic> copy = graphic->deepCopy();
        copy->moveBy(&back);
        copies.append(copy);
    }
    return copies;
}

// ---- Drawing

void PatternView::drawPageBorder(const NSRect& rect)
{
    drawAdditionalGraphics(rect);
}

void PatternView::drawAdditionalGraphics(const NSRect&)
{
    const NSSize size = bounds().size;
    PSbboxrect(NSMinX(bbox_), NSMinY(bbox_), NSMaxX(bbox_), NSMaxY(bbox_), size.width, size.height);
}

bool PatternView::setZoom(float zoom)
{
    return GraphicViewVorlanDesign::setZoom(zoom, true, NoCacheAboveZoom);
}

// ---- Edits handed to the editor

void PatternView::updateInspector()
{
    // Whether text is being edited is read before the base class runs, so the answer describes the
    // state at the time of the call.
    const bool editingText = editView() && !editView()->subviews().empty();
    GraphicViewVorlanDesign::updateInspector();
    if (!dontUpdate_ && !editingText && controller_)
        controller_->ok(this);
}

void PatternView::insertGraphic(Graphic* graphic)
{
    // Holds back the editor's update while a GXGraphic is being inserted. The flag is lowered
    // after every insertion, whatever had raised it.
    if (graphic && graphic->isKindOf<GXGraphic>())
        dontUpdate_ = true;
    GraphicViewVorlanDesign::insertGraphic(graphic);
    dontUpdate_ = false;
}

bool PatternView::dragSelectThisRect(NSRect* rect)
{
    const bool answer = GraphicViewVorlanDesign::dragSelectThisRect(rect);
    // Selecting by dragging changes no graphic, so the editor is not told. The flag stays up until
    // the next mouseDown or insertGraphic lowers it.
    dontUpdate_ = true;
    return answer;
}

void PatternView::keyDown(Event* event)
{
    GraphicViewVorlanDesign::keyDown(event);
    const QString keys = event ? event->charactersIgnoringModifiers() : QString();
    if (keys.isEmpty())
        return;
    const char16_t key = keys.at(0).unicode();
    // Just the keys that delete or nudge graphics report a change. The arrow codes are
    // consecutive, from up through down and left to right, so one range covers the four.
    if (key == NSBackspaceCharacter || key == NSDeleteFunctionKey || (key >= NSUpArrowFunctionKey && key <= NSRightArrowFunctionKey))
        updateInspector();
}

// ---- The tile box

PatternView::EdgeHits PatternView::edgesNear(NSPoint p) const
{
    // Dividing by the zoom keeps the reach at 2 points on screen: at zoom 4 it is 0.5 in page
    // units. Each edge counts as a line across the whole view, and near a corner two edges are hit
    // together.
    const float t = 2 / zoom();
    EdgeHits hits;
    hits.bottom = withinTol(t, p.y, NSMinY(bbox_));
    hits.top = withinTol(t, p.y, NSMaxY(bbox_));
    hits.left = withinTol(t, p.x, NSMinX(bbox_));
    hits.right = withinTol(t, p.x, NSMaxX(bbox_));
    return hits;
}

// NSIntegralRect rounds outwards, so an x range of 10.4 to 50.2 becomes 10 to 51. It rounds both
// axes, even if only one edge was dragged.
NSRect PatternView::boxAfterDrag(NSRect box, const EdgeHits& hits, NSPoint release, bool extraPrecise)
{
    float x0 = NSMinX(box), x1 = NSMaxX(box), y0 = NSMinY(box), y1 = NSMaxY(box);
    moveEdge(x0, x1, hits.left, hits.right, release.x);
    moveEdge(y0, y1, hits.bottom, hits.top, release.y);
    const NSRect moved = NSMakeRect(x0, y0, x1 - x0, y1 - y0);
    return extraPrecise ? moved : NSIntegralRect(moved);
}

void PatternView::mouseDown(Event* event)
{
    // A new press ends the hold that an earlier drag selection put on updates.
    dontUpdate_ = false;
    const EdgeHits hits = edgesNear(convertPointFromView(event->locationInWindow(), nullptr));
    if (!hits.any()) {
        GraphicViewVorlanDesign::mouseDown(event);
        return;
    }
    trackEdges(hits);
}

void PatternView::trackEdges(const EdgeHits& hits)
{
    Window* window = this->window();
    if (window)
        window->setAcceptsMouseMovedEvents(true);
    lockFocus();
    TrackingEvents events(window);
    NSPoint release;
    {
        // The inner block ends the trail before the box is changed and redrawn. Repeated events at
        // the same point are skipped, and the final position comes from the mouse-up event, so a
        // press without a drag still sets the edge to the point of release.
        EdgeTrail trail(*this, hits);
        std::optional<NSPoint> previous;
        Ref<Event> e = events.next(TrackingEvents::DragOrUpMask);
        for (; e->type() != NSLeftMouseUp; e = events.next(TrackingEvents::DragOrUpMask)) {
            const NSPoint p = convertPointFromView(e->locationInWindow(), nullptr);
            if (previous && *previous == p)
                continue;
            trail.show(p);
            PSWait();
            previous = p;
        }
        release = convertPointFromView(e->locationInWindow(), nullptr);
    }
    bbox_ = boxAfterDrag(bbox_, hits, release, VDGetDefaultBoolValue(QStringLiteral("Extra_Precise")));
    unlockFocus();
    // The page is redrawn with the new box first, then the editor is told; bbox_ must be set by
    // then, since allGraphicsCopied measures from it.
    cache(bounds(), false);
    flushWindow();
    updateInspector();
    if (window)
        window->setAcceptsMouseMovedEvents(false);
}

// ---- Keeping images out of tiles

bool PatternView::holdsImage(const Graphic* graphic)
{
    if (!graphic)
        return false;
    if (graphic->isKindOf<Image>())
        return true;
    // Groups are searched to any depth, so an image inside a nested group is found too.
    if (const auto* group = dynamic_cast<const Group*>(graphic))
        for (const Ref<Graphic>& component : group->subGraphics())
            if (holdsImage(component.get()))
                return true;
    return false;
}

bool PatternView::allowPasteOf(Graphic* graphic)
{
    if (!holdsImage(graphic))
        return true;
    showImageRefusal();
    return false;
}

void PatternView::showImageRefusal()
{
    NSRunAlertPanel(PatternFiles::alertText("Paste Image"),
                    PatternFiles::alertText("Patterns cannot be made up of EPS or TIFF files - it endangers the windowserver."),
                    PatternFiles::alertText("OK"));
}

void PatternView::pasteKeepingImagesOut(Object* sender)
{
    Pasteboard* pasteboard = Pasteboard::general();
    // A graphics list goes on to paste even if the pasteboard also offers an image; only an image
    // without such a list is refused here.
    const bool list = pasteboard && pasteboard->types().contains(GraphicListPboardType);
    if (!list && Image::canInitWithPasteboard(pasteboard)) {
        showImageRefusal();
        return;
    }
    paste(sender);
}

// ---- Drops

unsigned PatternView::draggingEntered(DraggingInfo* info)
{
    // Colours are looked for first, then patterns, then files. One pattern file among the names is
    // enough to accept the drag, and dragCopyOk remembers that.
    state_.flags.dragCopyOk = false;
    state_.flags.dragLinkOk = false;
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    if (types.contains(NSColorPboardType))
        return acceptsColor(nullptr, convertPointFromView(info->draggingLocation(), nullptr)) ? info->draggingSourceOperationMask()
                                                                                             : NSDragOperationNone;
    if (types.contains(Pattern::PasteboardType))
        return NSDragOperationCopy;
    if (types.contains(NSFilenamesPboardType)) {
        for (const QString& file : pasteboard->propertyListForType(NSFilenamesPboardType))
            if (Pattern::isPatternFile(QFileInfo(file).suffix())) {
                state_.flags.dragCopyOk = true;
                return NSDragOperationCopy;
            }
    }
    return NSDragOperationNone;
}

// Asks about a colour again at each move, since the answer depends on the point under the pointer.
// For files it relies on the flag from draggingEntered instead of going through the names again.
unsigned PatternView::draggingUpdated(DraggingInfo* info)
{
    const QStringList types = info->draggingPasteboard()->types();
    if (types.contains(NSColorPboardType))
        return acceptsColor(nullptr, convertPointFromView(info->draggingLocation(), nullptr)) ? info->draggingSourceOperationMask()
                                                                                             : NSDragOperationNone;
    if (types.contains(Pattern::PasteboardType))
        return NSDragOperationCopy;
    if (types.contains(NSFilenamesPboardType) && state_.flags.dragCopyOk)
        return NSDragOperationCopy;
    return NSDragOperationNone;
}

bool PatternView::performDragOperation(DraggingInfo* info)
{
    Pasteboard* pasteboard = info->draggingPasteboard();
    const QStringList types = pasteboard->types();
    if (types.contains(NSColorPboardType)) {
        Ref<Color> color = ColorPasteboard::colorFromPasteboard(pasteboard);
        const bool taken = color && acceptsColor(color, convertPointFromView(info->draggingLocation(), nullptr));
        if (NSApp)
            NSApp->updateWindows();
        return taken;
    }
    // A pattern drop counts as handled even when no pattern could be read from it; the editor is
    // then left as it was.
    if (types.contains(Pattern::PasteboardType)) {
        if (Ref<Pattern> pattern = Pattern::readPatternFromPasteboard(pasteboard); pattern && controller_)
            controller_->editPattern(pattern);
        return true;
    }
    if (types.contains(NSFilenamesPboardType))
        return openPatternFiles(pasteboard->propertyListForType(NSFilenamesPboardType));
    return true;
}

bool PatternView::openPatternFiles(const QStringList& files)
{
    // The first pattern file that can be read is opened and the rest are ignored. An unreadable
    // one is logged and passed over, so it does not stop a later one; false means none was opened.
    for (const QString& file : files) {
        if (!Pattern::isPatternFile(QFileInfo(file).suffix()))
            continue;
        Ref<Pattern> pattern;
        try {
            pattern = Pattern::readPatternFromFile(file);
        } catch (const Exception& e) {
            qWarning("PATTERN: %s could not be read: %s", qPrintable(file), qPrintable(e.reason()));
            continue;
        }
        if (pattern && controller_) {
            controller_->editPattern(pattern);
            return true;
        }
    }
    return false;
}
