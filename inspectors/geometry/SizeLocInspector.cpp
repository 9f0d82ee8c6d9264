/*
 * Shows the bounds of the view's selected graphic in four fields and turns typed or nudged values
 * into changes of the selection. A typed value is converted to points and checked by
 * acceptedPoints, then perform enters one change record, sends the setter through the controller
 * and loads the fields again. The text last put in each field is kept in shown_, which serves both
 * to notice a pending edit and to restore a field whose text is no number. The y field counts down
 * from the top of the page while graphics count up from the bottom, so y is flipped on the way in
 * and out.
 */
#include "inspectors/geometry/SizeLocInspector.h"
#include "app/AppVorlanDesign.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/MoveToGraphicsChange.h"
#include "canvas/undo/MoveXGraphicsChange.h"
#include "canvas/undo/MoveYGraphicsChange.h"
#include "canvas/undo/SizeByGraphicsChange.h"
#include "canvas/undo/SizeHeightGraphicsChange.h"
#include "canvas/undo/SizeToGraphicsChange.h"
#include "canvas/undo/SizeWidthGraphicsChange.h"
#include "graphics/GeometryBound.h"
#include "graphics/Graphic.h"
#include "inspectors/InspectorController.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QLocale>
#include <cmath>

QUILLO_DEFINE_CLASS(SizeLocInspector, EffectInspector)

namespace {

// Points in one length unit: showIn divides by it and pointsFrom multiplies by it. With a factor
// of 72, 144 points show as 2, and a typed 2 reads as 144 points.
float unitFactor()
{
    return AppVorlanDesign::currentConversion();
}

}

SizeLocInspector::SizeLocInspector()
{
    addOutlet(QStringLiteral("originX"), &originX_);
    addOutlet(QStringLiteral("originY"), &originY_);
    addOutlet(QStringLiteral("sizeW"), &sizeW_);
    addOutlet(QStringLiteral("sizeH"), &sizeH_);
    addOutlet(QStringLiteral("sizeNudgeMatrix"), &sizeNudgeMatrix_);
    addOutlet(QStringLiteral("locNudgeMatrix"), &locNudgeMatrix_);
    addActions<SizeLocInspector>({{"nudgeSize", &SizeLocInspector::nudgeSize},
                                  {"nudgeLoc", &SizeLocInspector::nudgeLoc},
                                  {"setWidthDimension", &SizeLocInspector::setWidthDimension},
                                  {"setHeightDimension", &SizeLocInspector::setHeightDimension},
                                  {"setDimension", &SizeLocInspector::setDimension},
                                  {"setXOrigin", &SizeLocInspector::setXOrigin},
                                  {"setYOrigin", &SizeLocInspector::setYOrigin},
                                  {"setOrigin", &SizeLocInspector::setOrigin}});
}

SizeLocInspector::~SizeLocInspector() = default;

void SizeLocInspector::finalInit()
{
    for (TextField* field : {originX_.get(), originY_.get(), sizeW_.get(), sizeH_.get()})
        if (field) field->setFloatingPointFormat(false, 4, 2);
}

void SizeLocInspector::loadInspector(const QList<Graphic*>&, GraphicView* view)
{
    loadBoundsOf(view ? view->selectedGraphic() : nullptr, view);
}

void SizeLocInspector::takeValuesFromGXG(Graphic* graphic)
{
    loadBoundsOf(graphic, graphicView());
}

void SizeLocInspector::loadBoundsOf(Graphic* graphic, GraphicView*)
{
    if (!graphic) {
        for (TextField* field : {originX_.get(), originY_.get(), sizeW_.get(), sizeH_.get()})
            if (field) {
                field->setStringValue(QString());
                // The blank is remembered as well, so an emptied field does not count as edited.
                shown_.insert(field, QString());
            }
        return;
    }
    loadBounds(graphic->bounds());
}

void SizeLocInspector::loadBounds(const NSRect& rect)
{
    oldBounds_ = rect;
    showIn(sizeW_.get(), rect.size.width);
    showIn(sizeH_.get(), rect.size.height);
    showIn(originX_.get(), rect.origin.x);
    // A rectangle's origin is its lower edge, so its height comes off too. On a page 792 high, a
    // graphic at y 700 with height 50 shows 42 points from the top.
    showIn(originY_.get(), viewHeight() - rect.origin.y - rect.size.height);
}

void SizeLocInspector::showIn(TextField* field, float points)
{
    if (!field) return;
    field->setFloatValue(points / unitFactor());
    // The text is read back after the field has formatted it. Keeping the number instead would
    // make any digits lost in formatting look like an edit.
    shown_.insert(field, field->stringValue());
}

// Compares text, not numbers, so the same number typed in another form counts as edited. Callers
// therefore compare the points with the graphic's bounds as well.
bool SizeLocInspector::edited(const TextField* field) const
{
    return field && field->stringValue() != shown_.value(field);
}

float SizeLocInspector::viewHeight() const
{
    GraphicView* view = graphicView();
    return view ? view->bounds().size.height : 0;
}

// A typed value times the factor can overflow a float: such a value is no value.
std::optional<float> SizeLocInspector::pointsFrom(TextField* field) const
{
    const std::optional<float> typed = field ? field->numberValue() : std::nullopt;
    if (!typed) return std::nullopt;
    const float points = *typed * unitFactor();
    return std::isfinite(points) ? std::optional<float>(points) : std::nullopt;
}

// Text that is no number gives the field its value back; a number past the bound, or a size below one
// point, is refused with the reason. Unless Extra_Precise is on, a value is the whole point nearest it.
std::optional<float> SizeLocInspector::acceptedPoints(TextField* field, Measure measure)
{
    const std::optional<float> points = pointsFrom(field);
    // A number that overflows in conversion ends here too. Only this field gets its text back, and
    // no panel opens.
    if (!points) {
        if (field) showStoredValueIn(field);
        return std::nullopt;
    }
    // The minimum is tested in points and before rounding: a typed 0.01 with a factor of 72 is
    // 0.72 points and is refused, although it would round to 1.
    if (measure == Measure::Size && !(*points >= 1)) {
        refuse(localized("Quillo", "A width or height is a positive number of at least 1 point."));
        return std::nullopt;
    }
    if (!GeometryBound::holds(*points)) {
        refuse(boundReason());
        return std::nullopt;
    }
    // Halves round away from zero: 10.5 becomes 11 and -10.5 becomes -11.
    return VDGetDefaultBoolValue(QStringLiteral("Extra_Precise")) ? *points : std::round(*points);
}

void SizeLocInspector::showStoredValueIn(TextField* field)
{
    field->setStringValue(shown_.value(field));
}

// The fields show the selection's values again, and the person reads why.
void SizeLocInspector::refuse(const QString& reason)
{
    // This loads all four fields, so an edit still pending in another field is dropped as well. It
    // comes before the panel, so the stored values are back while the person reads the reason.
    reloadBounds();
    NSRunAlertPanel(localized("Quillo", "Size and Position"), reason, localized("vorlanLib", "OK"));
}

float SizeLocInspector::nudgeStep(unsigned modifierFlags)
{
    if (!VDGetDefaultBoolValue(QStringLiteral("Extra_Precise"))) return 1;
    return (modifierFlags & NSAlternateKeyMask) ? 0.25f : 0.5f;
}

// The buttons are tagged 0 left, 1 right, 2 up, 3 down; the page's y axis points up.
NSPoint SizeLocInspector::nudgeVector(Object* sender) const
{
    // A sender that is no matrix, or a tag outside 0 to 3, gives the zero vector, which both nudge
    // methods take as nothing to do. For a size, right and up mean wider and higher. The modifier
    // keys come from the current event because the action carries only its sender.
    auto* matrix = dynamic_cast<Matrix*>(sender);
    const Event* event = NSApp ? NSApp->currentEvent() : nullptr;
    const float step = nudgeStep(event ? event->modifierFlags() : 0);
    switch (matrix ? matrix->selectedTag() : -1) {
    case 0: return NSMakePoint(-step, 0);
    case 1: return NSMakePoint(step, 0);
    case 2: return NSMakePoint(0, step);
    case 3: return NSMakePoint(0, -step);
    default: return NSMakePoint(0, 0);
    }
}

void SizeLocInspector::perform(Ref<Change> change, const char* setter, const AttributeValue& value)
{
    GraphicView* view = graphicView();
    if (!controller() || !view) return;
    // The bound is checked for the whole selection before a ChangeScope exists, so a refused value
    // drops the record unused and changes no graphic.
    if (!GeometryBound::holdsAfter(view->slist(), QString::fromLatin1(setter), value))
        return refuse(boundReason());
    {
        // A typed place is already what it is to be (whole points unless Extra_Precise): the move
        // takes it as it is, wherever the graphic stood before.
        const Graphic::ExactMoves exact;
        // The scope takes over the record, which is empty from here on. Being declared after
        // exact, the scope is destroyed first, so the record closes while exact moves still hold.
        ChangeScope scope(std::move(change), view);
        controller()->graphicsPerform(QString::fromLatin1(setter), value);
    }
    // Runs after the block has closed the record, so the fields show what the graphics made of the
    // value, not what was typed.
    reloadBounds();
}

void SizeLocInspector::reloadBounds()
{
    GraphicView* view = graphicView();
    loadBoundsOf(view ? view->selectedGraphic() : nullptr, view);
}

void SizeLocInspector::nudgeSize(Object* sender)
{
    const NSPoint vector = nudgeVector(sender);
    if (vector.x == 0 && vector.y == 0) return;
    perform(makeRef<SizeByGraphicsChange>(graphicView(), vector), "changeSizeBy:",
            AttributeValue(NSMakeSize(vector.x, vector.y)));
}

// The view moves the graphics itself here, without perform, so the record and the fields are not
// handled there: lastChanceInNudge follows the move, and the fields are loaded last, from the
// moved graphic.
void SizeLocInspector::nudgeLoc(Object* sender)
{
    GraphicView* view = graphicView();
    const NSPoint vector = nudgeVector(sender);
    if (!view || (vector.x == 0 && vector.y == 0)) return;
    view->moveGraphicsBy(vector, true);
    view->lastChanceInNudge();
    if (Window* window = view->window()) window->flushWindow();
    reloadBounds();
}

void SizeLocInspector::setWidthDimension(Object*)
{
    if (const std::optional<float> width = acceptedPoints(sizeW_.get(), Measure::Size))
        perform(makeRef<SizeWidthGraphicsChange>(graphicView(), *width), "setWidthTo:", AttributeValue(*width));
}

void SizeLocInspector::setHeightDimension(Object*)
{
    GraphicView* view = graphicView();
    Graphic* first = view ? view->selectedGraphic() : nullptr;
    const std::optional<float> width = pointsFrom(sizeW_.get());
    // A width typed but not yet applied goes along with the height, so both make one record;
    // setting the height alone would reload the fields and lose it. Both tests are needed: retyped
    // text may mean the same width, and formatted text may differ slightly from the stored width
    // without an edit. The width is read with pointsFrom, so a bad one raises no panel at this
    // point.
    if (first && width && edited(sizeW_.get()) && *width != first->bounds().size.width) return setDimension();
    if (const std::optional<float> height = acceptedPoints(sizeH_.get(), Measure::Size))
        perform(makeRef<SizeHeightGraphicsChange>(view, *height), "setHeightTo:", AttributeValue(*height));
}

// Nothing is sent until both values are accepted, so a bad width cannot leave the height changed
// alone. A refused height returns before the width is looked at, which keeps it to one panel.
void SizeLocInspector::setDimension(Object*)
{
    const std::optional<float> height = acceptedPoints(sizeH_.get(), Measure::Size);
    if (!height) return;
    const std::optional<float> width = acceptedPoints(sizeW_.get(), Measure::Size);
    if (!width) return;
    const NSSize size = NSMakeSize(*width, *height);
    perform(makeRef<SizeToGraphicsChange>(graphicView(), size), "sizeToSize:", AttributeValue(size));
}

void SizeLocInspector::setXOrigin(Object*)
{
    if (const std::optional<float> x = acceptedPoints(originX_.get(), Measure::Place))
        perform(makeRef<MoveXGraphicsChange>(graphicView(), *x), "setXTo:", AttributeValue(*x));
}

void SizeLocInspector::setYOrigin(Object*)
{
    GraphicView* view = graphicView();
    Graphic* first = view ? view->selectedGraphic() : nullptr;
    const std::optional<float> x = pointsFrom(originX_.get());
    // As with width and height, an x still pending is set together with y in one record.
    if (first && x && edited(originX_.get()) && *x != first->bounds().origin.x) return setOrigin();
    const std::optional<float> y = acceptedPoints(originY_.get(), Measure::Place);
    if (!y) return;
    // The setter wants the upper edge measured from the bottom: 42 typed on a page 792 high gives
    // 750. Rounding happened before this flip, so the distance from the top is the whole number.
    const float top = viewHeight() - *y;
    perform(makeRef<MoveYGraphicsChange>(view, top), "setUpperYTo:", AttributeValue(top));
}

// A place off the page to the right or above it is brought back to 20 points inside its edge.
void SizeLocInspector::setOrigin(Object*)
{
    GraphicView* view = graphicView();
    const std::optional<float> y = acceptedPoints(originY_.get(), Measure::Place);
    if (!y) return;
    const std::optional<float> x = acceptedPoints(originX_.get(), Measure::Place);
    if (!view || !x) return;
    const NSSize page = view->bounds().size;
    NSPoint upperLeft = NSMakePoint(*x, page.height - *y);
    // A flipped y outside the range of a float is dropped without a panel.
    if (!std::isfinite(upperLeft.y)) return;
    // On a page 612 wide, x 700 becomes 592. The upper edge passes the top only when the typed y
    // is negative: -30 on a page 792 high gives 822, brought back to 772. Places to the left of
    // the page or below it go through as typed.
    if (upperLeft.x > page.width) upperLeft.x = page.width - 20;
    if (upperLeft.y > page.height) upperLeft.y = page.height - 20;
    perform(makeRef<MoveToGraphicsChange>(view, upperLeft), "moveUpperLeftTo:", AttributeValue(upperLeft));
}
