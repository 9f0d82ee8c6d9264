#pragma once
#include "canvas/commands/AlignmentSettings.h"
#include "canvas/page/GraphicView.h"
#include "canvas/scrolling/RulerGuideTarget.h"
#include "graphics/shapes/Guide.h"
#include <functional>
#include <memory>
#include <optional>

class BackgroundImage;
class Class;
class Event;
class MenuItem;
class PageDrawing;
class PageGuides;
class PageTemplateImage;
class PostScriptWriter;
struct TextRange;

// The framework's page view: the page that draws, from its offscreen cache, and archives its own part.
class GraphicViewVorlanDesign : public GraphicView, public RulerGuideTarget {
    QUILLO_CLASS(GraphicViewVorlanDesign)
    friend class DrawingPageArchive;
    friend class PageDrawing;
    friend class PageEPS;
    friend class PageGuides;
    friend class PageTemplateImage;
    friend class PageZoom;
public:
    GraphicViewVorlanDesign();
    // A new page, white, at zoom 1, with its empty page drawn into the cache.
    explicit GraphicViewVorlanDesign(NSRect frame);
    ~GraphicViewVorlanDesign() override;

    bool validateMenuItem(MenuItem* item) override;
    // Shows the size and location inspector for the selection of this page.
    void nudgeInspector(Object* sender = nullptr);

private:
    void initDrawingPage();
    // The zoom commands, and Delete and Select All followed by an update of the inspector.
    void registerFrameworkCommands();
    std::unique_ptr<PageDrawing> drawing_;
    std::unique_ptr<PageGuides> guides_;
    std::unique_ptr<PageTemplateImage> background_;

    // ---- Box and mask groups (GroupingCommands)
public:
    void boxGroup(Object* sender = nullptr);
    void clipGroup(Object* sender = nullptr);
    bool canClipGroupSelection() const;

protected:
    std::optional<bool> validateGroupingCommand(const QString& action) const override;

    // ==== Alignment, distribution, flips and text attributes (AlignmentCommands, TextAttributeCommands) ====
public:
    // Aligning to the grid needs grid snapping: without it the page aligns to the first selected graphic.
    int alignToWhat() const { return gridIsEnabled() ? int(alignment_.toWhat) : int(AlignmentSettings::FirstSelected); }
    int alignTopBottom() const { return alignment_.topBottom; }
    int alignLeftRight() const { return alignment_.leftRight; }
    // Each keeps the value's low bits that fit its field; none is undoable.
    void setAlignToWhat(int value) { alignment_.toWhat = std::uint16_t(value & 1); }
    void setAlignTopBottom(int value) { alignment_.topBottom = std::uint16_t(value & 3); }
    void setAlignLeftRight(int value) { alignment_.leftRight = std::uint16_t(value & 3); }

    // Each is one undoable change: "Align", "Distribute", "Flip Horizontal", "Flip Vertical".
    void align(Object* sender = nullptr);
    void gridAlignVert(int topBottom, int leftRight);
    // Does nothing with fewer than three graphics selected.
    void distribute(Object* sender = nullptr);
    GraphicList sortXList() const;
    GraphicList sortYList() const;
    void flipH(Object* sender = nullptr);
    void flipV(Object* sender = nullptr);

    // The value the selected graphics share for a getter: -1 (or -1/3 for a float) when none or mixed.
    int readIntAttribute(const QString& getter) const;
    float readFloatAttribute(const QString& getter) const;
    int textAlignment() const;
    int textBorder() const;
    float textGray() const;
    float textBgGray() const;
    // The shared colour; black (white for the background) when there is none or the colours differ.
    Ref<Color> textColor() const;
    Ref<Color> textBgColor() const;
    // 0 left, 1 right, 2 centre, 3 justified; the text being edited, if any, takes it unrecorded.
    void setTextAlignment(int alignment);
    void setTextBorder(int border);
    void setTextColor(const Ref<Color>& color);

private:
    void registerAlignmentCommands();
    AlignmentSettings alignment_;
    // ==== end of the alignment block ====

    // ==== Selection stepping, insertion helpers and anchors (SelectionStepping, PageInsertion, PageAnchors) ====
public:
    // The next unlocked, visible graphic behind (in front of) the first selected one, wrapping round,
    // becomes the selection; a beep when there is none.
    virtual void selectNext(Object* sender = nullptr);
    virtual void selectPrev(Object* sender = nullptr);
    void selectGraphicAt(int index, bool next);
    Graphic* nextGraphicFrom(int index, bool next) const;
    // With one graphic selected, every unlocked, visible graphic of exactly its class joins it.
    void selectAllOfType(Object* sender = nullptr);
    // The selection becomes every unlocked, visible graphic of exactly the class (of the graphic).
    void selectAllOfClass(const Class* graphicClass);
    void selectAllOfClass(const Graphic* graphic);
    // In front, deselected, nothing drawn.
    void insertGraphicAndDeselect(Graphic* graphic);
    // At the back (and at the end of the selection when it is selected), drawn.
    void insertGraphicAtBottom(Graphic* graphic);
    // The attribute message to every graphic that answers it, from the back to the front.
    void glistTryToPerform(const QString& selector);
    void glistTryToPerform(const QString& selector, const AttributeValue& argument);
    // Places the graphics read from a file or the pasteboard, several as one group, as one undoable
    // creation.
    void readNewImageList(const GraphicList& graphics);
    // The web anchor names defined on the page, from the back graphic to the front; empty when none.
    QStringList anchors() const;
    // The graphic that defines the anchor (a text's chapter range goes into range); null when none.
    Graphic* graphicWithSourceAnchor(const QString& anchor, TextRange* range) const;

private:
    void registerSelectionCommands();
    // ==== end of the selection stepping block ====

    // ==== Page archive: the drawing page's stored fields and its archive part (DrawingPageArchive) ====
public:
    // Measuring unit codes of a page.
    enum Units { Inches = 0, Centimetres = 1, Points = 2, Picas = 3 };

    Ref<Color> bgColor() const { return bgColor_; }
    // A colour equal to the current one changes nothing; another one redraws the page.
    void setBgColor(Ref<Color> color);
    int units() const { return units_; }
    void setUnits(int units) { units_ = units & 3; }
    bool tooBigToCache() const { return tooBigToCache_; }
    void setTooBigToCache(bool flag) { tooBigToCache_ = flag; }
    bool displayDisabled() const { return displayDisabled_; }
    // The page's web-export settings record, null when the page has none.
    Ref<Object> pageHtmlRecord() const { return pageHtmlRecord_; }
    void setPageHtmlRecord(Ref<Object> record) { pageHtmlRecord_ = std::move(record); }
    const QList<Ref<Guide>>& guideList() const { return guideList_; }
    void setGuideList(const QList<Ref<Guide>>& guides);

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writeGVVDFlags(Archiver& coder) const;
    void readGVVDFlags(Unarchiver& coder, int version);

protected:
    QList<Ref<Guide>> guideList_;
    bool useBgColor_ = false;
    bool displayDisabled_ = false;
    bool tooBigToCache_ = false;
    int units_ = 0;
    Ref<Color> bgColor_ = Color::white();
    Ref<Object> pageHtmlRecord_;
    // ==== end of the page archive block ====

    // ==== Background image of the page (PageTemplateImage) ====
public:
    // Asks for a picture or graphic-list file and makes it the page's background image.
    void loadTemplateImage(Object* sender = nullptr);
    // Makes the file the background image; NO (after an alert) when it holds no picture.
    bool initTemplateFromFile(const QString& path);
    // The graphics of a graphic-list file drawn into one background picture; null when it reads none.
    Ref<BackgroundImage> imageFromQuilloFile(const QString& path);
    // Loads the background image again from its file; when the file is gone, offers to find it and
    // otherwise removes the background. Always YES.
    bool reinitTemplateFromFile(const QString& path);
    // Asks for the moved file; YES when one was chosen.
    bool findTemplate(const QString& path);
    void unlinkTemplate();
    void removeTemplateImage(Object* sender = nullptr);
    void hideShowBgImage(Object* sender = nullptr);
    BackgroundImage* templateImage() const;
    bool backgroundImageVisible() const { return state_.hasImage && state_.imageVisible; }
    bool hasImage() const { return state_.hasImage; }
    bool imageVisible() const { return state_.imageVisible; }
    const QString& templateImagePath() const { return state_.templateImagePath; }
    Graphic* backgroundImage() const override;

    // At most this many tiles of the background image are drawn in one redraw.
    static constexpr int MaxBackgroundTiles = 4096;
    // Whether the page lost its background while it was read (its file was gone); answering clears
    // it. The document that read the page counts that as an edit.
    bool takeChangedWhileRead();

private:
    void adoptTemplateImage(Ref<BackgroundImage> image);
    // ==== end of the background image block ====

    // ==== Page drawing and the offscreen cache (PageDrawing) ====
public:
    // The page keeps its graphics drawn in an image at the current zoom and copies the visible part
    // of it to the screen; above this zoom ("FastZoomAbove") it keeps none and draws straight to the
    // screen.
    static constexpr float DefaultFastZoomAbove = 6;
    static float fastZoomAbove();
    bool dontCache() const override;
    // A page that must always cache answers YES; a zoom then never marks it too big.
    virtual bool alwaysCache() const { return false; }
    using GraphicView::cache;
    // Redraws the rectangle into the cache (when the page caches) and onto the screen.
    void cache(const NSRect& rect, bool updateLinks) override;
    void cacheInFront(Graphic* graphic, const NSRect& rect) override;
    void drawRect(NSRect rect) override;
    void redrawVisibleRect();
    void displayAnyway();
    // While display is disabled, redraws wait; enabling it again redraws the whole page.
    void setDisplayDisabled(bool flag);
    // After a zoom from oldZoom: the graphics drop their renderings at it and the cache is made anew
    // at the current zoom, unless the page no longer caches.
    void changeCacheFrom(float oldZoom);
    // Once EPS renderings have arrived: the page is drawn again where it showed stand-ins for them.
    void redrawAwaitedPictures();
    void tellAllGraphicsToRedisplay();
    void tellGraphicsToRedisplay();
    // The area under the graphics: here the background image and the guides.
    virtual void drawPageBorder(const NSRect& rect);
    virtual void drawAdditionalGraphics(const NSRect& rect);
    // The background image tiled over the rectangle, or else (with fill) the page colour.
    void drawBackgroundGraphics(const NSRect& rect, bool fill);
    static bool colorIsWhite(const Color* color);
    // Asked of the scroll view around the clip view; guides show only while a ruler does.
    virtual bool eitherRulerIsVisible() const;
    // How the scroll view answers whether a ruler is shown; set once by the scroll view's code.
    // Answers the query it replaces, so that one set for a while can be given back.
    static std::function<bool(View* scrollView)> setRulerVisibilityQuery(std::function<bool(View* scrollView)> query);
    // The scroll view around the clip view the page is in, null when there is none.
    View* enclosingScrollView() const;
    // Around a print job: a visible background image makes its rendering for paper, when backgrounds
    // are printed, and lets it go afterwards.
    void beforePrinting();
    void afterPrinting();
    // Printing hook per sheet: with "PrintFileNameAndDate" on, the window's file name and the date.
    void drawSheetBorderWithSize(NSSize size) override;
    // The name and the current date in 8-point fixed-pitch type at (20, 28); nothing for an empty name.
    void outputFileAndDate(const QString& name);
    // ==== end of the page drawing block ====

    // ==== Guides and the press on the page (PageGuides) ====
public:
    // Adds a guide across the page at an x (vertical) or y (horizontal), as a ruler does when a guide
    // dragged out of it is released on the page.
    void guideInsertedAt(float location, bool isVertical) override;
    bool hasGuides() const override { return !guideList_.isEmpty(); }
    // Guides snap and take presses only while the page has some and a ruler is shown.
    bool guidesAreActive() const;
    // The last-added guide whose knob is under the event's location; null when none.
    Guide* guideHit(const Event* event) const;
    Guide* verticalGuideNear(NSPoint point) const;
    Guide* horizontalGuideNear(NSPoint point) const;
    // Drags the guide from the press until the button goes up: dropped off the page it is removed,
    // else it moves to the (grid-snapped) release point.
    void moveGuide(Event* press, Guide* guide);
    void removeGuide(Guide* guide);
    // Snaps to the guides near the point first, then to the grid.
    NSPoint gridOrGuide(NSPoint point) override;
    // Snaps the dragged selection's left, right or centre to a guide, and its bottom, top or centre.
    void validateMove(float* dx, float* dy, NSPoint offsetSoFar) override;
    // Control+Shift zooms, a press on a guide's knob drags the guide, anything else edits the page.
    void mouseDown(Event* event) override;
    void mouseMoved(Event* event) override;

protected:
    void pageSizeWillChange(NSSize size) override;
    // ==== end of the guides block ====

    // ==== Zoom (PageZoom) ====
public:
    // The next step up and down the zoom ladder (1, 1.25, 1.35, 1.5, 2, then by half again).
    static float zoomInStep(float zoom);
    static float zoomOutStep(float zoom);

    // Command with the wheel zooms one step of the ladder, keeping the point under the pointer in place;
    // the plain wheel scrolls.
    void scrollWheel(Event* event) override;
    void zoomIn(Object* sender = nullptr);
    void zoomOut(Object* sender = nullptr);
    // A menu tag in percent: 150 is zoom 1.5.
    void zoomFromTag(int tag);
    // Sets the zoom as one undoable change, scrolling to the selection, with the no-cache limit of the
    // settings. Answers NO when the value was refused or is the current zoom.
    virtual bool setZoom(float zoom);
    bool setZoom(float zoom, bool scrollToSelected, float noCacheAbove);
    // Zooms so that the rectangle (page coordinates) fills the visible area; NO when it is 63 points
    // or less in either direction.
    bool zoomToRect(NSRect rect);
    // A click with Control and Shift held zooms: out with Alternate, else into the dragged rectangle
    // or, without one or with one too small, one step in centred on the click. The mouse handling
    // tracks the rubber band and passes what was dragged.
    static bool isZoomClick(const Event* event);
    void zoomClick(const Event* event, const std::optional<NSRect>& dragged);
    // Tells the scroll view the zoom ("synchToZoom" with this page as sender, which reads zoom()).
    void tryToSynch();
    virtual void modifyWindowSizeForOldZoom(float) {}

protected:
    // The frame becomes the page size times the new zoom; the bounds keep the page size.
    void resizeFrameForZoom(float oldZoom, float newZoom);
    // ==== end of the zoom block ====

    // ==== EPS of the page (PageEPS) ====
public:
    // EPS of the graphics that meet the rectangle, its lower-left corner at the origin: the header,
    // the prologue with the procedure set and the patterns the page uses, the setup, the drawing and
    // the trailer.
    QByteArray dataWithEPSInsideRect(const NSRect& rect) override;
    // While set, EPS output adds no embedded-object data (a pattern's tile is being made).
    static void setShouldNotEmbed(bool flag);
    static bool shouldNotEmbed();
    // Hooks of embedding objects of other programs in EPS (the EmbedQuilloObjectsInEPS setting). This
    // program has no embedding: they write nothing and a dropped embedded file gives no graphic.
    void encodeSelection() {}
    void writeEncodedObjects() {}
    Ref<Graphic> graphicForEmbeddedFile(const QString& path);

protected:
    // The header comments, the setup comments and the trailer's showpage with its comments. A view
    // whose EPS is a fragment of another job's text writes none of them.
    virtual void beginPrologueBBox(PostScriptWriter& writer, const NSRect& box);
    virtual void beginSetup(PostScriptWriter& writer);
    virtual void beginTrailer(PostScriptWriter& writer);
    using GraphicView::beginTrailer;
    // ==== end of the EPS block ====
};
