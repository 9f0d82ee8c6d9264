/*
 * Keeps the current page view and graphic and decides which inspector stands in which bay. An
 * entry point such as loadGridInspectorForView stores the view and then places an inspector
 * through addInspector, which swaps views in reallyAddInspector and sends the shown inspector a
 * load from the view's selection. The placeholders null1_ and null2_ stand in a bay that has
 * nothing else to show. Edits run the other way: recordAndPerform opens an undo record and sends
 * the setter to the view. graphicView_ is a plain pointer, so it has to be cleared, as empty()
 * does, before the view is destroyed.
 */
#include "inspectors/InspectorController.h"
#include "canvas/page/GraphicView.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/SelectorChange.h"
#include "graphics/Graphic.h"
#include "inspectors/InspectorGV.h"
#include "platform/appkit/views/Panel.h"
#include "platform/appkit/views/View.h"
#include "platform/appkit/views/Window.h"

QUILLO_DEFINE_ABSTRACT_CLASS(InspectorController, InterfaceOwner)

namespace {
InspectorGV* asGV(Inspector* inspector)
{
    return dynamic_cast<InspectorGV*>(inspector);
}

QList<Graphic*> selectionOf(GraphicView* view)
{
    return view ? view->selectionPointers() : QList<Graphic*>();
}
}

InspectorController::InspectorController()
{
    addOutlet(QStringLiteral("bayOne"), &bayOne_);
    addOutlet(QStringLiteral("bayTwo"), &bayTwo_);
    addOutlet(QStringLiteral("bayOneTitleField"), &bayOneTitleField_);
    addOutlet(QStringLiteral("bayTwoTitleField"), &bayTwoTitleField_);
}

InspectorController::~InspectorController()
{
    // Others may still hold the panel, so it must stop calling this controller.
    if (inspectorPanel_) inspectorPanel_->setDelegate(nullptr);
}

// ---- The panel

void InspectorController::orderFront()
{
    if (inspectorPanel_) inspectorPanel_->orderFront(this);
}

void InspectorController::makeKeyAndOrderFront()
{
    if (inspectorPanel_) inspectorPanel_->makeKeyAndOrderFront(this);
}

void InspectorController::orderOut()
{
    if (inspectorPanel_) inspectorPanel_->orderOut(this);
}

void InspectorController::windowDidMove(Window* window)
{
    if (window) window->saveFrameUsingName(FrameName);
}

// ---- The current page view and graphic

void InspectorController::setCurrGXG(Graphic* graphic)
{
    selectedGraphic_ = Ref<Graphic>(graphic);
}

Graphic* InspectorController::currGXG()
{
    // The view's selection replaces a graphic set earlier with setCurrGXG; without a view the
    // current graphic becomes null.
    selectedGraphic_ = Ref<Graphic>(graphicView_ ? graphicView_->selectedGraphic() : nullptr);
    return selectedGraphic_.get();
}

void InspectorController::setCurrGXGIn(Graphic* graphic, GraphicView* view)
{
    setCurrGXG(graphic);
    graphicView_ = view;
    // Graphic and view are stored first so that an override can read them.
    loadAppropriateInspectors();
}

// ---- Slots

Inspector* InspectorController::graphicInspector()
{
    return scaleRotInspector_.get();
}

Inspector* InspectorController::graphicInspector2()
{
    return graphicInspector_.get();
}

Inspector* InspectorController::sizeLocInspector()
{
    // Made on first use. When the class cannot be made the slot stays null and the next call tries
    // again.
    if (!sizeLocInspector_) sizeLocInspector_ = allocInspectorChild(QStringLiteral("SizeLoc"), 1);
    return sizeLocInspector_.get();
}

// ---- Showing inspectors

Ref<Inspector> InspectorController::allocInspectorChild(const QString& shortName, int bay)
{
    const Class* cls = Class::named(QStringLiteral("%1%2").arg(shortName, QStringLiteral("Inspector")));
    // The subclass test is what permits the static_cast below; "SizeLoc", for example, must lead
    // to an Inspector class called "SizeLocInspector".
    if (!cls || !cls->canMake() || !cls->isSubclassOf(&Inspector::staticClass())) return {};
    Ref<Inspector> inspector(static_cast<Inspector*>(cls->make().get()));
    inspector->setBayNumber(bay);
    inspector->setInspectorName(shortName);
    inspector->setInspector(this);
    return inspector;
}

Ref<Inspector>& InspectorController::inspectorFieldOf(View* bay)
{
    // A view that is not bay one counts as bay two, so callers must pass one of the two bays.
    return bay == bayOne_.get() ? inspectorInBayOne_ : inspectorInBayTwo_;
}

void InspectorController::sendLoadInspector(Inspector* inspector)
{
    if (InspectorGV* gv = asGV(inspector)) gv->loadInspector(selectionOf(graphicView_), graphicView_);
}

// The framework's form, with two bays: an inspector is never shown in both.
void InspectorController::addInspector(Inspector* inspector, View* bay)
{
    Window* window = inspectorPanel_.get();
    // Flushing is off during the swap, so the panel shows the finished bay and not the steps
    // between. The disable has to be paired with the enable below.
    if (window) window->disableFlushWindow();
    // With A in bay one and B in bay two, asking for B in bay one puts null1_ there and leaves B
    // where it is. Asking for A in bay one again skips the swap and only reloads A.
    if (bay == bayOne_.get() && inspector != inspectorInBayOne_.get()) {
        if (!inspector || inspector == inspectorInBayTwo_.get()) inspector = null1_.get();
        reallyAddInspector(inspector, bay);
    } else if (bay != bayOne_.get() && inspector != inspectorInBayTwo_.get()) {
        if (!inspector || inspector == inspectorInBayOne_.get()) inspector = null2_.get();
        reallyAddInspector(inspector, bay);
    }
    sendLoadInspector(inspector);
    if (bay) bay->display();
    if (window) {
        window->enableFlushWindow();
        window->flushWindow();
    }
}

void InspectorController::reallyAddInspector(Inspector* inspector, View* bay)
{
    View* view = inspector ? inspector->view() : nullptr;
    if (bay && !bay->subviews().empty()) {
        // The Ref keeps the outgoing view alive while it leaves its superview.
        Ref<View> leaving = bay->subviews().front();
        leaving->removeFromSuperview();
    }
    Ref<Inspector>& field = inspectorFieldOf(bay);
    if (field) {
        // The old inspector is unloaded while the field still holds it; the assignment below may
        // release the last reference.
        field->unload();
        field->deactivateAllWells();
    }
    field = Ref<Inspector>(inspector);
    if (bay && view) bay->addSubview(Ref<View>(view));
}

// The bay gets its placeholder instead; an inspector that is in neither bay is ignored.
void InspectorController::removeInspector(Inspector* inspector)
{
    if (!inspector) return;
    if (inspector == inspectorInBayOne_.get())
        addInspector(null1_.get(), bayOne_.get());
    else if (inspector == inspectorInBayTwo_.get())
        addInspector(null2_.get(), bayTwo_.get());
}

void InspectorController::empty(View* bay)
{
    addInspector(bay == bayOne_.get() ? null1_.get() : null2_.get(), bay);
}

void InspectorController::empty()
{
    // Both are cleared first, so the placeholders load with an empty selection and a null view.
    selectedGraphic_ = nullptr;
    graphicView_ = nullptr;
    empty(bayOne_.get());
    if (bayTwo_) empty(bayTwo_.get());
}

bool InspectorController::notLoadedYet(const Inspector* inspector) const
{
    return inspector != inspectorInBayOne_.get() && inspector != inspectorInBayTwo_.get();
}

// ---- Entry points

void InspectorController::loadGraphic(Graphic* graphic)
{
    setCurrGXG(graphic);
    if (graphic) takeValuesFromGXG(graphic);
    if (InspectorGV* gv = asGV(inspectorInBayOne_.get())) gv->loadGraphic(graphic, graphicView_);
    if (numberBays_ == 2)
        if (InspectorGV* gv = asGV(inspectorInBayTwo_.get())) gv->loadGraphic(graphic, graphicView_);
}

void InspectorController::updateForView(GraphicView* view)
{
    graphicView_ = view;
    sendLoadInspector(inspectorInBayOne_.get());
}

void InspectorController::defaultInspector(Object*)
{
    if (Graphic* graphic = currGXG())
        loadInspector(graphic->defaultInspector());
    else
        loadViewInspectors();
}

void InspectorController::loadNudgeInspector(const QList<Graphic*>&, GraphicView* view)
{
    graphicView_ = view;
    // Called for its effect: it makes the new view's selected graphic the current one, so the view
    // must be set before it.
    currGXG();
    loadInspector(sizeLocInspector_.get());
    orderFront();
}

InspectorNudger* InspectorController::nudger()
{
    auto follows = [this](Inspector* inspector) {
        return inspector && (inspector == sizeLocInspector_.get() || inspector == scaleRotInspector_.get());
    };
    // Bay one is asked first; when it holds one of the two followed inspectors, bay two is not
    // looked at. The cast gives null for one that is no InspectorNudger.
    if (follows(inspectorInBayOne_.get())) return dynamic_cast<InspectorNudger*>(inspectorInBayOne_.get());
    if (numberBays_ == 2 && follows(inspectorInBayTwo_.get()))
        return dynamic_cast<InspectorNudger*>(inspectorInBayTwo_.get());
    return nullptr;
}

void InspectorController::loadGridInspectorForView(GraphicView* view)
{
    graphicView_ = view;
    loadViewInspectors();
    orderFront();
}

// Reloads the view inspector only while a bay in use shows it, and from the given view;
// graphicView_ stays as it was.
void InspectorController::updateGridInspectorForView(GraphicView* view)
{
    Inspector* page = viewInspector_.get();
    const bool shown = page && (page == inspectorInBayOne_.get() || (numberBays_ == 2 && page == inspectorInBayTwo_.get()));
    if (shown)
        if (InspectorGV* gv = asGV(page)) gv->loadInspector({}, view);
}

void InspectorController::loadViewInspectorForView(GraphicView* view)
{
    graphicView_ = view;
    loadViewInspectors();
}

void InspectorController::loadViewInspectors()
{
    addInspector(viewInspector_.get(), bayOne_.get());
    // addInspector has already sent a load with the selection; this second one passes an empty
    // list. It is skipped when bay one got the placeholder, for instance because the view
    // inspector stands in bay two.
    if (InspectorGV* gv = asGV(inspectorInBayOne_.get()); gv && gv == viewInspector_.get())
        gv->loadInspector({}, graphicView_);
}

void InspectorController::flushInspectors()
{
    empty();
}

void InspectorController::showNow(Object*)
{
    if (graphicView_) graphicView_->cleanUpDirt(this);
}

// ---- The edit relay

void InspectorController::graphicsPerformAndDraw(const QString& setter, const AttributeValue& argument, bool draw)
{
    if (graphicView_) graphicView_->graphicsPerform(setter, argument, draw);
}

void InspectorController::graphicsPerform(const QString& setter, const AttributeValue& argument)
{
    graphicsPerformAndDraw(setter, argument, true);
}

void InspectorController::recordAndPerform(const QString& getter, const QString& setter, AttributeType type,
                                           const QString& name, const AttributeValue& value)
{
    if (!graphicView_) return;
    // A named local keeps the record open until the function returns, so the setter is sent inside
    // it.
    ChangeScope record(makeRef<SelectorChange>(graphicView_, getter, setter, int(type), name), graphicView_);
    graphicsPerform(setter, value);
}
