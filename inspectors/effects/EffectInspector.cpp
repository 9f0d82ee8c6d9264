/*
 * Carries an inspector's edit to the selected graphics through the controller, and manages the
 * panel parts that come and go. A recorded edit first passes the geometry check, then opens a
 * ChangeScope, updates the panel and sends the setter, in that order; the unrecorded send goes
 * straight to the controller. The view helpers build on one another too: adoptEnclosedViews nests
 * the flat interface, after which showPart can detach a container with all it holds.
 */
#include "inspectors/effects/EffectInspector.h"
#include "app/AppVorlanDesign.h"
#include "app/controls/SliderDualActing.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/GeometryBound.h"
#include "inspectors/GravixController.h"
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/StringTable.h"
#include <QLocale>
#include <algorithm>

QUILLO_DEFINE_CLASS(EffectInspector, InspectorGV)

GravixController* EffectInspector::gravix() const
{
    return dynamic_cast<GravixController*>(controller());
}

void EffectInspector::record(const char* getter, const char* setter, AttributeType type, const char* name,
                             const AttributeValue& value, const std::function<void()>& panel)
{
    GraphicView* view = graphicView();
    // With no controller or view the panel still follows the control, but no record is started and
    // no setter sent.
    if (!controller() || !view) {
        if (panel) panel();
        return;
    }
    // Checked before the scope opens, so a refused value leaves no record and panel does not run.
    if (!keepsGeometryBound(type, setter, value)) return;
    ChangeScope scope(makeRef<SelectorChange>(view, QString::fromLatin1(getter), QString::fromLatin1(setter),
                                              int(type), QString::fromLatin1(name)),
                      view);
    if (panel) panel();
    controller()->graphicsPerform(QString::fromLatin1(setter), value);
}

QString EffectInspector::boundReason()
{
    // Dividing points by points per unit gives the limit in the current unit: at 72 points to a
    // unit, 1,000,000 becomes 13888.89.
    const float perUnit = AppVorlanDesign::currentConversion();
    const QString limit = QLocale::c().toString(double(GeometryBound::MaxCoordinate / perUnit), 'f', 2);
    return localized("Quillo", "A document holds places and sizes up to 1,000,000 points (%1 %2).")
        .arg(limit, AppVorlanDesign::currentUnitAbbreviation());
}

// A number or switch may grow a graphic's box (its copies' offsets, its shadow, its outline): one that
// would carry a graphic past the geometry bound is refused with the reason, and the panel shows the
// graphic's values again. Colours and names change no box.
bool EffectInspector::keepsGeometryBound(AttributeType type, const char* setter, const AttributeValue& value)
{
    const bool geometric = type == AttributeType::Int || type == AttributeType::Float || type == AttributeType::Bool
        || type == AttributeType::Size || type == AttributeType::Point;
    GraphicView* view = graphicView();
    if (!geometric || !view || GeometryBound::holdsAfter(view->slist(), QString::fromLatin1(setter), value))
        return true;
    // Reloaded before the alert, which is modal, so the old values already show while it is up.
    loadInspector({}, view);
    NSRunAlertPanel(inspectorName(), boundReason(), localized("vorlanLib", "OK"));
    return false;
}

void EffectInspector::setUpGraySlider(SliderDualActing* slider, const char* action)
{
    if (!slider) return;
    slider->setMax(1, false, 0, false);
    slider->setAltStep(0.05f, false, 0);
    slider->setAction(QString::fromLatin1(action));
    slider->setTarget(this);
    slider->setUpTarget(this, QString::fromLatin1(action), true);
}

void EffectInspector::performWithoutRecord(const char* setter, const AttributeValue& value)
{
    if (controller()) controller()->graphicsPerform(QString::fromLatin1(setter), value);
}

void EffectInspector::flip(const char* startGetter, const char* endGetter, const char* startSetter,
                           const char* endSetter, const char* name, ColorWell* startWell, ColorWell* endWell,
                           bool endFirst)
{
    GravixController* app = gravix();
    if (!app || !startWell || !endWell) return;
    // Both colours are held before either well changes; with red at the start and blue at the end,
    // the wells finish blue and red.
    const Ref<Color> a = startWell->color(), b = endWell->color();
    app->flipColors(QString::fromLatin1(startGetter), QString::fromLatin1(endGetter), QString::fromLatin1(startSetter),
                    QString::fromLatin1(endSetter), QString::fromLatin1(name), a, b, endFirst);
    startWell->setColor(b);
    endWell->setColor(a);
}

void EffectInspector::showPart(View* part, View* container, bool show, bool onlyWhenDetached)
{
    if (!part || !container) return;
    if (show) {
        if (!(onlyWhenDetached && isShown(part))) {
            // Taken out of another parent first, since a view has one superview; a part already in
            // this container is left where it stands.
            if (part->superview() != container) part->removeFromSuperview();
            if (!part->superview()) container->addSubview(Ref<View>(part));
        }
    } else if (isShown(part)) {
        Ref<View> kept(part);
        part->removeFromSuperview();
    }
    redisplay(container);
}

// A container draws no ground of its own, so what a detached part showed is drawn over from the top.
void EffectInspector::redisplay(View* container)
{
    if (!container->window()) return;
    View* root = container;
    while (root->superview()) root = root->superview();
    root->displayRect(container->convertRectToView(container->bounds(), root));
    container->window()->flushWindow();
}

void EffectInspector::adoptEnclosedViews(View* content, std::vector<View*> containers)
{
    if (!content) return;
    std::erase(containers, nullptr);
    auto area = [](const View* v) { return v->frame().size.width * v->frame().size.height; };
    // Smallest first puts a control in its innermost container, and that container later moves
    // with its contents into a larger one. It also means that box is read while the container
    // still lies in content, in the same coordinates as the frames it is compared with.
    std::sort(containers.begin(), containers.end(), [&](View* a, View* b) { return area(a) < area(b); });
    for (View* container : containers) {
        const NSRect box = container->frame();
        // A copy of the list, because the loop takes views out of content; its references also
        // keep each view alive between removal and adding.
        for (const Ref<View>& sub : std::vector<Ref<View>>(content->subviews())) {
            if (sub.get() == container) continue;
            const NSRect f = sub->frame();
            if (!NSContainsRect(box, f) || NSEqualRects(box, f)) continue;
            sub->removeFromSuperview();
            // From content's coordinates to the container's: a view at (120, 80) in a container at
            // (100, 50) lands at (20, 30).
            sub->setFrameOrigin(NSMakePoint(f.origin.x - box.origin.x, f.origin.y - box.origin.y));
            container->addSubview(sub);
        }
    }
}
