#pragma once
#include "canvas/PageArchiveHooks.h"
#include "canvas/PageFlags.h"
#include "graphics/AttributeTable.h"
#include "graphics/Graphic.h"
#include "graphics/Layer.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include "platform/appkit/views/View.h"
#include "platform/foundation/Dictionary.h"
#include <QImage>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class ArrangeCommands;
class Archiver;
class Change;
class Class;
class GroupingCommands;
class MenuItem;
class PageDrop;
class PageExport;
class PageLayers;
class PageMouseHandler;
class PagePasteboard;
class Pasteboard;
class SelectionCommands;
class SelectionDrag;
class Unarchiver;
class Window;

// A page: the ordered list of graphics drawn on one page of a document (index 0 in front, drawn from
// the back), the selection, and the page's redraw requests. The base class does not draw: every change
// ends in cache() of the changed area, which the drawing subclass redraws into the page's offscreen cache
// and onto the screen. Inspectors change graphics only through graphicsPerform().
//
// The selection is normally in page order; a Shift-click on a second path puts the new path first, and
// addGraphics() with reverseOrder NO leaves the added graphics in the order they were added.
class GraphicView : public View, public PageViewServices, public DraggingDestination {
    QUILLO_CLASS(GraphicView)
    friend class ExportStateGuard;
    friend class ArrangeCommands;
    friend class GroupingCommands;
    friend class PageDrop;
    friend class PageExport;
    friend class PageLayers;
    friend class PageArchive;
    friend class PageMouseHandler;
    friend class PagePasteboard;
    friend class PagePostScript;
    friend class SelectionCache;
    friend class SelectionCommands;
    friend class SelectionDrag;
public:
    static constexpr int ClassVersion = 420;
    using GraphicList = QList<Ref<Graphic>>;

    GraphicView();
    explicit GraphicView(NSRect frame);
    ~GraphicView() override;

    // ---- The lists
    const GraphicList& glist() const { return glist_; }
    const GraphicList& graphics() const { return glist_; }
    const GraphicList& slist() const { return slist_; }
    const GraphicList& selectedGraphics() const { return slist_; }
    // The selected graphic when exactly one is selected.
    Graphic* selectedGraphic() const;
    // Empties the graphic list without telling the graphics (another page takes them over).
    void forgetGlist() { glist_.clear(); }
    bool isEmpty() const { return glist_.isEmpty(); }
    bool hasEmptySelection() const { return slist_.isEmpty(); }
    int indexOfGraphic(const Graphic* graphic) const;
    QList<Graphic*> selectionPointers() const;

    // List steps of the undo records: no redraw, no notice to the graphic. Indices are clamped to the
    // list, and a graphic is never in a list twice.
    void insertIntoGlist(Graphic* graphic, int index);
    void removeFromGlist(Graphic* graphic);
    void insertIntoSlist(Graphic* graphic, int index);
    void removeFromSlist(Graphic* graphic);

    // ---- Insertion and removal (not undoable by themselves; callers wrap them in undo records)
    virtual void insertGraphic(Graphic* graphic);
    void insertGraphicWithDeselectOthers(Graphic* graphic);
    virtual void removeGraphic(Graphic* graphic);
    void removeGraphics(const GraphicList& graphics);
    // Selects and adds the graphics at the front; with reverseOrder the last one ends up in front.
    void addGraphics(const GraphicList& graphics, bool reverseOrder = true);
    // As addGraphics, centred on the page in each axis where they are smaller than it.
    void addGraphicsToCenter(const GraphicList& graphics);
    // Scales the graphic to the page when asked, pulls it into the page, gives it a fresh identifier
    // and inserts it as one undoable creation. With move, it is centred at the point first. Null when
    // the user cancelled.
    Graphic* placeGraphic(Graphic* graphic, NSPoint point = NSPoint(), bool move = false);
    // NO when the user cancels the scaling of a graphic too large for the page.
    virtual bool scaleGraphicAsNeeded(Graphic* graphic);
    // "The image is too large to fit. Scale it to fit?" with Scale, Don't Scale and Cancel; the answer,
    // or the default one when there is no one to ask.
    static int askToScaleToFit();
    virtual void scrollGraphicToVisible(Graphic*) {}

    // ---- Selection
    // Rebuilds the selection from the graphics' selected marks, in page order.
    void getSelection();
    void selectGraphic(Graphic* graphic, bool draw = true);
    void selectAll(Object* sender = nullptr);
    void deselectAll(Object* sender = nullptr);
    // Deselects without redrawing; stores the former selection's box. NO when nothing was selected.
    bool deselectSlist(NSRect* formerBox);
    bool groupInSlist() const { return flags_.groupInSlist; }
    void setGroupInSlist(bool flag) { flags_.groupInSlist = flag; }
    void resetGroupInSlist();
    bool selectAllFlag() const { return flags_.selectAll; }
    void setSelectAllFlag(bool flag) { flags_.selectAll = flag; }
    bool hasLockedGraphic() const { return flags_.locked; }
    void resetLockedFlag();

    // ---- Bounding boxes; an empty list gives the zero rectangle
    // The union of extended bounds (or bounds), in whole units unless Extra_Precise is on.
    static NSRect getBBoxOfArray(const GraphicList& graphics, bool extended = true);
    // Bounds for graphics whose drawing stays inside them, extended bounds for the others; with outlines,
    // an outlined shape's bounds take in the half of its outline that lies outside them.
    static NSRect getBestBBoxOfArray(const GraphicList& graphics, bool withOutlines = true);
    // The union of extended bounds, never rounded.
    static NSRect unroundedBBoxOfArray(const GraphicList& graphics);

    // ---- Attribute messages to the selection, by selector name through the attribute table. With
    // draw, the union of the boxes before and after is redrawn.
    void graphicsPerform(const QString& selector, bool draw = true);
    void graphicsPerform(const QString& selector, const AttributeValue& argument, bool draw = true);
    // Runs the change, then redraws the union of the graphics' boxes before and after it.
    void redrawGraphics(const GraphicList& graphics, const std::function<void()>& change);

    // ---- Accessors and hooks
    float zoom() const { return zoom_; }
    // Zooms outside this range are clamped to it; values that are not positive finite numbers are
    // refused. A zoom read from a page is held to the same range.
    static constexpr float MinimumZoom = 1.0f / 16;
    static constexpr float MaximumZoom = 64;
    // The zoom the value gives, clamped to the range, or none for a refused value.
    static std::optional<float> validZoom(double zoom);
    View* editView() const { return editView_.get(); }
    Ref<Color> gridColor() const { return gridColor_; }
    const QString& pageTitle() const { return pageTitle_; }
    void setPageTitle(const QString& title);
    virtual bool hasGuides() const { return flags_.hasGuides; }
    void setHasGuides(bool flag) { flags_.hasGuides = flag; }
    bool isZooming() const { return flags_.isZooming; }
    void setZooming(bool flag) { flags_.isZooming = flag; }
    bool isCacheingSelection() const { return flags_.isCacheingSelection; }
    bool isCacheing() const { return flags_.cacheing; }
    // The application's tool (null for the arrow).
    const Class* currentGraphic() const;
    void setCurrentGraphic(const Class* graphicClass);
    // Tells the window's delegate (the document) that the page changed outside the undo list.
    void dirty();
    bool isDirty() const;
    bool acceptsFirstMouse(Event*) override { return true; }
    bool acceptsFirstResponder() override { return true; }
    virtual void updateInspector();
    void defaultInspector(Object* sender = nullptr);
    void scrollSelectionToVisible();
    void scrollPointToCenter(NSPoint point);
    // Tells every graphic the pattern goes away, and redraws the page when one of them used it.
    bool okToDeletePatternNamed(const QString& name);
    virtual bool isClipRectSelected() const { return false; }
    virtual Graphic* clipRect() const { return nullptr; }
    virtual bool graphicIsQOB(Graphic*, NSPoint) const { return false; }
    virtual void beforeResize() {}
    virtual void afterResize() {}

    // ---- Redraw requests
    // Redraws the rectangle into the cache and the screen; the drawing subclass implements it.
    void cache(const NSRect& rect, bool updateLinks) override;
    void cache(const NSRect& rect) { cache(rect, true); }
    void cacheAndFlush(const NSRect& rect);
    void cleanUpDirt(Object* sender = nullptr);
    // Draws the selection's box into the cache and shows it.
    void recacheSelection();
    // Draws the graphic into the cache and shows its extended bounds.
    void cacheGraphic(Graphic* graphic);
    void drawRect(NSRect rect) override;
    virtual bool dontCache() const { return false; }
    const QImage& cacheImage() const { return cacheImage_; }

    // ---- The selection cache, one image shared by all pages, used while the selection is dragged
    // (SelectionCache)
    void createCacheImage(QImage& image) const;
    static QImage& selectionCacheImage();
    QImage& selectionCache();
    void cacheSelection();
    void compositeSelection(const NSRect& rect);
    void moveDrawing(const NSRect& rect) { compositeSelection(rect); }

    // ---- Renders the graphics, from the back, into the image, which grows to their area when it is
    // smaller; selected graphics show no knobs.
    void cacheList(const GraphicList& graphics, QImage& image, bool transparent = true, bool tight = false);
    // Draws the graphics from the back into the current context where they meet the rectangle
    // (everywhere for an empty one), selected ones without their knobs.
    static void drawWithoutKnobs(const GraphicList& graphics, const NSRect& rect = NSRect());

    // The page size; a new size resizes the cache and redraws the page, unless a zoom change is under way.
    void setFrame(NSRect frame) override;

    // ---- Printing and EPS output, called while the page is written as PostScript (PagePostScript)
    void blastOutDefs();
    void endPrologue() override { blastOutDefs(); }
    void endPageSetup() override;
    void addToPageSetup() override;
    void beginTrailer() override { doShowPage(); }
    void doShowPage();
    void emitPatternIn(Graphic* graphic);
    void emitPatternsInList(const GraphicList& graphics);
    static QStringList patternNamesOf(const GraphicList& graphics);

    // Whether the graphic's picture is written as GIF (else JPEG) in web export.
    bool useGiffer(Graphic* graphic) const;
    // The page's background image graphic while it is shown; the template image belongs to the
    // product page.
    virtual Graphic* backgroundImage() const { return nullptr; }

    // ---- What a graphic's resize and creation loops ask of the page
    Window* window() const override { return View::window(); }
    NSPoint convertPointFromBase(NSPoint point) const override { return convertPointFromView(point, nullptr); }
    float gridSpacing() const override { return gridSpacing_; }
    // The point snapped to the grid; the drawing subclass snaps to guides first.
    NSPoint gridOrGuide(NSPoint point) override;
    void display() override { View::display(); }
    void updateTrackedLinks(const NSRect&) override {}
    bool canScroll() const override;
    void scrollPointToVisible(NSPoint point) override;
    // The rulers mark the rectangle (nothing when null); the scroll view up the responder chain answers.
    void updateRulers(VDRect* rect) override;
    void lockFocus() override { View::lockFocus(); }
    void unlockFocus() override { View::unlockFocus(); }

protected:
    // Makes the page's cache at the current zoom within the program's cache budget; NO, leaving no
    // cache, when the page would need more than CacheBudget::MaxCachePixels or the budget cannot make
    // room. The budget may drop the cache again for a page shown more recently. A new page size rounds
    // the pixels up, the zoom down.
    bool makeCacheImage(bool roundUp = false);
    void dropCacheImage();
    void flushWindow();
    // Sends an action to the window's delegate when it answers it.
    bool sendToWindowDelegate(const QString& action);
    void pullIntoPage(Graphic* graphic);
    // The bounding box of the selection.
    NSRect selectionBox() const { return getBBoxOfArray(slist_); }

    using Flags = PageFlags;

    GraphicList glist_;
    GraphicList slist_;
    QImage cacheImage_;
    float gridSpacing_ = 10;
    Flags flags_;
    Ref<Color> gridColor_;
    QString pageTitle_;
    Ref<View> editView_;
    float zoom_ = 1;
    std::unique_ptr<SelectionCommands> commands_;
    std::unique_ptr<ArrangeCommands> arrange_;
    std::unique_ptr<GroupingCommands> grouping_;
    std::unique_ptr<PageLayers> layers_;
    std::unique_ptr<PagePasteboard> pasteboard_;
    std::unique_ptr<PageExport> export_;
    std::unique_ptr<PageDrop> drop_;
    std::unique_ptr<PageMouseHandler> mouse_;
    std::unique_ptr<SelectionDrag> selectionDrag_;

private:
    void initGraphicView();
    Ref<View> createEditView();
    void performOnSelection(const QString& selector, const AttributeValue& argument, bool draw);

    // ---- Mouse and keyboard (PageMouseHandler, SelectionDrag) and the grid (PageGrid)
public:
    void mouseDown(Event* event) override;
    void keyDown(Event* event) override;
    virtual bool handleDoubleClick(Event* event);
    virtual bool tryToEditText(NSPoint* point, Event* event);
    virtual bool handleCommandClick(Event*, NSPoint*) { return false; }
    // The undo record for resizing the graphic by a knob, by the graphic's kind: the record the
    // graphic's subsystem registered for the nearest of its classes (its path classes), else a
    // ResizeGraphicsChange.
    virtual Ref<Change> resizeChangeFor(Graphic* graphic);
    static void setResizeChangeMaker(const Class* kind, std::function<Ref<Change>(GraphicView*, Graphic*)> maker);
    virtual bool move(Event* event);
    virtual bool firstChanceInMove() { return true; }
    virtual bool lastChanceInMove() { return true; }
    virtual bool firstChanceInNudge() { return true; }
    virtual bool lastChanceInNudge() { return true; }
    void moveGraphicsBy(NSPoint vector, bool draw);
    void moveGraphicsAlongGridBy(NSPoint vector, bool draw);
    bool dragSelect(Event* event);
    bool dragSelect(Event* event, const std::function<bool(NSRect*)>& selector);
    virtual bool dragSelectThisRect(NSRect* rect);
    virtual bool isDragSelectable(Graphic*) { return true; }
    // Sent for every step of a drag with the step and the offset dragged so far; may change the step.
    virtual void validateMove(float*, float*, NSPoint) {}
    const NSRect* dragRect() const;
    // Snaps to the grid as the page's settings and the window's current event ask.
    NSPoint grid(NSPoint point) const;
    // The grid settings as undoable commands (each one "Grid Change" record); the plain setters of
    // the archive block below store without recording.
    void enableGrid(Object* sender = nullptr);
    void hideGrid(Object* sender = nullptr);
    void setGridVisible(bool flag);
    void setGridEnabled(bool flag);
    void setSnapToGrid(bool flag) { setGridEnabled(flag); }
    void setGridSpacing(float spacing);
    void setGridColor(const Ref<Color>& color);
    void setGridSpacingAndColor(float spacing, const Ref<Color>& color);
    bool gridIsVisible() const { return flags_.showGrid; }
    bool gridIsEnabled() const { return !flags_.gridDisabled; }
    bool snapToGrid() const { return gridIsEnabled(); }
    float gridSpacingRegardless() const { return gridSpacing_; }

protected:
    void deselectGraphic(Graphic* graphic);
    // Told before the page takes a new size, except while a zoom changes it.
    virtual void pageSizeWillChange(NSSize) {}

    // ---- Commands (SelectionCommands, ArrangeCommands, GroupingCommands)
public:
    void deleteSelection(Object* sender = nullptr);
    bool validateMenuItem(MenuItem* item) override;
    void lock(Object* sender = nullptr);
    void unlock(Object* sender = nullptr);
    void bringToFront(Object* sender = nullptr);
    void sendToBack(Object* sender = nullptr);
    void bringCloser(Object* sender = nullptr);
    void sendFurther(Object* sender = nullptr);
    void bringGraphicsToFront(const GraphicList& graphics);
    void sendGraphicsToBack(const GraphicList& graphics);
    void bringGraphicsCloser(const GraphicList& graphics);
    void sendGraphicsFurther(const GraphicList& graphics);
    void alignLeftEdges(Object* sender = nullptr);
    void alignRightEdges(Object* sender = nullptr);
    void alignBottomEdges(Object* sender = nullptr);
    void alignTopEdges(Object* sender = nullptr);
    void alignVerticalCenters(Object* sender = nullptr);
    void alignHorizontalCenters(Object* sender = nullptr);
    void changeAspectRatio(Object* sender = nullptr);
    void takeRadiusValueFrom(float radius);
    void takeRotationValueFrom(float rotation);
    void alignToGrid(Object* sender = nullptr);
    void sizeToGrid(Object* sender = nullptr);
    virtual void changeFont(Object* sender = nullptr);
    void changeFontOfSelection(Object* sender);
    void updateFontManager();
    std::optional<bool> validateArrangeItem(const MenuItem* item) const;
    void group(Object* sender = nullptr);
    void ungroup(Object* sender = nullptr);
    bool canGroupSelection() const;
    GraphicList selectionInPageOrder() const;

protected:
    // Whether the grouping command is enabled; none for an action that is no grouping command.
    virtual std::optional<bool> validateGroupingCommand(const QString& action) const;

    // ---- Layers (PageLayers)
public:
    const QList<Ref<Layer>>& layerList();
    // The list as stored: empty while no layer was asked for.
    const QList<Ref<Layer>>& storedLayerList() const { return layerList_; }
    Layer* layerForNum(int number) const;
    QString nameOfLayer(int number) const;
    void changeName(const QString& name, int layerNumber);
    // Whether the page has a layer besides layer 0.
    bool layerListHasWritables() const { return layerList_.size() > 1; }
    int addLayer(const QString& baseName, const GraphicList& graphics);
    GraphicList listOfLayer(int number) const;
    void addGraphicsToLayer(const GraphicList& graphics, int number);
    void deleteLayer(int number, bool andGraphics);
    void lockLayer(int number);
    void unlockLayer(int number);
    void showLayer(int number);
    void hideLayer(int number);
    void selectLayer(int number);
    // The layer new graphics go to; the product page keeps it.
    virtual void setLastLayerSelected(int) {}
    virtual int lastLayerSelected() const { return 0; }
    bool moveStrayGraphicsToLayerZero(const GraphicList& graphics);

    // ---- Graphic-list archive and files (GraphicListArchive)
    static void coreWrite(Archiver& archiver, const GraphicList& graphics, GraphicView* view);
    static std::optional<GraphicList> coreRead(Unarchiver& unarchiver);
    static void checkAndLoadPatterns(const QList<Ref<Object>>& patterns);
    static QList<Ref<Object>> getPatternListOf(const GraphicList& graphics);
    static Ref<Graphic> graphicFromList(const GraphicList& graphics);
    static Ref<Graphic> loadQuilloListFromData(const QByteArray& data);
    static Ref<Graphic> graphicFromFile(const QString& path);
    static bool loadQuilloListFromFile(const QString& path, GraphicView* view);
    static QByteArray writeQuilloList(const GraphicList& graphics, GraphicView* view);
    static bool writeQuilloListToFile(const GraphicList& graphics, const QString& path, GraphicView* view);

    // ---- Pasteboard, exchange types and services (PagePasteboard, PageExport)
public:
    void copy(Object* sender = nullptr);
    void cut(Object* sender = nullptr);
    void paste(Object* sender = nullptr);
    void pasteAndLink(Object* sender = nullptr) { paste(sender); }
    void link(Object* sender = nullptr) { paste(sender); }
    void copyAll(Object* sender = nullptr);
    GraphicList pasteFromPasteboard(Pasteboard* pasteboard, NSPoint point = NSPoint());
    bool pasteForeignDataFromPasteboard(Pasteboard* pasteboard, NSPoint point);
    virtual bool allowPasteOf(Graphic*) { return true; }
    bool pasteAll(Object* sender = nullptr);
    bool copyToPasteboard(Pasteboard* pasteboard, const QStringList* types = nullptr);
    QByteArray copySelection();
    QByteArray dataForPS();
    QByteArray dataForPSUsingList(const GraphicList& graphics);
    QByteArray dataForTIFF();
    QByteArray dataForTIFFUsingList(const GraphicList& graphics);
    QByteArray dataForPNGUsingList(const GraphicList& graphics);
    QByteArray copySelectionAsPS();
    QByteArray copySelectionAsTIFF();
    bool copyEPSToPasteboard(Pasteboard* pasteboard);
    bool copyTIFFToPasteboard(Pasteboard* pasteboard);
    bool writeEPSOrTIFFToFile(const QString& path, bool isTiff, bool justSelection);
    GraphicList textGraphicsInReadingOrder() const;
    QByteArray appendRTFToData() const;
    QByteArray appendASCIIToData() const;
    void decrementPasteCount();
    void moveSlistIntoBounds();
    // Around PostScript and TIFF renderings: the product page draws them at zoom 1.
    virtual void saveZoom() {}
    virtual void restoreZoom() {}
    // The zoom becomes z with the frame scaled to it; the graphics are told. Base: the graphics only.
    virtual void setZoomForPrinting(float zoom);
    // EPS of the graphics that meet the rectangle, its lower-left corner at the origin; the drawing
    // subclass writes it.
    virtual QByteArray dataWithEPSInsideRect(const NSRect&) { return {}; }
    // Image renderings of outside data are capped at this many pixels (scaled down to fit).
    static constexpr double MaxExportPixels = 16.0 * 1024 * 1024;
    bool validRequestorForSendType(const QString& sendType, const QString& returnType) const;
    bool writeSelectionToPasteboard(Pasteboard* pasteboard, const QStringList& types);
    bool readSelectionFromPasteboard(Pasteboard* pasteboard);
    int consecutivePastes() const;
    static NSPoint pasteStep();

    // ---- Drag and drop onto the page (PageDrop)
public:
    // The kinds of dropped files, by extension or content.
    enum DroppedFileKind { NotImportable, ImageFile, GraphicListFile, GravixImageFile, EffectsFile, TextFile };
    // Files dropped from another program wait this long, then load from the run loop.
    static constexpr double DeferredDropDelay = 0.1;
    // The files of a drop from another program and the point they go to, kept for the deferred load.
    struct DroppedFiles {
        QStringList files;
        NSPoint point;
    };
    void registerForDragging();
    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo* info) override;
    bool performDragOperation(DraggingInfo* info) override;
    void concludeDragOperation(DraggingInfo* info) override;
    bool acceptsColor(const Ref<Color>& color, NSPoint point);
    bool acceptsPattern(const Ref<Object>& pattern, NSPoint point);
    virtual bool acceptsEffect(const QString& path, NSPoint point);
    Ref<Change> colorChangeForGraphic(Graphic* graphic, NSPoint point);
    DroppedFileKind kindOfDroppedFile(const QString& path) const;
    bool isNXImageFile(const QString& extension) const;
    virtual bool canImportOtherImageType(const QString&) const { return false; }
    virtual Ref<Graphic> importOtherImageType(const QString&) { return nullptr; }
    bool loadFile(const QString& path, const QString& extension, bool doLink, NSPoint point);
    bool createImageForDraggedFile(const QString& path, NSPoint point, bool doLink, int type);
    int createGraphicForDraggedFile(const QString& path, NSPoint point, bool doLink);
    virtual Ref<Graphic> graphicForImageFile(const QString& path, bool isLink);
    Ref<Graphic> graphicForQuilloImageFile(const QString& path);
    Ref<Graphic> graphicForGravixImageFile(const QString& path, NSPoint point);
    virtual bool needToFixImageProblem(DraggingInfo*) const { return true; }
    void fixImageProblem(const QStringList& files, NSPoint point);
    void loadTheFilesInDict(const DroppedFiles& dropped);

    // ---- Page archive: the fields a page stores and its archive rows (PageArchive)
public:
    using ArchiveHooks = PageArchiveHooks;
    static void setArchiveHooks(ArchiveHooks hooks);
    static const ArchiveHooks& archiveHooks();

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writeGViewFlags(Archiver& coder) const;
    void readGViewFlags(Unarchiver& coder);
    void writeThemOtherFlags(Archiver& coder) const;
    void readThemOtherFlags(Unarchiver& coder);

    // A spacing that is not positive keeps the default of 10; a null colour changes nothing.
    void storeGridSpacing(float spacing);
    void storeGridColor(Ref<Color> color);
    bool showGrid() const { return flags_.showGrid; }
    void setShowGrid(bool flag) { flags_.showGrid = flag; }
    bool gridDisabled() const { return flags_.gridDisabled; }
    void setGridDisabled(bool flag) { flags_.gridDisabled = flag; }
    bool hasLayers() const { return flags_.hasLayers; }
    void setLayerList(const QList<Ref<Layer>>& layers);
    int nextLayerNumber() const { return nextLayerNumber_; }
    void setNextLayerNumber(int number) { nextLayerNumber_ = number; }
    bool hasImage() const { return hasImage_; }
    bool imageVisible() const { return imageVisible_; }
    const QString& templateImagePath() const { return templateImagePath_; }
    Ref<Dictionary> ivarDictionary() const { return ivarDictionary_; }
    void setPageIvarDictionary(Ref<Dictionary> dictionary);

protected:
    QList<Ref<Layer>> layerList_;
    int nextLayerNumber_ = 0;
    bool hasImage_ = false;
    bool imageVisible_ = false;
    Ref<Graphic> templateImage_;
    QString templateImagePath_;
    Ref<Dictionary> ivarDictionary_;
};
