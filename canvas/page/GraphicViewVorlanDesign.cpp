/*
 * Turns a plain graphic view into a drawing page by routing each job to a helper object and
 * keeping the page's state in the view itself. The drawing, guide and background helpers are made
 * during construction and live on, while helpers such as PageZoom or AlignmentCommands are built
 * over the view for a single call and so can carry nothing from one call to the next. Menu
 * commands arrive by name through the actions registered at construction, and validateMenuItem
 * decides whether they are enabled. Most helpers work on the shared state_: glist for the page's
 * graphics, slist for the selection, and zoom. Changes reach the screen in two steps, first the
 * cache and then a flush of the window.
 */
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "canvas/page/HtmlPageMode.h"
#include "canvas/page/PageParts.h"
#include "canvas/commands/AlignmentCommands.h"
#include "canvas/page/PageAnchors.h"
#include "canvas/page/PageInsertion.h"
#include "canvas/commands/SelectionStepping.h"
#include "canvas/commands/TextAttributeCommands.h"
#include "canvas/page/DrawingPageArchive.h"
#include "canvas/commands/GroupingCommands.h"
#include "canvas/page/PageDrawing.h"
#include "canvas/exchange/PageEPS.h"
#include "canvas/page/PageGuides.h"
#include "canvas/page/PageTemplateImage.h"
#include "canvas/page/PageZoom.h"
#include "graphics/ApplicationServices.h"
#include "graphics/InspectorServices.h"
#include "graphics/VDDefaults.h"
#include "graphics/VDRect.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/menus/MenuItem.h"
#include "platform/appkit/views/Window.h"
#include "platform/foundation/Archivable.h"

QUILLO_DEFINE_CLASS(GraphicViewVorlanDesign, GraphicView)
QUILLO_ARCHIVABLE(GraphicViewVorlanDesign, 0)

GraphicViewVorlanDesign::GraphicViewVorlanDesign()
{
    // Without a frame only the helpers and the commands are set up: no ruler unit is read and no
    // area is marked for display.
    initDrawingPage();
}

// The page's unit is the application's length unit ("RulerUnits"), read where the application reads it.
GraphicViewVorlanDesign::GraphicViewVorlanDesign(NSRect frame) : GraphicView(frame)
{
    // The helpers come before anything else in the body, because many methods of this class use
    // drawing_, guides_ and background_ without a null check. While the GraphicView constructor
    // runs, virtual calls still reach the base versions, so the empty pointers are not touched
    // before this point.
    initDrawingPage();
    setUnits(VDGetDefaultIntValue(QStringLiteral("RulerUnits")));
    // Drawn when it is first shown: a page made and never shown (one of many added) fills no image.
    setNeedsDisplayInRect(bounds());
}

// Defined here, where the helper classes are complete, since a std::unique_ptr cannot delete a
// class known only by a forward declaration.
GraphicViewVorlanDesign::~GraphicViewVorlanDesign() = default;

// The set-up that both constructors share. A helper added to the class is made here too, or one of
// the constructors would leave it null.
void GraphicViewVorlanDesign::initDrawingPage()
{
    drawing_ = std::make_unique<PageDrawing>(*this);
    guides_ = std::make_unique<PageGuides>(*this);
    background_ = std::make_unique<PageTemplateImage>(*this);
    // Has to follow the helpers: registration calls background_->registerCommands(), which needs
    // the object made just above.
    registerFrameworkCommands();
}

// Binds command names to methods. The names are plain strings that must match a menu item's action
// exactly, and the lambdas hold a bare this, so they may not run after the view is gone.
void GraphicViewVorlanDesign::registerFrameworkCommands()
{
    addAction(QStringLiteral("zoomIn"), [this](Object* sender) { zoomIn(sender); });
    addAction(QStringLiteral("zoomOut"), [this](Object* sender) { zoomOut(sender); });
    addAction(QStringLiteral("zoomFromTag"), [this](Object* sender) {
        // A null sender or one that is not a menu item fails the cast, and the zoom stays as it
        // is, since the tag is the only source of the new value.
        if (auto item = dynamic_cast<MenuItem*>(sender)) zoomFromTag(item->tag());
    });
    // The inspector is updated here and not in deleteSelection's call itself, so code that calls
    // deleteSelection directly does not get this update from the command.
    addAction(QStringLiteral("delete"), [this](Object* sender) {
        deleteSelection(sender);
        updateInspector();
    });
    addAction(QStringLiteral("selectAll"), [this](Object* sender) {
        selectAll(sender);
        updateInspector();
    });
    addAction(QStringLiteral("nudgeInspector"), [this](Object* sender) { nudgeInspector(sender); });
    // parts_ is not made in initDrawingPage, so it must already exist when the constructor body
    // starts.
    parts_->grouping.registerFrameworkGroupingCommands();
    background_->registerCommands();
    registerAlignmentCommands();
    registerSelectionCommands();
}

void GraphicViewVorlanDesign::nudgeInspector(Object*)
{
    // Without a registered inspector the command does nothing.
    if (InspectorServices* inspector = ApplicationServices::shared().inspector())
        inspector->loadNudgeInspector(selectionPointers(), this);
}

void GraphicViewVorlanDesign::registerAlignmentCommands()
{
    addAction(QStringLiteral("align"), [this](Object* sender) { align(sender); });
    addAction(QStringLiteral("distribute"), [this](Object* sender) { distribute(sender); });
    addAction(QStringLiteral("flipH"), [this](Object* sender) { flipH(sender); });
    addAction(QStringLiteral("flipV"), [this](Object* sender) { flipV(sender); });
    // The menu's Text items carry the alignment as their tag.
    addAction(QStringLiteral("setTextAlignment"), [this](Object* sender) {
        // Any other sender, null included, is ignored because it has no tag to read the alignment
        // from.
        if (auto* item = dynamic_cast<MenuItem*>(sender))
            setTextAlignment(item->tag());
    });
}

// Asks the helpers in turn, then the base class. An optional without a value means the helper does
// not know the command and the next one is asked; an optional holding false is a final answer and
// disables the item.
bool GraphicViewVorlanDesign::validateMenuItem(MenuItem* item)
{
    // The condition tests whether there is an answer, not what it is: an optional holding false
    // enters the branch and returns false. Testing *enabled instead would let a disabled command
    // fall through to the next helper.
    if (const std::optional<bool> enabled = background_->validateMenuItem(item))
        return *enabled;
    if (const std::optional<bool> enabled = AlignmentCommands(*this).validateMenuItem(item->action()))
        return *enabled;
    if (const std::optional<bool> enabled = SelectionStepping(*this).validateMenuItem(item->action()))
        return *enabled;
    // A text being edited is enough even when no graphic is selected, so the alignment can be set
    // from within the editor.
    if (item->action() == QLatin1String("setTextAlignment"))
        return !state_.slist.isEmpty() || TextAttributeCommands::editedText(*this);
    return GraphicView::validateMenuItem(item);
}

// ---- Box and mask groups

void GraphicViewVorlanDesign::boxGroup(Object* sender) { parts_->grouping.boxGroup(sender); }
void GraphicViewVorlanDesign::clipGroup(Object* sender) { parts_->grouping.clipGroup(sender); }
bool GraphicViewVorlanDesign::canClipGroupSelection() const { return parts_->grouping.canClipGroupSelection(); }
std::optional<bool> GraphicViewVorlanDesign::validateGroupingCommand(const QString& action) const
{
    return parts_->grouping.validateFrameworkGroupingCommand(action);
}

// ---- Alignment, distribution, flips and text attributes

void GraphicViewVorlanDesign::align(Object*) { AlignmentCommands(*this).align(); }
void GraphicViewVorlanDesign::gridAlignVert(int topBottom, int leftRight)
{
    AlignmentCommands(*this).gridAlignVert(topBottom, leftRight);
}
void GraphicViewVorlanDesign::distribute(Object*) { AlignmentCommands(*this).distribute(); }
// The sort gets the page's current left-right alignment, as sortYList gets the top-bottom one, so
// changing that setting can change the order. The result is a separate list and the selection
// keeps its own order.
GraphicView::GraphicList GraphicViewVorlanDesign::sortXList() const
{
    return AlignmentCommands::sortXList(state_.slist, alignLeftRight());
}
GraphicView::GraphicList GraphicViewVorlanDesign::sortYList() const
{
    return AlignmentCommands::sortYList(state_.slist, alignTopBottom());
}
void GraphicViewVorlanDesign::flipH(Object*) { AlignmentCommands(*this).flipH(); }
void GraphicViewVorlanDesign::flipV(Object*) { AlignmentCommands(*this).flipV(); }

// The getter is passed by name and looked up at run time. A misspelt name in one of the readers
// below still compiles, so the strings must follow the names the graphics answer to, including the
// ones ending in Ptr.
int GraphicViewVorlanDesign::readIntAttribute(const QString& getter) const
{
    return TextAttributeCommands::readIntAttribute(state_.slist, getter);
}
float GraphicViewVorlanDesign::readFloatAttribute(const QString& getter) const
{
    return TextAttributeCommands::readFloatAttribute(state_.slist, getter);
}
int GraphicViewVorlanDesign::textAlignment() const { return readIntAttribute(QStringLiteral("textAlignment")); }
int GraphicViewVorlanDesign::textBorder() const { return readIntAttribute(QStringLiteral("textBorder")); }
float GraphicViewVorlanDesign::textGray() const { return readFloatAttribute(QStringLiteral("textGrayPtr")); }
float GraphicViewVorlanDesign::textBgGray() const { return readFloatAttribute(QStringLiteral("textBgGrayPtr")); }
Ref<Color> GraphicViewVorlanDesign::textColor() const
{
    return TextAttributeCommands::readColorAttribute(state_.slist, QStringLiteral("textColor"), Color::black());
}
Ref<Color> GraphicViewVorlanDesign::textBgColor() const
{
    return TextAttributeCommands::readColorAttribute(state_.slist, QStringLiteral("backgroundColor"), Color::white());
}
// The setters get the whole view, while the readers above need nothing but the selection list.
void GraphicViewVorlanDesign::setTextAlignment(int alignment) { TextAttributeCommands(*this).setTextAlignment(alignment); }
void GraphicViewVorlanDesign::setTextBorder(int border) { TextAttributeCommands(*this).setTextBorder(border); }
void GraphicViewVorlanDesign::setTextColor(const Ref<Color>& color) { TextAttributeCommands(*this).setTextColor(color); }

// ---- Selection stepping, insertion helpers and anchors

void GraphicViewVorlanDesign::registerSelectionCommands()
{
    // The lambda calls the virtual method when the command runs, not when it is registered.
    // GraphicViewGravix's own selectNext and selectPrev are therefore reached, although
    // registration happens while this base class is being constructed.
    addAction(QStringLiteral("selectNext"), [this](Object* sender) { selectNext(sender); });
    addAction(QStringLiteral("selectPrev"), [this](Object* sender) { selectPrev(sender); });
    addAction(QStringLiteral("selectAllOfType"), [this](Object* sender) { selectAllOfType(sender); });
}

void GraphicViewVorlanDesign::selectNext(Object*) { SelectionStepping(*this).selectNext(); }
void GraphicViewVorlanDesign::selectPrev(Object*) { SelectionStepping(*this).selectPrev(); }
void GraphicViewVorlanDesign::selectGraphicAt(int index, bool next) { SelectionStepping(*this).selectGraphicAt(index, next); }
// Looks through all graphics of the page, not the selection, and only returns the one found;
// selectGraphicAt is the call that goes through the view to select.
Graphic* GraphicViewVorlanDesign::nextGraphicFrom(int index, bool next) const
{
    return SelectionStepping::nextGraphicFrom(state_.glist, index, next);
}
void GraphicViewVorlanDesign::selectAllOfType(Object*) { SelectionStepping(*this).selectAllOfType(); }
void GraphicViewVorlanDesign::selectAllOfClass(const Class* graphicClass)
{
    SelectionStepping(*this).selectAllOfClass(graphicClass);
}
void GraphicViewVorlanDesign::selectAllOfClass(const Graphic* graphic)
{
    // isa() gives the graphic's class at run time, whatever type the pointer was declared with. A
    // null graphic leaves the selection alone.
    if (graphic)
        selectAllOfClass(graphic->isa());
}
void GraphicViewVorlanDesign::insertGraphicAndDeselect(Graphic* graphic) { PageInsertion(*this).insertGraphicAndDeselect(graphic); }
void GraphicViewVorlanDesign::insertGraphicAtBottom(Graphic* graphic) { PageInsertion(*this).insertGraphicAtBottom(graphic); }
void GraphicViewVorlanDesign::glistTryToPerform(const QString& selector)
{
    // A default AttributeValue stands in for the argument, so both overloads end in the same
    // helper call.
    PageInsertion(*this).glistTryToPerform(selector, AttributeValue());
}
void GraphicViewVorlanDesign::glistTryToPerform(const QString& selector, const AttributeValue& argument)
{
    PageInsertion(*this).glistTryToPerform(selector, argument);
}
void GraphicViewVorlanDesign::readNewImageList(const GraphicList& graphics) { PageInsertion(*this).readNewImageList(graphics); }
QStringList GraphicViewVorlanDesign::anchors() const { return PageAnchors(*this).anchors(); }
Graphic* GraphicViewVorlanDesign::graphicWithSourceAnchor(const QString& anchor, TextRange* range) const
{
    return PageAnchors(*this).graphicWithSourceAnchor(anchor, range);
}

// ---- Stored fields

void GraphicViewVorlanDesign::setBgColor(Ref<Color> color)
{
    // The HTML mode is told first, while bgColor_ still holds the old color and before color is
    // moved from. It is told even when the new color equals the old one, but not for a null color.
    if (HtmlPageMode* mode = HtmlPageMode::current(); mode && color)
        mode->pageColorWillChange(*this, color);
    // A null color does not clear the background, and an equal one saves redrawing the whole page.
    if (!color || color->isEqual(bgColor_.get()))
        return;
    bgColor_ = std::move(color);
    // The background lies under the entire page, so the full bounds are redrawn rather than the
    // area of some graphics.
    cacheAndFlush(bounds());
}

// Replaces the whole list and draws nothing, so the caller has to see to the display.
void GraphicViewVorlanDesign::setGuideList(const QList<Ref<Guide>>& guides) { guideList_ = guides; }

// GraphicView's encoder is not called here; the whole record is left to DrawingPageArchive. A
// change in what is written there has to agree with the two reading steps in initWithCoder.
void GraphicViewVorlanDesign::encodeWithCoder(Archiver& coder) const { DrawingPageArchive::encode(*this, coder); }

void GraphicViewVorlanDesign::initWithCoder(Unarchiver& coder)
{
    // The base part is read before this class's own part, and swapping the two calls would change
    // the order in which the archive is consumed.
    GraphicView::initWithCoder(coder);
    DrawingPageArchive(*this).decode(coder);
}

void GraphicViewVorlanDesign::writeGVVDFlags(Archiver& coder) const { DrawingPageArchive::writeGVVDFlags(*this, coder); }
void GraphicViewVorlanDesign::readGVVDFlags(Unarchiver& coder, int version)
{
    // The version is passed along with the coder so that the reader can tell how the flags were
    // stored.
    DrawingPageArchive(*this).readGVVDFlags(coder, version);
}

// ---- Background image

void GraphicViewVorlanDesign::loadTemplateImage(Object*) { background_->loadTemplateImage(); }
bool GraphicViewVorlanDesign::initTemplateFromFile(const QString& path) { return background_->initTemplateFromFile(path); }
Ref<BackgroundImage> GraphicViewVorlanDesign::imageFromQuilloFile(const QString& path)
{
    return background_->imageFromQuilloFile(path);
}
bool GraphicViewVorlanDesign::reinitTemplateFromFile(const QString& path) { return background_->reinitTemplateFromFile(path); }
// The argument is not used; background_ searches from what it knows itself.
bool GraphicViewVorlanDesign::findTemplate(const QString&) { return background_->findTemplate(); }
void GraphicViewVorlanDesign::unlinkTemplate() { background_->unlinkTemplate(); }
void GraphicViewVorlanDesign::removeTemplateImage(Object*) { background_->removeTemplateImage(); }
void GraphicViewVorlanDesign::hideShowBgImage(Object*) { background_->hideShowBgImage(); }
bool GraphicViewVorlanDesign::takeChangedWhileRead() { return background_->takeChangedWhileRead(); }
void GraphicViewVorlanDesign::adoptTemplateImage(Ref<BackgroundImage> image) { background_->adoptTemplateImage(std::move(image)); }

BackgroundImage* GraphicViewVorlanDesign::templateImage() const
{
    // The state keeps the image as a general graphic, so the cast gives null both when there is
    // none and when it is of another class. Visibility plays no part here.
    return dynamic_cast<BackgroundImage*>(state_.templateImage.get());
}

Graphic* GraphicViewVorlanDesign::backgroundImage() const
{
    // Unlike templateImage(), this answers null for a hidden image. Use it for what is shown and
    // templateImage() for what the page owns.
    return state_.imageVisible ? state_.templateImage.get() : nullptr;
}

// ---- Drawing and the offscreen cache

float GraphicViewVorlanDesign::fastZoomAbove() { return PageDrawing::fastZoomAbove(); }
bool GraphicViewVorlanDesign::dontCache() const { return drawing_->dontCache(); }
void GraphicViewVorlanDesign::cache(const NSRect& rect, bool updateLinks) { drawing_->cache(rect, updateLinks); }
void GraphicViewVorlanDesign::cacheInFront(Graphic* graphic, const NSRect& rect) { drawing_->cacheInFront(graphic, rect); }
void GraphicViewVorlanDesign::drawRect(NSRect rect) { drawing_->drawRect(rect); }

void GraphicViewVorlanDesign::redrawVisibleRect()
{
    // cache() prepares the picture and flushWindow() brings it to the screen, so the flush has to
    // come second. Limiting it to the visible part spares work on a large or zoomed page.
    cache(visibleRect());
    flushWindow();
}

// Covers the full bounds and does not look at displayDisabled_.
void GraphicViewVorlanDesign::displayAnyway()
{
    cache(bounds());
    flushWindow();
}

void GraphicViewVorlanDesign::setDisplayDisabled(bool flag)
{
    // The flag is stored before the redraw, so that displayAnyway already runs with display
    // enabled. Turning display off draws nothing; turning it on redraws the whole page, even if it
    // was on before.
    displayDisabled_ = flag;
    if (!flag)
        displayAnyway();
}

void GraphicViewVorlanDesign::changeCacheFrom(float oldZoom) { drawing_->changeCacheFrom(oldZoom); }

void GraphicViewVorlanDesign::redrawAwaitedPictures() { drawing_->redrawAwaitedPictures(); }

void GraphicViewVorlanDesign::tellAllGraphicsToRedisplay()
{
    // The loop runs over a copy, whose references keep the graphics alive and the iteration valid
    // if the page's list changes meanwhile. Only the caches are freed; no drawing is started here.
    const GraphicList graphics = state_.glist;
    for (const Ref<Graphic>& graphic : graphics)
        graphic->freeCache();
}

void GraphicViewVorlanDesign::tellGraphicsToRedisplay()
{
    // Same copy for the same reason, but only the selected graphics lose their caches.
    const GraphicList graphics = state_.slist;
    for (const Ref<Graphic>& graphic : graphics)
        graphic->freeCache();
}

// A separate step so that a subclass can add to it: GraphicViewGravix overrides it for the HTML
// margins and table preview. The call inside is virtual as well, so a subclass's
// drawAdditionalGraphics is used.
void GraphicViewVorlanDesign::drawPageBorder(const NSRect& rect) { drawAdditionalGraphics(rect); }
void GraphicViewVorlanDesign::drawAdditionalGraphics(const NSRect& rect) { drawing_->drawAdditionalGraphics(rect); }
void GraphicViewVorlanDesign::drawBackgroundGraphics(const NSRect& rect, bool fill)
{
    drawing_->drawBackgroundGraphics(rect, fill);
}
bool GraphicViewVorlanDesign::colorIsWhite(const Color* color) { return PageDrawing::colorIsWhite(color); }
bool GraphicViewVorlanDesign::eitherRulerIsVisible() const
{
    return drawing_->eitherRulerIsVisible();
}
std::function<bool(View*)> GraphicViewVorlanDesign::setRulerVisibilityQuery(std::function<bool(View* scrollView)> query)
{
    // Set on PageDrawing as a class and not on drawing_, so one query serves all pages.
    return PageDrawing::setRulerVisibilityQuery(std::move(query));
}
View* GraphicViewVorlanDesign::enclosingScrollView() const
{
    return drawing_->enclosingScrollView();
}
void GraphicViewVorlanDesign::beforePrinting() { drawing_->beforePrinting(); }
void GraphicViewVorlanDesign::afterPrinting() { drawing_->afterPrinting(); }
// The size passed in is not used.
void GraphicViewVorlanDesign::drawSheetBorderWithSize(NSSize) { drawing_->drawSheetBorder(); }
void GraphicViewVorlanDesign::outputFileAndDate(const QString& name) { PageDrawing::outputFileAndDate(name); }

// ---- Guides and the press on the page

void GraphicViewVorlanDesign::guideInsertedAt(float location, bool isVertical)
{
    guides_->guideInsertedAt(location, isVertical);
}
bool GraphicViewVorlanDesign::guidesAreActive() const { return guides_->guidesAreActive(); }
Guide* GraphicViewVorlanDesign::guideHit(const Event* event) const
{
    return guides_->guideHit(event);
}
Guide* GraphicViewVorlanDesign::verticalGuideNear(NSPoint point) const
{
    return guides_->verticalGuideNear(point);
}
Guide* GraphicViewVorlanDesign::horizontalGuideNear(NSPoint point) const
{
    return guides_->horizontalGuideNear(point);
}
void GraphicViewVorlanDesign::moveGuide(Event* press, Guide* guide) { guides_->moveGuide(press, guide); }
void GraphicViewVorlanDesign::removeGuide(Guide* guide) { guides_->removeGuide(guide); }
NSPoint GraphicViewVorlanDesign::gridOrGuide(NSPoint point) { return guides_->gridOrGuide(point); }
void GraphicViewVorlanDesign::validateMove(float* dx, float* dy, NSPoint offsetSoFar)
{
    // The step is passed by pointer, so the guides can change dx and dy in place before the caller
    // applies them.
    guides_->validateMove(dx, dy, offsetSoFar);
}
void GraphicViewVorlanDesign::pageSizeWillChange(NSSize size) { guides_->pageSizeWillChange(size); }

void GraphicViewVorlanDesign::mouseDown(Event* event)
{
    if (!event)
        return;
    // The order decides who gets the press: a zoom click wins over a guide, and a guide wins over
    // a graphic lying under it. Both early returns skip the inspector update, as neither path goes
    // through GraphicView's handling of the press.
    if (isZoomClick(event)) {
        PageZoom(*this).zoomWithBand(event);
        return;
    }
    if (guidesAreActive()) {
        if (Guide* guide = guideHit(event)) {
            moveGuide(event, guide);
            return;
        }
    }
    GraphicView::mouseDown(event);
    // Comes after the base class has dealt with the press, so the inspector sees the selection
    // that resulted from it.
    updateInspector();
}

void GraphicViewVorlanDesign::mouseMoved(Event* event)
{
    Window* window = this->window();
    // Only the main window follows the pointer, so pages in other windows leave their rulers
    // unchanged.
    if (!event || !window || !window->isMainWindow())
        return;
    // A null view means window coordinates, the space in which the event gives its location.
    const NSPoint p = convertPointFromView(event->locationInWindow(), nullptr);
    // The pointer is passed as a rectangle of zero width and height. The temporary object lives
    // until the call returns.
    updateRulers(VDRect::rect(NSMakeRect(p.x, p.y, 0, 0)).get());
    flushWindow();
}

// ---- Zoom

float GraphicViewVorlanDesign::zoomInStep(float zoom) { return PageZoom::zoomInStep(zoom); }
float GraphicViewVorlanDesign::zoomOutStep(float zoom) { return PageZoom::zoomOutStep(zoom); }

void GraphicViewVorlanDesign::scrollWheel(Event* event)
{
    // False means PageZoom did not take the event, which then scrolls the page in the usual way.
    if (!PageZoom(*this).scrollWheel(event))
        GraphicView::scrollWheel(event);
}

void GraphicViewVorlanDesign::zoomIn(Object*) { setZoom(zoomInStep(state_.zoom)); }
void GraphicViewVorlanDesign::zoomOut(Object*) { setZoom(zoomOutStep(state_.zoom)); }
// The tag is a percentage: 150 becomes 1.5 and 50 becomes 0.5. Dividing by 100.0 keeps the
// fraction; an integer 100 would turn 150 into 1 and 50 into 0.
void GraphicViewVorlanDesign::zoomFromTag(int tag) { setZoom(float(tag / 100.0)); }
// The short form used by the zoom commands: it scrolls to the selection and takes the shared
// fastZoomAbove() value as the limit for caching.
bool GraphicViewVorlanDesign::setZoom(float zoom) { return setZoom(zoom, true, fastZoomAbove()); }
bool GraphicViewVorlanDesign::setZoom(float zoom, bool scrollToSelected, float noCacheAbove)
{
    return PageZoom(*this).setZoom(zoom, scrollToSelected, noCacheAbove);
}
bool GraphicViewVorlanDesign::zoomToRect(NSRect rect) { return PageZoom(*this).zoomToRect(rect); }
bool GraphicViewVorlanDesign::isZoomClick(const Event* event) { return PageZoom::isZoomClick(event); }
void GraphicViewVorlanDesign::zoomClick(const Event* event, const std::optional<NSRect>& dragged)
{
    PageZoom(*this).zoomClick(event, dragged);
}
void GraphicViewVorlanDesign::tryToSynch() { PageZoom(*this).tryToSynch(); }
void GraphicViewVorlanDesign::resizeFrameForZoom(float oldZoom, float newZoom)
{
    PageZoom(*this).resizeFrameForZoom(oldZoom, newZoom);
}

// ---- EPS

QByteArray GraphicViewVorlanDesign::dataWithEPSInsideRect(const NSRect& rect) { return PageEPS(*this).dataInsideRect(rect); }
// The flag belongs to PageEPS as a class, so setting it affects the output of every page until it
// is set again.
void GraphicViewVorlanDesign::setShouldNotEmbed(bool flag) { PageEPS::setShouldNotEmbed(flag); }
bool GraphicViewVorlanDesign::shouldNotEmbed() { return PageEPS::shouldNotEmbed(); }
// No graphic is made for any path at this level, so callers must be ready for null.
Ref<Graphic> GraphicViewVorlanDesign::graphicForEmbeddedFile(const QString&) { return nullptr; }
void GraphicViewVorlanDesign::beginPrologueBBox(PostScriptWriter& writer, const NSRect& box)
{
    PageEPS(*this).beginPrologueBBox(writer, box);
}
// The setup section is written without the page, while the prologue and the trailer are given it.
void GraphicViewVorlanDesign::beginSetup(PostScriptWriter& writer) { PageEPS::beginSetup(writer); }
void GraphicViewVorlanDesign::beginTrailer(PostScriptWriter& writer) { PageEPS(*this).beginTrailer(writer); }
