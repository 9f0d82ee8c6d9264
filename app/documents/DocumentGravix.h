#pragma once
#include "app/documents/DocumentHtmlSettings.h"
#include "app/documents/DocumentVorlanDesign.h"
#include "app/tools/ToolBarDelegate.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/page/ProductPageHost.h"
#include <QList>

class Archiver;
class BogonView;
class PageNumText;
class ToolBar;

// The product's document: several pages, its web-export settings and the graphic identifier counter,
// stored as one archive (format version 6) in a package folder or a plain file.
//
// The stream: "i" 6; the print info (root object); the window's content rectangle; "i" the index of
// the current page; the page list (root object, page 1 first); "@" the master web settings record;
// "i" the graphic identifier counter. Versions 0 to 3 held a single page after the rectangle, 4 an
// index and a list (or an old List), 5 also a web flag and, when set, the older web settings.
class DocumentGravix : public DocumentVorlanDesign, public HtmlSettingsDocument, public ToolBarDelegate,
                       public ProductPageHost {
    QUILLO_CLASS(DocumentGravix)
public:
    static constexpr int FormatVersion = 6;
    using PageList = QList<Ref<GraphicViewGravix>>;

    DocumentGravix();
    ~DocumentGravix() override;

    // ---- Making and opening
    // A new untitled document with its window on screen, cascaded from the frame saved under "Document".
    static Ref<DocumentGravix> newDocument();
    static Ref<DocumentGravix> createDoc() { return newDocumentOfClass<DocumentGravix>(); }
    // A document read from the archive bytes with its window, or null (after the "Can't open file."
    // alert). With replace, every graphic of the current page moves 15 points right and up.
    static Ref<DocumentGravix> newFromStream(QByteArray data, bool replace = false, const QString& title = {});
    // The document at a path (its package, the package's inner archive, or a plain file), named
    // after it, its window key and in front; null without an alert when the file cannot be read.
    static Ref<DocumentGravix> newFromFile(const QString& path);
    // A document of the earlier product: read as above, its graphics moved by (15, 15), and named.
    static Ref<DocumentGravix> newFromV1File(const QString& path, const QString& newName);
    // Documents made by newDocument since the application last had no other document window.
    static int numCreated();
    // Every page of every open document is drawn again where it showed a stand-in for an EPS picture
    // whose rendering has arrived since.
    static void redrawAwaitedPictures();

    bool releaseWhenClosed() const override { return true; }
    bool useScrollers() const override { return true; }
    bool mustHaveVertScroller() const override { return true; }
    bool mustHaveHorzScroller() const override { return true; }
    Ref<GraphicViewVorlanDesign> makePage(NSRect frame) const override;
    void initThings() override;
    void initThingForLoadingWithTitle(const QString& title) override;
    void updateInspector();
    // An inspector changed the selection's attributes: an edit outside the undo list marks the document
    // changed; one inside a record leaves that to the undo list, so undoing back to the saved state
    // leaves the document clean.
    void attributesChanged() override;
    void close() override;
    using DocumentVorlanDesign::close;

    // ---- Saving
    // Writes a copy of the document at the path and leaves the document as it was.
    bool saveToFile(const QString& path);
    // ---- Save To, Save Image, Save Effects and text export (bodies in DocumentExport)
    // Save To: a document copy, EPS, TIFF or a graphic list of the page or of its selection, as the
    // panel's accessory says.
    void saveTo(Object* sender) override;
    PageData dataForPS() const override;
    PageData dataForTIFF() const override;
    // The selected graphics as a graphic-list file; NO after the "Save Image" alert.
    bool writeImageTo(const QString& path);
    void saveImage(Object* sender = nullptr);
    void saveFX(Object* sender = nullptr);
    // Brings the layer panel forward listing this document's page.
    void loadLayerInspector(Object* sender = nullptr);
    // Export as HTML (HTML mode only).
    void saveHTML(Object* sender = nullptr);
    // Shows the URL inspector.
    void loadHTMLInspector(Object* sender = nullptr);
    // The text of the selected graphics that hold text, or else of every page, as RTF or plain text
    // written atomically to the path; NO when there is no text or the write failed.
    bool saveRTForAscii(bool rich, const QString& path);
    void saveCopyTo(const QString& path) override { saveToFile(path); }
    // The file type the Save To accessory's tag stands for; empty for an unknown tag.
    static QString saveTypeForTag(int tag);
    // Save To Template: a copy in the user's templates folder (or wherever the panel is taken).
    void saveTemplate(Object* sender = nullptr);
    // Writes a self-contained copy for mailing and offers to mail it; answers the copy's path, empty
    // when none was written.
    QString prepareForMailing(Object* sender = nullptr);
    void mailFile(const QString& path);
    bool hasLinks() const { return false; }
    static QString safeFileStem(const QString& name);
    // Forgets the document's file (a document opened as a copy).
    void noLongerHaveSaved();
    bool validateMenuItem(MenuItem& item) override;
    // The zoom pop-up of the window carries the page controls.
    const Class* zoomClass() const override;
    // Whether the general pasteboard offers a graphic list, for Paste Page.
    static bool pasteboardHasGraphicList();

    // ---- Pages
    const PageList& pageList() const { return pageList_; }
    // The pages and the one shown, as read from a file; a current page that is not in the list shows
    // the first.
    void setPageList(const PageList& pages, int currentIndex);
    int currentPageIndex() const;
    GraphicViewGravix* currentPage() const;
    bool anyPageHasGraphics() const override;
    bool isHTML() const { return isHTML_; }
    void setIsHTML(bool flag) { isHTML_ = flag; }
    // The web table preview is shown (web publishing sets it).
    bool showTables() const { return showTables_; }
    void setShowTables(bool flag) { showTables_ = flag; }
    // ---- HTML mode commands
    // Switches HTML mode; marks the document changed outside the undo list and redraws the page.
    void changeIsHTML(Object* sender = nullptr);
    // Shows or hides the table preview; it stays as it is when HTML mode is switched off.
    void changeShowTables(Object* sender = nullptr);
    // In HTML mode: the current page's graphics snap onto its table grid as one undoable "Align to
    // Table", and the preview is shown.
    void alignToTable(Object* sender = nullptr);
    // Sets HTML mode and runs the page HTML options panel; the document is marked changed only when the
    // panel changed a record.
    void inspectPageHTML(Object* sender = nullptr);

    // The holder of the web settings, made on first use; null when no web library is loaded.
    DocumentHtmlSettings* pageHtmlManager();
    QList<GraphicViewVorlanDesign*> htmlPages() const override;
    QString destinationDirectory() const override;

    // 1 + the largest identifier of any graphic of any page, the graphics inside groups included.
    int highestNestedIdentifier() const;

    // ---- The archive
    bool coreSave(Archiver& coder);
    bool coreRead(Unarchiver& coder, NSRect* frame);
    bool loadDocument(const QByteArray& data, NSRect* frame) override;
    // Writes the document to its file, with the alerts of a failed save.
    bool saveDocument() override;

    // ---- Reading pictures and graphics into the document (bodies in DocumentImport)
    // Open Image: a graphic-list file's graphics onto the current page.
    void openImage(Object* sender = nullptr);
    // NO, after telling the user, when the file gave no graphics.
    bool readImage(const QString& path);
    // Import: the chosen files onto the middle of the current page's visible part.
    void import(Object* sender = nullptr);
    // A graphic-list file's graphics, or the picture of any other file; NO after telling the user.
    bool importFile(const QString& path, NSPoint point);
    // The kinds Import offers: the picture files, graphic lists, PostScript and legacy text effects.
    static QStringList openFileTypes();

    // ---- Printing and page layout (bodies in DocumentPrinting)
    // Print: the visible part when the page is zoomed above 1 and PrintVisibleWhenZoomed is on, else
    // every page.
    void printDocument(Object* sender = nullptr);
    // All pages as one job: through the print panel, or without panels to the PostScript file at the
    // path. NO when cancelled or failed; a failure is told in the "Print" alert.
    bool printGuts(Object* sender = nullptr, const QString& path = {});
    bool printZoomed();
    // YES while a document prints.
    static bool inPrint();
    // The off-screen window of a several-page job, and the view in it that shows one page per sheet.
    Ref<Window> getVirtualWindow();
    Ref<BogonView> getBogusIn(Window* window);
    // Page Layout: the paper less the margins becomes every page's size, the graphics keeping their
    // distance from the top; not undoable, and the document is marked changed.
    void changeLayout(Object* sender = nullptr);
    void doLayoutChanges(NSSize size, int units, float dy);

    // ---- Pages and page commands (bodies in DocumentPages)
    // Posted with the document as object each time another page is shown.
    static inline const QString PageChangedNotification = QStringLiteral("VDPageChangedNotification");
    int numberPages() const { return int(pageList_.size()); }
    // 1-based; during web export the page being exported.
    int currentPageNumber() const;
    void setCurrentHTMLPageNumber(int n) { currentHTMLPage_ = n; }
    // A web export starts: the page-number texts are refreshed and the export page number is 1.
    void startHTMLProduction();
    // A new order of the same pages: the page controls, the page numbers and the links follow.
    void setPageList(const PageList& pages);
    // Shows page n (1-based); nothing for a number out of range or the page already shown.
    void goToPage(int n);
    // Goes to page n as one undoable change.
    void setCurrentPageNumber(int n);
    // What the pages ask of their document: the zoom accessory's name of the selection, going to a
    // page, and fitting the window to a page within the screen.
    void setSelectedGraphicName(const QString& name) override;
    void showPageNumber(int n) override { setCurrentPageNumber(n); }
    GraphicViewGravix* shownPage() const override { return currentPage(); }
    void fitWindowToPage(GraphicViewGravix* page) override;
    void nextPage(Object* sender = nullptr);
    void previousPage(Object* sender = nullptr);
    // Puts the page in at the index (0-based) and shows it; takes it out and shows the one before.
    void addView(GraphicViewGravix* page, int index);
    void removeView(GraphicViewGravix* page, int index);
    void tellPagesToDeselect();
    void updatePages();
    QString titleForPage(int index) const override;
    // The web anchors defined on page n (from 1); empty when the document has no such page.
    QStringList anchorsForPage(int n) const;
    // The title, a hyphen and k + 1.
    static QString stringForHits(const QString& title, int hits);
    // The title made unique against the titles of the first n pages.
    static QString firstUnique(const QString& title, const PageList& pages, int n);

    void addPage(Object* sender = nullptr);
    // A new empty page appended (index -1) or inserted as one undoable change; the page shown stays.
    void addAPage(int index);
    // A document holds at most this many pages: adding or duplicating past it adds up to it.
    static constexpr int MaxPages = 10000;
    void addPages(int count);
    void duplicatePage(Object* sender = nullptr);
    void duplicatePages(int count);
    // A copy of the archived page put in at the index as one undoable change.
    void duplicateAPage(const QByteArray& archive, int index);
    void afterDuplication(GraphicViewGravix* page, int index);
    void removeCurrentPage(Object* sender = nullptr);
    // Every graphic of the page shown onto the pasteboard; a new last page made of the pasteboard's.
    void copyPage(Object* sender = nullptr);
    void pastePage(Object* sender = nullptr);
    void reorderPages(Object* sender = nullptr);
    // The slide show with the DemoTimeInterval setting.
    void animatePages(Object* sender = nullptr);
    // Shows the pages in turn, each for the seconds given, from the current one and round again, until
    // a click or a key; one undo returns to the page it started on.
    void animatePagesWithTime(int seconds);
    // The in-document links follow their pages to their places in the new order.
    void updateAnchorsFromOldPageList(const PageList& oldList);

    // ---- Page-number markers (bodies in PageNumberMarkers)
    // The page's marker: the first met searching its graphics from the back, groups included.
    PageNumText* pageMarkerFor(const GraphicView* page) const;
    bool noPageMarkerIn(const GraphicView* page) const { return !pageMarkerFor(page); }
    bool canUsePageNumMarker() const;
    PageNumText* firstPageMarker() const;
    // The number a marker shows on screen: that of the page it stands on (pages not shown draw into
    // their caches too), the current page number during web export or for a marker on no page.
    int pageNumberForMarker(const PageNumText* marker) const;
    // The markers of the other pages take the change made to the given one.
    void movePageNums(PageNumText* marker, NSPoint delta);
    void sizePageNums(PageNumText* marker, NSSize size);
    void changeFontPageNums(PageNumText* marker);
    void setColorPageNums(PageNumText* marker, const Ref<Color>& color);
    void setAlignPageNums(PageNumText* marker, int alignment);
    // Each marker reads its number again at its next drawing; or shows its own page's number now.
    void updatePageNumTexts();
    void updatePageNumTextsNow();
    // Insert Page Number: a marker on every page that has none, like the first one there is.
    void insertPageNum(Object* sender = nullptr);

    // ---- The window and its tool bar (bodies in DocumentWindowTools)
    NSSize getContentSize(GraphicViewVorlanDesign* page, View* scrollView) const override;
    NSSize resetScrollersAndGetSize() override;
    void moveTools() override;
    void windowDidBecomeKey(Window* window) override;
    ToolBar* tools() const { return tools_.get(); }
    bool toolsHidden() const { return toolsHidden_; }
    void showTheTools(bool show);
    void showOrHideTools(Object* sender = nullptr);
    // The tools matrix with its chosen cell, or null for the selection arrow.
    void setCurrentGraphic(ToolMatrix* tools) override;
    const Class* currentGraphic() const override { return currentGraphic_; }
    void selectArrowTool() override { setCurrentGraphic(nullptr); }
    void selectEditTool(int tag) override;
    // The preferences changed graphic caching or the length unit.
    void updateUseCache(bool flag) override;
    void updateUnits(int units) override;
    // The panel of the inspectors, which follows the window with the InspectorFollowsDoc setting; none
    // until the inspectors keep a panel window.
    virtual Window* inspectorPanel() const { return nullptr; }

protected:
    bool readArchive(Unarchiver& coder, NSRect* frame) override { return coreRead(coder, frame); }
    SavePanelRequest saveAsPanel() const override;
    void takeContentsOf(DocumentVorlanDesign& other) override;
    void addToolsInWindow(Window* window, View* scrollView) override;

private:
    // The helpers that hold the bodies of the large parts reach the document's state.
    friend class DocumentExport;
    friend class DocumentImport;
    friend class DocumentPages;
    friend class DocumentPrinting;
    friend class DocumentWindowTools;
    friend class PageNumberMarkers;

    void readStream(Unarchiver& coder, NSRect* frame);
    void readVFive(Unarchiver& coder);
    void registerPageCommands();
    // After pages were added: when the document numbers its pages, the new ones get markers too.
    void addMarkersToNewPages();
    void adjustPrintInfoToPage();

    PageList pageList_;
    bool toolsHidden_ = false;
    const Class* currentGraphic_ = nullptr;
    Ref<ToolBar> tools_;
    bool isHTML_ = true;
    bool showTables_ = false;
    Ref<Object> pageHtmlManager_;
    bool madeHtmlManager_ = false;
    int currentHTMLPage_ = 1;
};
