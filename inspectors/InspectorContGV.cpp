/*
 * Makes inspectors on first use and decides which bay shows them. The accessors go through made(),
 * which gives each inspector a bay number; loadInspector reads that number to pick the bay and
 * records the choice on the current graphic. Later, loadAppropriateInspectorFor brings a graphic's
 * own first and second inspectors back into the bays. The number of bays steers nearly all of
 * this, and the entry points that receive a view store it in graphicView_ for later calls such as
 * undo().
 */
#include "inspectors/InspectorContGV.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/page/GraphicView.h"
#include "effects/model/MetaGraphic.h"

QUILLO_DEFINE_ABSTRACT_CLASS(InspectorContGV, InspectorController)

Inspector* InspectorContGV::made(Ref<Inspector>& slot, const char* shortName, int bay)
{
    // Once filled, the slot keeps returning the same object, which the pointer comparisons in
    // applies() rely on.
    if (!slot) slot = allocInspectorChild(QString::fromLatin1(shortName), bay);
    return slot.get();
}

// The last argument matters only in a two-bay panel: 0 leads to bay one, any other number to bay
// two.
Inspector* InspectorContGV::alignInspector() { return made(alignInspector_, "Align", 1); }
Inspector* InspectorContGV::boxGraphicInspector() { return made(boxGraphicInspector_, "BoxGraphic", 1); }
Inspector* InspectorContGV::textInspector() { return made(textInspector_, "TextGraphic", 1); }
Inspector* InspectorContGV::dateInspector() { return made(dateInspector_, "DateText", 0); }
Inspector* InspectorContGV::transfer() { return made(transfer_, "Transfer", 0); }
Inspector* InspectorContGV::screen() { return made(screen_, "Screen", 1); }
Inspector* InspectorContGV::fontKern() { return made(fontKern_, "FontKern", 0); }
Inspector* InspectorContGV::outline() { return made(outline_, "Outline", 0); }
Inspector* InspectorContGV::fillObj() { return made(fill_, "Fill", 1); }
Inspector* InspectorContGV::multiple() { return made(multiple_, "Multiple", 0); }
Inspector* InspectorContGV::skew() { return made(skew_, "Skew", 1); }
Inspector* InspectorContGV::shadow() { return made(shadow_, "Shadow", 0); }
Inspector* InspectorContGV::roseObj() { return made(roseObj_, "Rose", 1); }
Inspector* InspectorContGV::radiusObj() { return made(radiusObj_, "Radius", 1); }
Inspector* InspectorContGV::objectRadiusInspector() { return made(objectRadius_, "ObjectRadius", 1); }

// ---- Graphics made with a tool: effect graphics take the panel's settings in their own initialiser.

void InspectorContGV::initializeGraphic(Graphic* graphic)
{
    if (!graphic || graphic->isKindOf<MetaGraphic>()) return;
    Object* first = graphic->firstInspector();
    Object* second = graphic->secondInspector();
    // Reads the slot rather than the accessor, so a new graphic does not cause this inspector to
    // be made. It goes first, and the checks against it below keep it from being applied a second
    // time.
    Inspector* line = graphicInspector_.get();
    if (line) line->initializeGraphic(graphic);
    if (auto* f = dynamic_cast<Inspector*>(first); f && f != line) f->initializeGraphic(graphic);
    if (auto* s = dynamic_cast<Inspector*>(second); s && s != line) s->initializeGraphic(graphic);
}

// ---- The choice of inspector

void InspectorContGV::loadInspectors(const QList<Graphic*>&, GraphicView* view)
{
    // This form ignores the selection and shows the general graphic inspectors, but the view is
    // kept for later calls.
    graphicView_ = view;
    addInspector(graphicInspector(), bayOne_.get());
    if (numberBays_ == 2) addInspector(graphicInspector2(), bayTwo_.get());
}

void InspectorContGV::loadAppropriateInspectorFor(Graphic* graphic)
{
    if (!graphic) return;
    addInspector(dynamic_cast<Inspector*>(graphic->firstInspector()), bayOne_.get());
    if (numberBays_ == 2) addInspector(dynamic_cast<Inspector*>(graphic->secondInspector()), bayTwo_.get());
}

void InspectorContGV::loadAppropriateInspectors()
{
    if (Graphic* graphic = currGXG()) takeValuesFromGXG(graphic);
    sendLoadInspector(inspectorInBayOne_.get());
    if (numberBays_ == 2) sendLoadInspector(inspectorInBayTwo_.get());
}

Object* InspectorContGV::findSecondAppropriateInspectorFor(Graphic* graphic)
{
    // The comparison is exact: rotation 0 with scales 1 and 1 gives null, while rotation 0 with
    // scales 1 and 2 gives the graphic inspector.
    if (!graphic || (graphic->rotation() == 0 && graphic->xscale() == 1 && graphic->yscale() == 1)) return nullptr;
    return graphicInspector();
}

Object* InspectorContGV::findFirstAppropriateInspectorFor(Graphic* graphic)
{
    // With one bay there is no second place, so the second choice is offered as the first. With
    // two bays this answers null.
    return numberBays_ == 1 ? findSecondAppropriateInspectorFor(graphic) : nullptr;
}

bool InspectorContGV::applies(Object* inspector, Graphic* graphic)
{
    if (!inspector) return false;
    // Compares with the slots, not the accessors, so asking never makes an inspector. An empty
    // slot cannot match, since null was turned away above.
    if (inspector == boxGraphicInspector_.get()
        && !(GraphicKinds::isKindNamed(graphic, "BoxGraphic") || GraphicKinds::isKindNamed(graphic, "BoxGroup")))
        return false;
    if (inspector == textInspector_.get() && !GraphicKinds::isKindNamed(graphic, "TextGraphic")) return false;
    return true;
}

void InspectorContGV::loadInspector(Object* object)
{
    auto* inspector = dynamic_cast<Inspector*>(object);
    Graphic* graphic = currGXG();
    // Skew, made for bay 1, goes to bay two of a two-bay panel, but to bay one when there is only
    // one, and is then remembered as the graphic's first inspector. An object that is not an
    // inspector becomes null and also takes the bay one branch.
    if (numberBays_ == 2 && inspector && inspector->bayNumber() != 0) {
        addInspector(inspector, bayTwo_.get());
        if (graphic && wantsSticky()) graphic->setLastSecondInspector(inspector);
    } else {
        addInspector(inspector, bayOne_.get());
        if (graphic) graphic->setLastFirstInspector(inspector);
    }
}

void InspectorContGV::setInspectorsOf(Graphic* graphic)
{
    if (!graphic) return;
    // null1_, like null2_ below, is not recorded, so the graphic keeps the inspector it remembered
    // before.
    if (inspectorInBayOne_ && inspectorInBayOne_ != null1_ && wantsSticky())
        graphic->setLastFirstInspector(inspectorInBayOne_.get());
    if (numberBays_ == 2 && inspectorInBayTwo_ && inspectorInBayTwo_ != null2_)
        graphic->setLastSecondInspector(inspectorInBayTwo_.get());
}

bool InspectorContGV::isNullOrPage(const Inspector* inspector) const
{
    // Compares pointers only, so a null argument answers true while any of these three slots is
    // empty.
    return inspector == null1_.get() || inspector == null2_.get() || inspector == viewInspector_.get();
}

// ---- Entry points

void InspectorContGV::loadAlignInspector(GraphicView* view)
{
    graphicView_ = view;
    loadInspector(alignInspector());
    orderFront();
}

void InspectorContGV::loadFillInspector(GraphicView* view)
{
    graphicView_ = view;
    loadInspector(fillObj());
}

void InspectorContGV::loadTransferInspector()
{
    loadInspector(transfer());
}

void InspectorContGV::loadScreenInspector()
{
    loadInspector(screen());
}

void InspectorContGV::undo()
{
    // Reverts nothing itself: it chooses the inspectors again for the present selection, or for an
    // empty one when no view is set. The call is virtual, so a subclass's own choice applies.
    loadInspectors(graphicView_ ? graphicView_->selectionPointers() : QList<Graphic*>(), graphicView_);
}
