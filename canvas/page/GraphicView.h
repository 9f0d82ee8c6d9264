#pragma once
#include "canvas/page/PageState.h"
#include "graphics/AttributeTable.h"
#include "graphics/PageViewServices.h"
#include "platform/appkit/pasteboard/DraggingDestination.h"
#include <functional>
#include <memory>
#include <optional>

class Archiver;
class Change;
class Class;
class MenuItem;
class Pasteboard;
class Unarchiver;
class Window;
struct DroppedFiles;
struct PageParts;

// A page: its graphics (index 0 in front, drawn from the back), the selection, normally in page order,
// and its redraw requests: every change ends in cache() of the changed area, which the drawing subclass
// redraws. The methods forward to the helpers of the page's parts (PageParts).
class GraphicView : public View, public PageViewServices, public DraggingDestination {
    QUILLO_CLASS(GraphicView)
public:
    static constexpr int ClassVersion = 420;
    using GraphicList = PageState::GraphicList;

    GraphicView();
    explicit GraphicView(NSRect frame);
    ~GraphicView() override;

    // The page's fields and helpers, for the helpers (which register its commands) and undo records.
    PageState& state() { return state_; }
    const PageState& state() const { return state_; }
    PageParts& parts() const;
    using Responder::addAction;

    // ---- The lists
    const GraphicList& glist() const { return state_.glist; }
    const GraphicList& graphics() const { return state_.glist; }
    const GraphicList& slist() const { return state_.slist; }
    const GraphicList& selectedGraphics() const { return state_.slist; }
    Graphic* selectedGraphic() const;
    void forgetGlist();
    bool isEmpty() const { return state_.glist.isEmpty(); }
    bool hasEmptySelection() const { return state_.slist.isEmpty(); }
    int indexOfGraphic(const Graphic* graphic) const;
    QList<Graphic*> selectionPointers() const;
    // Undo records' list steps: no redraw, no notice to the graphic, the index clamped, no duplicates.
    void insertIntoGlist(Graphic* graphic, int index);
    void removeFromGlist(Graphic* graphic);
    void insertIntoSlist(Graphic* graphic, int index);
    void removeFromSlist(Graphic* graphic);

    // ---- Insertion and removal (callers wrap them in undo records)
    // Puts a graphic that is not on the page (a new one, or one an undo took off) in front and draws it.
    void insertGraphic(Graphic* graphic) override;
    void insertGraphicWithDeselectOthers(Graphic* graphic);
    virtual void removeGraphic(Graphic* graphic);
    void removeGraphics(const GraphicList& graphics);
    void addGraphics(const GraphicList& graphics, bool reverseOrder = true);
    void addGraphicsToCenter(const GraphicList& graphics);
    // Scaled and pulled into the page and inserted as one undoable creation; null when the user cancelled.
    Graphic* placeGraphic(Graphic* graphic, NSPoint point = NSPoint(), bool move = false);
    virtual bool scaleGraphicAsNeeded(Graphic* graphic);
    virtual void scrollGraphicToVisible(Graphic*) {}

    // ---- Selection
    void getSelection();
    void selectGraphic(Graphic* graphic, bool draw = true);
    void selectAll(Object* sender = nullptr);
    void deselectAll(Object* sender = nullptr) override;
    bool deselectSlist(NSRect* formerBox);
    bool groupInSlist() const { return state_.flags.groupInSlist; }
    void setGroupInSlist(bool flag) { state_.flags.groupInSlist = flag; }
    void resetGroupInSlist();
    void resetLockedFlag();

    // ---- Bounding boxes; an empty list gives the zero rectangle, Extra_Precise keeps fractions
    static NSRect getBBoxOfArray(const GraphicList& graphics, bool extended = true);
    // With outlines, an outlined shape's box takes in the half of its outline outside its bounds.
    static NSRect getBestBBoxOfArray(const GraphicList& graphics, bool withOutlines = true);
    static NSRect unroundedBBoxOfArray(const GraphicList& graphics);

    // ---- Attribute messages to the selection through the attribute table; draw redraws the boxes
    void graphicsPerform(const QString& selector, bool draw = true);
    void graphicsPerform(const QString& selector, const AttributeValue& argument, bool draw = true);
    void redrawGraphics(const GraphicList& graphics, const std::function<void()>& change);

    // ---- Accessors and hooks
    float zoom() const { return state_.zoom; }
    View* editView() const { return state_.editView.get(); }
    Ref<Color> gridColor() const { return state_.gridColor; }
    const QString& pageTitle() const { return state_.pageTitle; }
    void setPageTitle(const QString& title);
    virtual bool hasGuides() const { return state_.flags.hasGuides; }
    void setHasGuides(bool flag) { state_.flags.hasGuides = flag; }
    bool isZooming() const { return state_.flags.isZooming; }
    bool isCacheingSelection() const { return state_.flags.isCacheingSelection; }
    const Class* currentGraphic() const;
    void setCurrentGraphic(const Class* graphicClass);
    void dirty();
    bool isDirty() const;
    bool acceptsFirstMouse(Event*) override { return true; }
    bool acceptsFirstResponder() override { return true; }
    virtual void updateInspector();
    void defaultInspector(Object* sender = nullptr);
    void scrollSelectionToVisible();
    void scrollPointToCenter(NSPoint point);
    bool okToDeletePatternNamed(const QString& name);
    virtual bool isClipRectSelected() const { return false; }
    virtual Graphic* clipRect() const { return nullptr; }
    virtual bool graphicIsQOB(Graphic*, NSPoint) const { return false; }
    virtual void beforeResize() {}
    virtual void afterResize() {}

    // ---- Redraw requests; the drawing subclass draws
    void cache(const NSRect& rect, bool updateLinks) override;
    void cache(const NSRect& rect) { cache(rect, true); }
    void cacheAndFlush(const NSRect& rect);
    void cleanUpDirt(Object* sender = nullptr);
    void recacheSelection();
    void cacheGraphic(Graphic* graphic);
    // The graphic was just put in front of all others: the rectangle around it is redrawn.
    virtual void cacheInFront(Graphic* graphic, const NSRect& rect);
    void drawRect(NSRect rect) override;
    virtual bool dontCache() const { return false; }
    const QImage& cacheImage() const { return state_.cacheImage; }

    // ---- The selection cache, one image shared by all pages while a selection is dragged
    void createCacheImage(QImage& image) const;
    QImage& selectionCache();
    void cacheSelection();
    void compositeSelection(const NSRect& rect);
    void moveDrawing(const NSRect& rect) { compositeSelection(rect); }

    void cacheList(const GraphicList& graphics, QImage& image, bool transparent = true, bool tight = false);
    // Draws where the graphics meet the rectangle (everywhere for an empty one), without knobs.
    static void drawWithoutKnobs(const GraphicList& graphics, const NSRect& rect = NSRect());
    void setFrame(NSRect frame) override;

    // ---- PostScript output (PagePostScript)
    void blastOutDefs();
    void endPrologue() override { blastOutDefs(); }
    void endPageSetup() override;
    void addToPageSetup() override;
    void beginTrailer() override { doShowPage(); }
    void doShowPage();
    void emitPatternIn(Graphic* graphic);
    void emitPatternsInList(const GraphicList& graphics);
    // Whether the graphic's picture is written as GIF (else JPEG) in web export.
    bool useGiffer(Graphic* graphic) const;
    virtual Graphic* backgroundImage() const { return nullptr; }

    // ---- What a graphic's resize and creation loops ask of the page
    Window* window() const override { return View::window(); }
    NSPoint convertPointFromBase(NSPoint point) const override { return convertPointFromView(point, nullptr); }
    float gridSpacing() const override { return state_.gridSpacing; }
    NSPoint gridOrGuide(NSPoint point) override;
    void display() override { View::display(); }
    void updateTrackedLinks(const NSRect&) override {}
    bool canScroll() const override;
    void scrollPointToVisible(NSPoint point) override;
    void updateRulers(VDRect* rect) override;
    void lockFocus() override { View::lockFocus(); }
    void unlockFocus() override { View::unlockFocus(); }

    // ---- Mouse and keyboard (PageMouseHandler, SelectionDrag)
    void mouseDown(Event* event) override;
    void keyDown(Event* event) override;
    virtual bool handleDoubleClick(Event* event);
    virtual bool tryToEditText(NSPoint* point, Event* event);
    virtual bool handleCommandClick(Event*, NSPoint*) { return false; }
    // The record the graphic's subsystem registered for its kind, else a ResizeGraphicsChange.
    virtual Ref<Change> resizeChangeFor(Graphic* graphic);
    virtual bool move(Event* event);
    virtual bool firstChanceInMove() { return true; }
    virtual bool lastChanceInMove() { return true; }
    virtual bool firstChanceInNudge() { return true; }
    virtual bool lastChanceInNudge() { return true; }
    void moveGraphicsBy(NSPoint vector, bool draw);
    bool dragSelect(Event* event);
    bool dragSelect(Event* event, const std::function<bool(NSRect*)>& selector);
    virtual bool dragSelectThisRect(NSRect* rect);
    virtual bool isDragSelectable(Graphic*) { return true; }
    // Sent for every step of a drag with the offset dragged so far; may change the step.
    virtual void validateMove(float*, float*, NSPoint) {}
    const NSRect* dragRect() const;

    // ---- The grid (PageGrid); each setter is one "Grid Change" record
    NSPoint grid(NSPoint point) const override;
    void enableGrid(Object* sender = nullptr);
    void hideGrid(Object* sender = nullptr);
    void setGridVisible(bool flag);
    void setGridEnabled(bool flag);
    void setSnapToGrid(bool flag) { setGridEnabled(flag); }
    void setGridSpacing(float spacing);
    void setGridColor(const Ref<Color>& color);
    void setGridSpacingAndColor(float spacing, const Ref<Color>& color);
    bool gridIsVisible() const { return state_.flags.showGrid; }
    bool gridIsEnabled() const { return !state_.flags.gridDisabled; }
    bool snapToGrid() const { return gridIsEnabled(); }
    float gridSpacingRegardless() const { return state_.gridSpacing; }

    // ---- Commands (SelectionCommands, ArrangeCommands, GroupingCommands)
    void deleteSelection(Object* sender = nullptr);
    bool validateMenuItem(MenuItem* item) override;
    void lock(Object* sender = nullptr);
    void unlock(Object* sender = nullptr);
    void bringToFront(Object* sender = nullptr);
    void sendToBack(Object* sender = nullptr);
    void bringCloser(Object* sender = nullptr);
    void sendFurther(Object* sender = nullptr);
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
    void updateFontManager();
    void group(Object* sender = nullptr);
    void ungroup(Object* sender = nullptr);

    // ---- Layers (PageLayers)
    const QList<Ref<Layer>>& layerList();
    Layer* layerForNum(int number) const;
    QString nameOfLayer(int number) const;
    void changeName(const QString& name, int layerNumber);
    void changeNote(const QString& note, int layerNumber);
    void moveLayerToIndex(int layerNumber, int index);
    // Whether the page has a layer besides layer 0.
    bool layerListHasWritables() const;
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
    QByteArray copySelectionAsPS();
    QByteArray copySelectionAsTIFF();
    bool copyEPSToPasteboard(Pasteboard* pasteboard);
    bool copyTIFFToPasteboard(Pasteboard* pasteboard);
    bool writeEPSOrTIFFToFile(const QString& path, bool isTiff, bool justSelection);
    QByteArray appendRTFToData() const;
    QByteArray appendASCIIToData() const;
    void decrementPasteCount();
    void moveSlistIntoBounds();
    // Around PostScript and TIFF renderings: the product page draws them at zoom 1.
    virtual void saveZoom() {}
    virtual void restoreZoom() {}
    virtual void setZoomForPrinting(float zoom);
    // EPS of the graphics that meet the rectangle, its lower-left corner at the origin.
    virtual QByteArray dataWithEPSInsideRect(const NSRect&) { return {}; }
    bool validRequestorForSendType(const QString& sendType, const QString& returnType) const;
    bool writeSelectionToPasteboard(Pasteboard* pasteboard, const QStringList& types);
    bool readSelectionFromPasteboard(Pasteboard* pasteboard);
    int consecutivePastes() const;

    // ---- Drag and drop onto the page (PageDrop)
    void registerForDragging();
    unsigned draggingEntered(DraggingInfo* info) override;
    unsigned draggingUpdated(DraggingInfo* info) override;
    bool performDragOperation(DraggingInfo* info) override;
    void concludeDragOperation(DraggingInfo* info) override;
    bool acceptsColor(const Ref<Color>& color, NSPoint point);
    bool acceptsPattern(const Ref<Object>& pattern, NSPoint point);
    virtual bool acceptsEffect(const QString& path, NSPoint point);
    Ref<Change> colorChangeForGraphic(Graphic* graphic, NSPoint point);
    bool isNXImageFile(const QString& extension) const;
    virtual bool canImportOtherImageType(const QString&) const { return false; }
    virtual Ref<Graphic> importOtherImageType(const QString& type);
    bool loadFile(const QString& path, const QString& extension, bool doLink, NSPoint point);
    bool createImageForDraggedFile(const QString& path, NSPoint point, bool doLink, int type);
    int createGraphicForDraggedFile(const QString& path, NSPoint point, bool doLink);
    virtual Ref<Graphic> graphicForImageFile(const QString& path, bool isLink);
    Ref<Graphic> graphicForQuilloImageFile(const QString& path);
    Ref<Graphic> graphicForGravixImageFile(const QString& path, NSPoint point);
    virtual bool needToFixImageProblem(DraggingInfo*) const { return true; }
    void fixImageProblem(const QStringList& files, NSPoint point);
    void loadTheFilesInDict(const DroppedFiles& dropped);

    // ---- Page archive (PageArchive)
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writeGViewFlags(Archiver& coder) const;
    void readGViewFlags(Unarchiver& coder);
    void writeThemOtherFlags(Archiver& coder) const;
    void readThemOtherFlags(Unarchiver& coder);

    // NO, leaving no cache, past CacheBudget::MaxCachePixels or when the cache budget has no room.
    bool makeCacheImage(bool roundUp = false);
    void dropCacheImage();
    void flushWindow();
    bool sendToWindowDelegate(const QString& action);
    NSRect selectionBox() const { return getBBoxOfArray(state_.slist); }
    // "The image is too large to fit. Scale it to fit?": the answer, or the default with no one to ask.
    static int askToScaleToFit();
    // Whether the grouping command is enabled; none for an action that is no grouping command.
    virtual std::optional<bool> validateGroupingCommand(const QString& action) const;

protected:
    // Told before the page takes a new size, except while a zoom changes it.
    virtual void pageSizeWillChange(NSSize) {}

    PageState state_;
    std::unique_ptr<PageParts> parts_;

private:
    void initGraphicView();
    Ref<View> createEditView();
};
