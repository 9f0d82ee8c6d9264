/*
 * Copies effects between graphics and effects files, switches the page to zoom 1 for output, keeps
 * the HTML table preview redrawn after edits, and tells the window's host what is selected. Copied
 * effects and effects files both reach the selection through pasteEffectsWithGraphic. Layer, link,
 * spelling and preview work goes to small helpers built around the page for each call. The copied
 * graphic, the effect hooks and the saved print rectangle are static, so all pages share them.
 * Some calls come in pairs because the second reads what the first stored: saveZoom before
 * restoreZoom, getZoomRect before rectForPage, beforeResize before afterResize.
 */
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/AdditionalGraphicsHook.h"
#include "canvas/page/PageParts.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/VDDefaults.h"
#include "canvas/page/GraphicKinds.h"
#include "canvas/undo/ChangeScope.h"
#include "canvas/undo/DimensionsGraphicsChange.h"
#include "canvas/undo/PasteEffectsChange.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Class.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Unarchiver.h"
#include "canvas/page/CurrentLayer.h"
#include "canvas/page/PageLinks.h"
#include "canvas/commands/PageSpelling.h"
#include "canvas/page/PageTablePreview.h"
#include "canvas/page/ProductPageHost.h"
#include "canvas/page/StrayGraphics.h"
#include "canvas/commands/TextTypeConversion.h"
#include "graphics/pictures/Image.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/StringTable.h"
#include <algorithm>

QUILLO_DEFINE_CLASS(GraphicViewGravix, GraphicViewVorlanDesign)
QUILLO_ARCHIVABLE(GraphicViewGravix, 0)

namespace {

// Larger files are no effects files this program wrote.
constexpr qint64 MaxEffectsFileSize = qint64(64) << 20;

// One slot for the whole program, which lets effects copied on one page be pasted on another. It
// keeps its graphic alive until the next copy replaces it.
Ref<Graphic>& copiedEffectsGraphic()
{
    static Ref<Graphic> graphic;
    return graphic;
}

bool isMetaGraphic(const Graphic* graphic)
{
    return GraphicCapabilities::can(graphic, Capability::CarriesEffects);
}

// A group's components take the effects, each on its own, as the undo record saves them.
void takeEffects(Graphic& graphic, Graphic* source)
{
    // A graphic without components takes the effects itself. For a group the call repeats on each
    // component, so groups inside groups are reached down to their single graphics.
    const QList<Graphic*> components = GraphicKinds::components(&graphic);
    if (components.isEmpty()) {
        graphic.takeEffectsFrom(source);
        return;
    }
    for (Graphic* component : components)
        takeEffects(*component, source);
    // Comes after the components have changed, so that a picture cached for the group does not go
    // on showing the old effects.
    graphic.freeCache();
}

QString quilloString(const char* key)
{
    return localized("Quillo", key);
}

// A static inside a function exists from its first use, so the hooks can be set before any page is
// made and whatever the order in which static objects are set up.
GraphicViewGravix::EffectHooks& hooks()
{
    static GraphicViewGravix::EffectHooks effectHooks;
    return effectHooks;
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
    // The delete command goes to the variant that also redraws the former table area, not straight
    // to deleteSelection.
    addAction(QStringLiteral("delete"), [this](Object* sender) { deleteSelectionKeepingPreview(sender); });
}

// ---- Effects

Graphic* GraphicViewGravix::copiedEffects()
{
    return copiedEffectsGraphic().get();
}

void GraphicViewGravix::copyEffects(Object*)
{
    Graphic* selected = selectedGraphic();
    if (!isMetaGraphic(selected))
        return;
    // The slot gets a copy, so later edits to the selected graphic, or its deletion, leave the
    // copied effects as they were.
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
    if (!source || state_.slist.isEmpty())
        return;
    // Holds the source until the effects are applied and the inspector is updated, even if the
    // copied graphic is replaced meanwhile and its last other reference goes.
    Ref<Graphic> keep(source);
    {
        // The block ends the scope, and with it the undo record, before updateInspector runs. The
        // graphics are taken from a copy of the selection, so the loop does not depend on the
        // page's list staying the same.
        ChangeScope change(makeRef<PasteEffectsChange>(this), this);
        const GraphicList selected = state_.slist;
        redrawGraphics(selected, [&selected, source] {
            for (const Ref<Graphic>& graphic : selected)
                takeEffects(*graphic, source);
        });
        flushWindow();
    }
    updateInspector();
}

namespace {

Image* scaledPicture(Graphic* graphic)
{
    // Test and cast in one: null for other kinds of graphic, for a null pointer, and for a picture
    // that already has its natural size.
    auto* image = dynamic_cast<Image*>(graphic);
    return image && image->bounds().size != image->originalSize() ? image : nullptr;
}

}

// Effect graphics lose their scales; pictures take their natural size again about their centre, as one
// undoable step.
void GraphicViewGravix::unscaleObjects(Object*)
{
    if (state_.slist.isEmpty())
        return;
    const GraphicList selected = state_.slist;
    // Found out beforehand, so that a selection with no picture to resize opens no dimensions
    // record.
    const bool pictures = std::any_of(selected.begin(), selected.end(), [](const Ref<Graphic>& g) { return scaledPicture(g.get()); });
    redrawGraphics(selected, [this, &selected, pictures] {
        if (pictures) {
            ChangeScope scope(makeRef<DimensionsGraphicsChange>(this), this);
            for (const Ref<Graphic>& graphic : selected)
                if (Image* image = scaledPicture(graphic.get())) {
                    // The middle stays and the origin is worked out from it. A picture at (100,
                    // 50) of 200 x 100 has its middle at (200, 100); with a natural size of 80 x
                    // 60 it ends at (160, 70).
                    const NSRect b = image->bounds();
                    const NSSize natural = image->originalSize();
                    image->setBounds(NSMakeRect(NSMidX(b) - natural.width / 2, NSMidY(b) - natural.height / 2,
                                                natural.width, natural.height));
                }
        }
        // Without a hook only pictures change. With one, it is called for every selected graphic,
        // pictures included, so the hook itself must tell which ones concern it.
        if (effectHooks().unscale)
            for (const Ref<Graphic>& graphic : selected)
                effectHooks().unscale(graphic.get(), this);
    });
    flushWindow();
    dirty();
    updateInspector();
}

// Answers a question or does the work, depending on the path: an empty path only asks whether an
// effect could go to this point, any other path loads the file and applies or places it.
bool GraphicViewGravix::acceptsEffect(const QString& path, NSPoint point)
{
    constexpr unsigned placeModifiers = NSControlKeyMask | NSAlternateKeyMask | NSCommandKeyMask;
    Window* window = this->window();
    const Event* event = window ? window->currentEvent() : nullptr;
    // With Control, Alternate or Command down, the file's graphic becomes a new graphic on the
    // page, whatever lies under the point. With no window or no current event, this counts as no
    // key held.
    if (event && (event->modifierFlags() & placeModifiers)) {
        if (path.isEmpty())
            return true;
        Ref<Graphic> graphic = graphicFromFXFile(path);
        // False both when the file gives no graphic and when the user cancels the placing.
        return graphic && placeGraphic(graphic.get(), point, true);
    }
    // Index 0 is in front, so the first hit is the frontmost one that carries effects. Graphics
    // without effects are passed over, and one that lies beneath them can still be hit.
    for (const Ref<Graphic>& graphic : state_.glist) {
        if (!isMetaGraphic(graphic.get()) || !NSPointInRect(point, graphic->bounds()))
            continue;
        if (path.isEmpty())
            return true;
        if (window)
            window->orderFront();
        // loadEffectsFile works on the selection, so the graphic that was hit must first become
        // the whole of it. The list is replaced directly, which is why each graphic is told to
        // deselect here.
        for (const Ref<Graphic>& other : state_.glist)
            other->deselect();
        graphic->select();
        state_.slist = {graphic};
        return loadEffectsFile(path);
    }
    return false;
}

// The whole graphic is archived, not just its effects; graphicFromFXFile reads it back as a
// graphic, to be placed or used as a source.
bool GraphicViewGravix::saveGraphicToFXFile(Graphic* graphic, const QString& path)
{
    return graphic && Archiver::archiveRootObjectToFile(graphic, path);
}

Ref<Graphic> GraphicViewGravix::graphicFromFXFile(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QByteArray data = RegularFile::read(path, MaxEffectsFileSize, RegularFile::FollowLinks);
    Ref<Graphic> graphic = graphicFromFXData(data);
    // Warns only if there were bytes to decode; a read that gave nothing returns null without a
    // message from here.
    if (!graphic && !data.isEmpty())
        qWarning("The effects file %s does not decode", qPrintable(path));
    return graphic;
}

Ref<Graphic> GraphicViewGravix::graphicFromFXData(const QByteArray& data)
{
    if (data.isEmpty())
        return {};
    try {
        Unarchiver unarchiver(data);
        // Only a class that carries effects is asked for. A decoding exception becomes a null
        // result, so callers need just one test.
        return refCast<Graphic>(unarchiver.decodeObjectExpecting(GraphicCapabilities::classThat(Capability::CarriesEffects)));
    } catch (const Exception& e) {
        qWarning("Effects data does not decode: %s", qPrintable(e.reason()));
        return {};
    }
}

bool GraphicViewGravix::saveFXFile(const QString& path)
{
    Graphic* selected = selectedGraphic();
    return isMetaGraphic(selected) && saveGraphicToFXFile(selected, path);
}

// The result says that the file decoded, not that anything changed: with an empty selection
// pasteEffectsWithGraphic does nothing and this still returns true.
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
    const float oldZoom = state_.zoom;
    // Written as !(zoom > 0) so that NaN is refused along with zero and negative values.
    if (zoom == oldZoom || !(zoom > 0))
        return;
    // Set before the frame and the graphics are resized, so that code reached from there reads the
    // new zoom. Both steps also need the old zoom, which is why it was saved above.
    state_.zoom = zoom;
    resizeFrameForZoom(oldZoom, zoom);
    for (auto it = state_.glist.crbegin(); it != state_.glist.crend(); ++it)
        (*it)->zoomGraphicTo(&zoom, &oldZoom);
}

void GraphicViewGravix::changeFont(Object* sender)
{
    parts_->arrange.changeFontOfSelection(sender);
}

void GraphicViewGravix::saveZoom()
{
    // There is one field, so the pairs must not nest. From zoom 2 the first call stores 2 and goes
    // to 1; a second call before restoreZoom would store 1, and the page would then stay at zoom
    // 1.
    savedZoom_ = state_.zoom;
    if (savedZoom_ != 1)
        setZoomForPrinting(1);
}

void GraphicViewGravix::restoreZoom()
{
    if (savedZoom_ != 1)
        setZoomForPrinting(savedZoom_);
}

namespace {
NSRect& savedZoomRect()
{
    static NSRect rect;
    return rect;
}
}

void GraphicViewGravix::getZoomRect()
{
    // Takes what is visible now; rectForPage later hands out this rectangle as page 1, so this
    // must run before the pages are asked for.
    savedZoomRect() = visibleRect();
}

NSRect GraphicViewGravix::zoomRect()
{
    return savedZoomRect();
}

// Above zoom 1, and with the default set, the print is a single page showing the saved visible
// rectangle. Otherwise first and last are left untouched.
bool GraphicViewGravix::knowsPagesFirstLast(int* first, int* last)
{
    if (state_.zoom <= 1 || !VDGetDefaultBoolValue(QStringLiteral("PrintVisibleWhenZoomed")))
        return false;
    *first = *last = 1;
    return true;
}

NSRect GraphicViewGravix::rectForPage(int page)
{
    // Matches the range 1 to 1 given by knowsPagesFirstLast; any other page number gets an empty
    // rectangle.
    return page == 1 ? savedZoomRect() : NSRect();
}

void GraphicViewGravix::drawAdditionalGraphics(const NSRect& rect)
{
    GraphicViewVorlanDesign::drawAdditionalGraphics(rect);
    AdditionalGraphicsHook::draw(*this, rect);
}

// ---- HTML page mode

void GraphicViewGravix::drawPageBorder(const NSRect& rect)
{
    // Drawn first, so the border and the preview lie over the additional graphics.
    drawAdditionalGraphics(rect);
    PageTablePreview(*this).drawBorderAndPreview(rect);
}

float GraphicViewGravix::leftMargin() const { return PageTablePreview(*this).leftMargin(); }

float GraphicViewGravix::topMargin() const { return PageTablePreview(*this).topMargin(); }

NSRect GraphicViewGravix::containingRect(const NSRect& rect) const { return PageTablePreview(*this).tableArea(rect); }

void GraphicViewGravix::insertGraphic(Graphic* graphic)
{
    GraphicViewVorlanDesign::insertGraphic(graphic);
    const PageTablePreview preview(*this);
    if (graphic && preview.keptCurrent()) {
        // Measured after the insertion, so that the area takes in the new graphic.
        cache(preview.tableAreaOfAllGraphics());
        flushWindow();
    }
}

bool GraphicViewGravix::move(Event* event)
{
    const PageTablePreview preview(*this);
    const bool keptCurrent = preview.keptCurrent();
    // Has to be measured before the drag: once the graphics have moved, the area they leave can no
    // longer be worked out from them.
    const NSRect before = keptCurrent ? preview.tableAreaOfAllGraphics() : NSRect();
    const bool moved = GraphicViewVorlanDesign::move(event);
    if (moved && keptCurrent) {
        // A negative inset enlarges the box by 2 on each side, so (10, 10) of 100 x 50 becomes (8,
        // 8) of 104 x 54. The union covers both the old and the new place.
        cache(NSUnionRect(before, NSInsetRect(getBBoxOfArray(glist()), -2, -2)));
        flushWindow();
    }
    return moved;
}

bool GraphicViewGravix::lastChanceInNudge()
{
    const PageTablePreview preview(*this);
    if (preview.keptCurrent()) {
        cache(preview.tableAreaOfAllGraphics());
        flushWindow();
    }
    // The base class's version on purpose: a nudge leaves the selection as it is, so the
    // selection's name and the layer panel need no refresh.
    GraphicViewVorlanDesign::updateInspector();
    return true;
}

void GraphicViewGravix::deleteSelectionKeepingPreview(Object* sender)
{
    const PageTablePreview preview(*this);
    const bool keptCurrent = preview.keptCurrent();
    // Measured while the graphics are still on the page, because afterwards the area they filled
    // could not be found from the list.
    const NSRect before = keptCurrent ? preview.tableAreaOfAllGraphics() : NSRect();
    deleteSelection(sender);
    updateInspector();
    if (keptCurrent) {
        cache(before);
        flushWindow();
    }
}

// Keeps the plain box of all graphics; afterResize turns it into the table area, and only if the
// preview is kept current.
void GraphicViewGravix::beforeResize() { bigRect_ = getBBoxOfArray(glist()); }

void GraphicViewGravix::afterResize()
{
    const PageTablePreview preview(*this);
    if (!preview.keptCurrent())
        return;
    bigRect_ = preview.tableArea(bigRect_);
    cache(NSUnionRect(bigRect_, NSInsetRect(getBBoxOfArray(slist()), -2, -2)));
    flushWindow();
}

bool GraphicViewGravix::validateMenuItem(MenuItem* item)
{
    const QString& action = item->action();
    if (action == QLatin1String("copyEffects"))
        return isMetaGraphic(selectedGraphic());
    if (action == QLatin1String("pasteEffects"))
        return !state_.slist.isEmpty() && copiedEffects();
    // One graphic that would change is enough: an effect graphic with either scale other than 1,
    // or a picture not at its natural size.
    if (action == QLatin1String("unscaleObjects"))
        return std::any_of(state_.slist.cbegin(), state_.slist.cend(), [](const Ref<Graphic>& graphic) {
            return (isMetaGraphic(graphic.get()) && (graphic->xscale() != 1 || graphic->yscale() != 1))
                   || scaledPicture(graphic.get());
        });
    if (action == QLatin1String("makeOutline"))
        return GraphicCapabilities::can(selectedGraphic(), Capability::IsTextEffect);
    return GraphicViewVorlanDesign::validateMenuItem(item);
}

// ---- The current layer

void GraphicViewGravix::setLastLayerSelected(int number) { CurrentLayer(*this).setLastLayerSelected(number); }
// The helper lives for one call only, so anything that must last between calls cannot be kept in
// the helper object itself.
int GraphicViewGravix::getLastLayerSelected() { return CurrentLayer(*this).getLastLayerSelected(); }
void GraphicViewGravix::getLastLayerSelectedFromScratch() { CurrentLayer(*this).getLastLayerSelectedFromScratch(); }
bool GraphicViewGravix::allowPasteOf(Graphic* graphic) { return CurrentLayer(*this).allowPasteOf(graphic); }
void GraphicViewGravix::loadLayerInspector() { CurrentLayer(*this).loadLayerInspector(); }
void GraphicViewGravix::setLayerPanelLoader(std::function<void(GraphicViewGravix*, int)> loader)
{
    // Goes to a static member, so one loader serves all pages; that is why it is handed the page
    // as an argument.
    CurrentLayer::setLayerPanelLoader(std::move(loader));
}

void GraphicViewGravix::initWithCoder(Unarchiver& coder)
{
    GraphicViewVorlanDesign::initWithCoder(coder);
    // The base class must have read the page first, since the current layer is worked out anew for
    // the loaded page.
    getLastLayerSelectedFromScratch();
}

// ---- Links

bool GraphicViewGravix::openTheURL(const QString& url) { return PageLinks(*this).openTheURL(url); }
bool GraphicViewGravix::seekPage(int pageNumber, const QString& anchor) { return PageLinks(*this).seekPage(pageNumber, anchor); }

// ---- Spelling

int GraphicViewGravix::spellDocumentTag() { return PageSpelling(*this).spellDocumentTag(); }
void GraphicViewGravix::ignoreSpelling(Object* sender) { PageSpelling(*this).ignoreSpelling(sender); }
void GraphicViewGravix::showGuessPanel(Object* sender) { PageSpelling(*this).showGuessPanel(sender); }
void GraphicViewGravix::checkSpelling(Object* sender) { PageSpelling(*this).checkSpelling(sender); }

// ---- The page and its selection

ProductPageHost* GraphicViewGravix::host() const
{
    // Looked up at each call. The result is null when the page is in no window or the window's
    // delegate is no product host, so callers must test it.
    Window* window = this->window();
    return window ? dynamic_cast<ProductPageHost*>(window->delegate()) : nullptr;
}

void GraphicViewGravix::updateInspector()
{
    GraphicViewVorlanDesign::updateInspector();
    updateZoomer();
    loadLayerInspector();
}

void GraphicViewGravix::updateZoomer()
{
    ProductPageHost* host = this->host();
    if (!host)
        return;
    QString name;
    if (state_.slist.isEmpty()) {
        name = quilloString("Nothing Selected");
    } else if (state_.slist.size() == 1) {
        name = state_.slist.first()->graphicName();
    } else {
        // Classes are compared exactly, so a subclass counts as different. Three graphics of one
        // class show that class's title; a mixture shows the general text.
        const Class* first = state_.slist.first()->isa();
        const bool oneClass = std::all_of(state_.slist.cbegin(), state_.slist.cend(),
                                          [first](const Ref<Graphic>& graphic) { return graphic->isa() == first; });
        name = oneClass ? state_.slist.first()->title() : quilloString("Multiple Selection");
    }
    host->setSelectedGraphicName(name);
}

// ---- Selection stepping

void GraphicViewGravix::selectNext(Object* sender) { stepSelection(sender, true); }
void GraphicViewGravix::selectPrev(Object* sender) { stepSelection(sender, false); }

void GraphicViewGravix::stepSelection(Object* sender, bool next)
{
    // The empty page must be tested first: its two lists both have size 0 and would otherwise pass
    // as everything selected. With everything selected, a step in either direction clears the
    // selection.
    if (state_.glist.isEmpty())
        Application::beep();
    else if (state_.slist.size() == state_.glist.size())
        deselectAll(nullptr);
    else if (next)
        GraphicViewVorlanDesign::selectNext(sender);
    else
        GraphicViewVorlanDesign::selectPrev(sender);
    updateInspector();
}

// ---- Text editing

bool GraphicViewGravix::isEditing() const
{
    // Text being edited shows up as a subview of the edit view, so an edit view without subviews
    // means that no editing is going on.
    return editView() && !editView()->subviews().empty();
}

void GraphicViewGravix::adjustFirstResponderIfNecessary()
{
    Window* window = this->window();
    if (!window)
        return;
    // isEditing has just established that the edit view and its first subview exist, so front() is
    // valid here.
    Responder* wanted = isEditing() ? static_cast<Responder*>(editView()->subviews().front().get()) : this;
    if (window->firstResponder() != wanted)
        window->makeFirstResponder(wanted);
}

// ---- Images

bool GraphicViewGravix::scaleGraphicAsNeeded(Graphic* graphic)
{
    const NSSize size = graphic->bounds().size, page = bounds().size;
    if (size.width <= page.width && size.height <= page.height)
        return true;
    const int policy = VDGetDefaultIntValue(QStringLiteral("ScaleImages"));
    // Policy 2 scales without asking, 0 asks, and any other value keeps the size. Of the answers,
    // the default one scales, the alternate one keeps the size, and the other one refuses the
    // graphic.
    int answer = policy == 2 ? NSAlertDefaultReturn : NSAlertAlternateReturn;
    if (policy == 0) {
        if (Window* window = this->window())
            window->orderFront();
        answer = askToScaleToFit();
    }
    if (answer == NSAlertOtherReturn)
        return false;
    if (answer == NSAlertDefaultReturn) {
        // The smaller ratio makes both sides fit and keeps the proportions. For a page of 600 x
        // 800 and a graphic of 1200 x 1000 the ratios are 0.5 and 0.8, giving 600 x 500. One side
        // is too large here, so the factor is below 1.
        const float factor = std::min(page.width / size.width, page.height / size.height);
        graphic->sizeTo(size.width * factor, size.height * factor);
    }
    return true;
}

void GraphicViewGravix::linkedGraphicWasJustDropped(Graphic* graphic)
{
    // The picture's flag has the opposite sense to the default, hence the negation. Other kinds of
    // graphic are left alone.
    if (auto* image = dynamic_cast<Image*>(graphic))
        image->setDontCopyLinkLocally(!VDGetDefaultBoolValue(QStringLiteral("CopyLinkLocally")));
}

void GraphicViewGravix::modifyWindowSizeForOldZoom(float oldZoom)
{
    // The page's zoom must already be the new one. Going from 0.5 to 1 fits the window again; from
    // 1 to 2, or from 0.5 to 0.25, does not.
    if (oldZoom < 1 && oldZoom < state_.zoom)
        if (ProductPageHost* host = this->host())
            host->fitWindowToPage(this);
}

// ---- Page utilities: converting text types and removing stray graphics. Neither is an undo record:
// each marks the document edited and leaves the undo list as it was.

void GraphicViewGravix::setEffectHooks(EffectHooks effectHooks)
{
    hooks() = std::move(effectHooks);
}

const GraphicViewGravix::EffectHooks& GraphicViewGravix::effectHooks()
{
    return hooks();
}

void GraphicViewGravix::registerPageUtilityCommands()
{
    addAction(QStringLiteral("convertTextType"), [this](Object* sender) { convertTextType(sender); });
    addAction(QStringLiteral("removeGremlins"), [this](Object* sender) { removeGremlins(sender); });
    addAction(QStringLiteral("unscaleObjects"), [this](Object* sender) { unscaleObjects(sender); });
    addAction(QStringLiteral("checkSpelling"), [this](Object* sender) { checkSpelling(sender); });
    addAction(QStringLiteral("ignoreSpelling"), [this](Object* sender) { ignoreSpelling(sender); });
    addAction(QStringLiteral("showGuessPanel"), [this](Object* sender) { showGuessPanel(sender); });
}

void GraphicViewGravix::convertTextType(Object*)
{
    GraphicList converted, replacements;
    // Only collects. Removing and adding change the page's lists, which would upset the iterators
    // of this loop over the selection, so both wait until it is done.
    for (auto it = state_.slist.crbegin(); it != state_.slist.crend(); ++it) {
        Ref<Graphic> replacement = TextTypeConversion::replacementFor(it->get(), this);
        if (!replacement)
            continue;
        // Keeps the replacement on the layer of the text it stands in for.
        replacement->setLayerNumber((*it)->layerNumber());
        converted.append(*it);
        replacements.append(replacement);
    }
    // Nothing to convert means no change to the page, so the document is not marked as edited.
    if (converted.isEmpty())
        return;
    removeGraphics(converted);
    addGraphics(replacements);
    dirty();
    updateInspector();
}

bool GraphicViewGravix::isGremlin(const Graphic* graphic) const
{
    return graphic && StrayGraphics(bounds()).isStray(*graphic);
}

void GraphicViewGravix::removeGremlins(Object*)
{
    StrayGraphics strays(bounds());
    // The strays are sorted out on a copy of the list. The page's own lists are then changed one
    // graphic at a time, while the removed list holds references that keep the graphics alive.
    GraphicList kept = state_.glist;
    const GraphicList removed = strays.removeFrom(kept);
    for (const Ref<Graphic>& graphic : removed) {
        removeFromGlist(graphic.get());
        removeFromSlist(graphic.get());
        // The list steps above neither notify the graphic nor redraw, so the notice is sent here
        // and cleanUpDirt follows at the end.
        graphic->wasRemovedFrom(this);
    }
    // The selection may just have lost its group, so the flag is worked out again from what is
    // left.
    resetGroupInSlist();
    if (strays.count() > 0)
        dirty();
    const int count = strays.count();
    const QString title = localized("Quillo", count < 1 ? "Stray Graphics" : "Stray Graphics Removed");
    // The number goes in after the lookup, so one key serves every count and a translation can put
    // it where it likes; a count of 3 gives "3 stray graphics were removed" in English.
    const QString message = count < 1 ? localized("Quillo", "No stray graphics were removed")
                                      : localized("Quillo", "%d stray graphics were removed").replace(QLatin1String("%d"), QString::number(count));
    if (Presenter* presenter = Presenter::current())
        presenter->runAlert({title, message, localized("vorlanLib", "OK"), {}, {}});
    cleanUpDirt();
    updateInspector();
}
