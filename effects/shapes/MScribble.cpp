/*
 * Collects a freehand line from a mouse drag and can swap it for a fitted curve. While the
 * Initialized flag is clear, moveCorner hands each drag point to addStrokePoint, which thins them
 * against the shared last added point; once the flag is set, the same call edits points as a
 * polyline. beginStroke, strokePointAdded and endStroke are the hooks through which a derived kind
 * keeps data of its own in step with the points. In all of them length_ is the index of the last
 * point, so a line of length 1 has two points.
 */
#include "effects/shapes/MScribble.h"
#include "effects/paths/MBezier.h"
#include "effects/paths/PointDrag.h"
#include "graphics/ApplicationServices.h"
#include "graphics/AttributeRows.h"
#include "graphics/InspectorServices.h"
#include "graphics/PageViewServices.h"
#include "graphics/shapes/Scribble.h"
#include "graphics/ToolCursors.h"
#include "platform/appkit/events/Event.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/StringTable.h"
#include <cmath>

QUILLO_DEFINE_CLASS(MScribble, MPolyLine)
QUILLO_ARCHIVABLE(MScribble, MPoly::ClassVersion)

static const bool mScribbleAttributesRegistered = (MScribble::registerAttributes(), true);

// Command with the polyline or Bezier tool, or with this one, draws a freehand line that stays freehand.
static const bool freehandTwinsRegistered = [] {
    for (const Class* tool : {&MPolyLine::staticClass(), &MBezier::staticClass(), &MScribble::staticClass()})
        Graphic::setPlainGraphic(*tool, MScribble::staticClass());
    return true;
}();

// The freehand kinds show the application's pencil, the plain freehand stroke's cursor.
static const bool pencilRegistered = (ToolCursors::setCursor(MScribble::staticClass(), [] { return Scribble::cursor(); }), true);

namespace {

// The knob code the freehand drag runs under: it names no point, so moveCorner adds one.
constexpr int StrokeCode = 15;

}

QString MScribble::title() const { return localized("vorlanLib", "Scribble"); }

// One static point serves every freehand graphic, so only one stroke can be under way at a time
// and beginStroke has to reset it.
NSPoint& MScribble::lastAddedPoint()
{
    static NSPoint last = NSMakePoint(0, 0);
    return last;
}

// ---- Creation

bool MScribble::create(Event* event, PageViewServices* view)
{
    if (handledByGraphic(CreationOperation) || handledByMetaGraphic(CreationOperation))
        return MetaGraphic::create(event, view);
    if (!event || !view)
        return false;
    beginStroke(view->grid(view->convertPointFromBase(event->locationInWindow())));
    // The cleared flag is what makes moveCorner append points during the drag; it is set again
    // only after endStroke has run.
    gFlags_.set(Initialized, false);
    select();
    activate();
    PointDrag::track(*this, event, StrokeCode, view);
    endStroke();
    gFlags_.set(Initialized, true);
    // isValid also informs the inspector or the application of the outcome, so it is called once
    // and its answer kept.
    const bool valid = isValid();
    if (valid) {
        select();
        activate();
    } else {
        deselect();
        deactivate();
        view->display();
    }
    return valid;
}

void MScribble::beginStroke(NSPoint origin)
{
    // Storage is emptied before allocateChunk provides room for op 0 and point 0, which are
    // written right after.
    length_ = 0;
    points_.clear();
    ops_.clear();
    allocateChunk();
    ops_[0] = MoveTo;
    // The press position goes into translate2_ and the points are kept relative to it, which is
    // why point 0 is (0, 0).
    translate2_ = origin;
    setPointAt(0, NSMakePoint(0, 0));
    lastAddedPoint() = NSMakePoint(0, 0);
    std::fill(bbox_, bbox_ + 4, 0.0f);
    drawRect_ = NSMakeRect(0, 0, 0, 0);
    bounds_ = NSMakeRect(origin.x, origin.y, 0, 0);
}

bool MScribble::addStrokePoint(NSPoint pagePoint)
{
    const NSPoint q = convertPointFromView(pagePoint);
    const NSPoint last = lastAddedPoint();
    // The spacing shrinks as the zoom grows: 4 units at zoom 1, 2 at zoom 2. Each axis is tested
    // alone, so at zoom 1 a move of 3 across and 3 up is dropped, though it is more than 4 long.
    const float spacing = PointSpacing / ApplicationServices::shared().usableZoom();
    if (std::fabs(q.x - last.x) <= spacing && std::fabs(q.y - last.y) <= spacing)
        return false;
    // Room comes first, then the new length, then op and point; strokePointAdded runs last because
    // it relies on length_ naming the finished point.
    makeRoomFor(length_ + 1);
    ++length_;
    ops_[std::size_t(length_)] = LineTo;
    setPointAt(2 * length_, q);
    lastAddedPoint() = q;
    updateBbox(2 * length_);
    strokePointAdded();
    return true;
}

int MScribble::moveCorner(int code, NSPoint point, bool constrain)
{
    if (gFlag(Initialized))
        return MPolyLine::moveCorner(code, point, constrain);
    addStrokePoint(point);
    return code;
}

bool MScribble::isValid()
{
    if (length_ >= 1) {
        if (InspectorServices* controller = ApplicationServices::shared().inspector())
            controller->graphicComplete(this);
        return true;
    }
    ApplicationServices::shared().graphicNotValid();
    return false;
}

float MScribble::naturalAspectRatio() const
{
    // A point box 30 wide and 20 high gives 1.5.
    const float width = bbox_[2] - bbox_[0], height = bbox_[3] - bbox_[1];
    if (!gFlag(Initialized) || width == 0 || height == 0)
        return 0;
    return width / height;
}

// ---- Smoothing

Ref<Graphic> MScribble::smoothAndReplace()
{
    Ref<MBezier> curve = Graphic::make<MBezier>();
    curve->init();
    curve->becomeLike(this);
    if (!curve->interpolateBezierFrom(*this))
        return Ref<Graphic>(this);
    // The curve had no drag of its own to complete it, so the flag is set here.
    curve->setGFlags(curve->gFlags() | (1 << Initialized));
    curve->select();
    curve->activate();
    return curve;
}

void MScribble::registerAttributes()
{
    AttributeRows<MScribble>().getter("smoothAndReplace", &MScribble::smoothAndReplace);
}
