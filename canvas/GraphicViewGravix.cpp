/*
 * Copies effects from one graphic to others, stores them as archived graphics in files, and
 * switches a page to zoom 1 and back for printing. The copied effects are one graphic shared by
 * the whole process, so pages can paste what another page copied. Pasting, loading a file and a
 * drop without modifier keys all end in pasteEffectsWithGraphic, which works on slist_ inside one
 * undo scope. The printing part depends on call order: saveZoom comes before restoreZoom, and
 * getZoomRect before zoomRect or rectForPage, because the later calls only read what the earlier
 * ones stored.
 */
#include "canvas/GraphicViewGravix.h"
#include "graphics/VDDefaults.h"
#include "canvas/GraphicKinds.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/PasteEffectsChange.h"
#include "platform/appkit/Event.h"
#include "platform/appkit/MenuItem.h"
#include "platform/appkit/Window.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(GraphicViewGravix, GraphicViewVorlanDesign)

namespace {

// Larger files are no effects files this program wrote.
constexpr qint64 MaxEffectsFileSize = qint64(64) << 20;

// The static reference owns the graphic, so the copied effects outlive the selection and the page
// they came from.
Ref<Graphic>& copiedEffectsGraphic()
{
    static Ref<Graphic> graphic;
    return graphic;
}

bool isMetaGraphic(const Graphic* graphic)
{
    return GraphicKinds::isKindNamed(graphic, "MetaGraphic");
}

// A group's components take the effects, each on its own, as the undo record saves them.
void takeEffects(Graphic& graphic, Graphic* source)
{
    // No components means a plain graphic, which ends the recursion; a group inside a group is
    // taken apart in the same way.
    const QList<Graphic*> components = GraphicKinds::components(&graphic);
    if (components.isEmpty()) {
        graphic.takeEffectsFrom(source);
        return;
    }
    for (Graphic* component : components)
        takeEffects(*component, source);
    // The components have changed beneath the group, so the group's own cache has to go too. Inner
    // groups have already freed theirs when the recursion comes back here.
    graphic.freeCache();
}

}

GraphicViewGravix::GraphicViewGravix()
{
    registerProductCommands();
    registerPageUtilityCommands();
}

GraphicViewGravix::GraphicViewGravix(NSRect frame) : GraphicViewVorlanDesign(frame)
{
    registerProductCommands();
    registerPageUtilityCommands();
}

void GraphicViewGravix::registerProductCommands()
{
    addAction(QStringLiteral("copyEffects"), [this](Object* sender) { copyEffects(sender); });
    addAction(QStringLiteral("pasteEffects"), [this](Object* sender) { pasteEffects(sender); });
    // Sent by the framework's page and records when they change the selection outside updateInspector.
    addAction(QStringLiteral("updateZoomer"), [this](Object*) { updateZoomer(); });
}

// ---- Effects

Graphic* GraphicViewGravix::copiedEffects()
{
    return copiedEffectsGraphic().get();
}

void GraphicViewGravix::copyEffects(Object*)
{
    Graphic* selected = selectedGraphic();
    // Without a suitable selection the effects copied earlier stay in place.
    if (!isMetaGraphic(selected))
        return;
    // The pointers are disposed of on the copy, before it is shared, so the graphic on the page
    // keeps its own.
    Ref<Graphic> copy = selected->copy();
    copy->disposeOfPointers();
    copiedEffectsGraphic() = copy;
}

void GraphicViewGravix::pasteEffects(Object*)
{
    if (Graphic* source = copiedEffects())
        pasteEffectsWithGraphic(source);
}

void GraphicViewGravix::pasteEffectsWithGraphic(Graphic* source)
{
    if (!source || slist_.isEmpty())
        return;
    // Callers pass a bare pointer; this reference keeps the source alive through the redraw and
    // the inspector update.
    Ref<Graphic> keep(source);
    {
        // The inner block closes the undo scope before updateInspector runs, so the record covers
        // the change of effects alone.
        ChangeScope change(makeRef<PasteEffectsChange>(this), this);
        // The redraw and the loop work on one fixed list, whatever happens to slist_ meanwhile.
        const GraphicList selected = slist_;
        redrawGraphics(selected, [&selected, source] {
            for (const Ref<Graphic>& graphic : selected)
                takeEffects(*graphic, source);
        });
        flushWindow();
    }
    updateInspector();
}

// The work is done by the installed unscale hook, and without one the command does nothing. No
// undo scope is opened here, so the page has to be marked dirty explicitly.
void GraphicViewGravix::unscaleObjects(Object*)
{
    if (slist_.isEmpty() || !effectHooks().unscale)
        return;
    const GraphicList selected = slist_;
    redrawGraphics(selected, [this, &selected] {
        for (const Ref<Graphic>& graphic : selected)
            effectHooks().unscale(graphic.get(), this);
    });
    flushWindow();
    dirty();
    updateInspector();
}

bool GraphicViewGravix::acceptsEffect(const QString& path, NSPoint point)
{
    constexpr unsigned placeModifiers = NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask;
    Window* window = this->window();
    const Event* event = window ? window->currentEvent() : nullptr;
    // The keys are read from the window's current event; with no window or no event the drop
    // counts as one without modifiers.
    if (event && (event->modifierFlags() & placeModifiers)) {
        if (path.isEmpty())
            return true;
        Ref<Graphic> graphic = graphicFromFXFile(path);
        return graphic && placeGraphic(graphic.get(), point, true);
    }
    // The search starts at the front of the page and passes over other kinds of graphic, so an
    // effect graphic lying beneath one of them can still take the drop.
    for (const Ref<Graphic>& graphic : glist_) {
        if (!isMetaGraphic(graphic.get()) || !NSPointInRect(point, graphic->bounds()))
            continue;
        if (path.isEmpty())
            return true;
        if (window)
            window->orderFront();
        // loadEffectsFile pastes onto slist_, so the target must be the whole selection first.
        // Deselecting every graphic keeps their own state in step with the list. The new selection
        // stays even when the file then gives no effects.
        for (const Ref<Graphic>& other : glist_)
            other->deselect();
        graphic->select();
        slist_ = {graphic};
        return loadEffectsFile(path);
    }
    return false;
}

bool GraphicViewGravix::saveGraphicToFXFile(Graphic* graphic, const QString& path)
{
    return graphic && Archiver::archiveRootObjectToFile(graphic, path);
}

Ref<Graphic> GraphicViewGravix::graphicFromFXFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The limit of 64 << 20 is 67,108,864 bytes.
    const QByteArray data = RegularFile::read(path, MaxEffectsFileSize, RegularFile::FollowLinks);
    if (data.isEmpty())
        return {};
    try {
        Unarchiver unarchiver(data);
        // The root object is expected to be a MetaGraphic, so an archive of something else gives
        // no effects.
        return refCast<Graphic>(unarchiver.decodeObjectExpecting(Class::named(QStringLiteral("MetaGraphic"))));
    } catch (const Exception& e) {
        // A decoding error stops here: it is logged and becomes a null reference, which is all the
        // callers have to test.
        qWarning("The effects file %s does not decode: %s", qPrintable(path), qPrintable(e.reason()));
        return {};
    }
}

bool GraphicViewGravix::saveFXFile(const QString& path)
{
    Graphic* selected = selectedGraphic();
    return isMetaGraphic(selected) && saveGraphicToFXFile(selected, path);
}

bool GraphicViewGravix::loadEffectsFile(const QString& path)
{
    Ref<Graphic> graphic = graphicFromFXFile(path);
    if (!graphic)
        return false;
    pasteEffectsWithGraphic(graphic.get());
    return true;
}

// ---- Printing at zoom 1

void GraphicViewGravix::setZoomForPrinting(float zoom)
{
    const float oldZoom = zoom_;
    // Written as !(zoom > 0) so that NaN is turned away too; zoom <= 0 would let it through.
    if (zoom == oldZoom || !(zoom > 0))
        return;
    zoom_ = zoom;
    resizeFrameForZoom(oldZoom, zoom);
    // Each graphic is told both zooms, so oldZoom has to be taken before zoom_ is overwritten.
    for (auto it = glist_.crbegin(); it != glist_.crend(); ++it)
        (*it)->zoomGraphicTo(&zoom, &oldZoom);
}

// At zoom 1.5 this keeps 1.5 and brings the page to 1, and restoreZoom later brings it back to
// 1.5. At zoom 1 neither call touches the page.
void GraphicViewGravix::saveZoom()
{
    savedZoom_ = zoom_;
    if (savedZoom_ != 1)
        setZoomForPrinting(1);
}

// savedZoom_ is not reset, but a repeated call does no harm: setZoomForPrinting returns at once
// when the zoom is already the wanted one.
void GraphicViewGravix::restoreZoom()
{
    if (savedZoom_ != 1)
        setZoomForPrinting(savedZoom_);
}

namespace {
// One rectangle serves all pages, so the latest getZoomRect replaces what another page stored.
NSRect& savedZoomRect()
{
    static NSRect rect;
    return rect;
}
}

void GraphicViewGravix::getZoomRect()
{
    savedZoomRect() = visibleRect();
}

NSRect GraphicViewGravix::zoomRect()
{
    return savedZoomRect();
}

bool GraphicViewGravix::knowsPagesFirstLast(int* first, int* last)
{
    // The two results are written only when the answer is true; on false the caller's values are
    // untouched.
    if (zoom_ <= 1 || !VDGetDefaultBoolValue(QStringLiteral("PrintVisibleWhenZoomed")))
        return false;
    *first = *last = 1;
    return true;
}

NSRect GraphicViewGravix::rectForPage(int page)
{
    // Page 1 is the single sheet promised by knowsPagesFirstLast; another number gets an empty
    // rectangle.
    return page == 1 ? savedZoomRect() : NSRect();
}

bool GraphicViewGravix::validateMenuItem(MenuItem* item)
{
    const QString& action = item->action();
    if (action == QLatin1String("copyEffects"))
        return isMetaGraphic(selectedGraphic());
    if (action == QLatin1String("pasteEffects"))
        return !slist_.isEmpty() && copiedEffects();
    // One scaled effect graphic is enough: scales of 1 and 2 enable the command, 1 and 1 do not.
    if (action == QLatin1String("unscaleObjects"))
        return std::any_of(slist_.cbegin(), slist_.cend(), [](const Ref<Graphic>& graphic) {
            return isMetaGraphic(graphic.get()) && (graphic->xscale() != 1 || graphic->yscale() != 1);
        });
    if (action == QLatin1String("makeOutline"))
        return GraphicKinds::isKindNamed(selectedGraphic(), "GXGraphic");
    return GraphicViewVorlanDesign::validateMenuItem(item);
}
