#pragma once
#include "app/documents/ApplicationDocument.h"
#include "app/documents/DocumentZone.h"
#include "canvas/undo/ChangeManager.h"
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/Geometry.h"
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class Graphic;
class GraphicView;
class GraphicViewVorlanDesign;
class TextView;
class TiledScrollView;
class Unarchiver;
class View;
class Window;

// The framework's document: one window showing its current page in a scroll view, its print settings,
// its file, and the undo list of every edit made in its window (it is itself the change manager and the
// window's delegate). Documents are made through the factory functions; each takes a zone that goes back
// to the free list when the document goes. Product documents derive from it and supply their archive.
class DocumentVorlanDesign : public ChangeManager, public ApplicationDocument, public WindowDelegate {
    QUILLO_CLASS(DocumentVorlanDesign)
public:
    DocumentVorlanDesign();
    ~DocumentVorlanDesign() override;

    // ---- Making documents
    // Untitled, with its page, window and scroll view; the window is not yet on screen.
    static Ref<DocumentVorlanDesign> newDocument() { return newDocumentOfClass<DocumentVorlanDesign>(); }
    // A document read from archive bytes (with its window), or null after the "Can't open file." alert.
    static Ref<DocumentVorlanDesign> newFromStream(QByteArray data, const QString& title = {})
    {
        return newFromStreamOfClass<DocumentVorlanDesign>(std::move(data), false, title);
    }
    // The documents that have been made and not yet closed.
    static const QList<Ref<DocumentVorlanDesign>>& openDocuments();
    // Closed documents are kept until this runs, so that the window that asked to close is not freed
    // under its own feet; every factory runs it first, and the application runs it between events.
    static void releaseClosedDocuments();

    // ---- Hooks of subclasses
    virtual QString fileSuffix() const { return QStringLiteral("quillo"); }
    virtual bool releaseWhenClosed() const { return false; }
    virtual bool useScrollers() const { return false; }
    virtual bool mustHaveVertScroller() const { return false; }
    virtual bool mustHaveHorzScroller() const { return false; }
    virtual bool wantsPlainTitle() const { return false; }
    virtual void initThingForLoadingWithTitle(const QString&) {}
    virtual QString titleForPage(int) const { return QString(QLatin1String("")); }
    virtual void attributesChanged() {}
    virtual void saveLink(Object*) {}
    // A new page of the document's page class with the frame.
    virtual Ref<GraphicViewVorlanDesign> makePage(NSRect frame) const;

    // ---- Names and files
    // The folder joined with the name; empty while the document has no name.
    QString filename() const override;
    // The same, after a document with neither name nor folder took the untitled name and the default
    // folder.
    QString ensureFilename();
    // How many untitled names have been handed out in this run.
    static int untitledCount();
    const QString& name() const { return name_; }
    const QString& docName() const { return name_; }
    QString directory() const override { return directory_; }
    QString untitledName() const;
    // A null or empty name becomes the next untitled name (when the document has none yet), a null or
    // empty folder the default one; the window's title and the zone follow.
    bool setNameAndDirectory(const QString& name, const QString& folder);
    // The last component becomes the name, the rest the folder. NO for a null path.
    bool setName(const QString& path);
    bool isSameAs(const QString& path);
    bool haveSavedDocument() const { return haveSavedDocument_; }
    void setHaveSavedDocument(bool flag) { haveSavedDocument_ = flag; }
    DocumentZone* zone() const { return zone_.get(); }

    // ---- What the application asks
    bool isEdited() const override { return isDirty(); }
    bool hasFile() const override { return haveSavedDocument_; }
    bool anyPageHasGraphics() const override;
    float viewZoom() const override;
    void save() override { save(nullptr); }
    bool isEditingText() const override;

    // ---- Contents
    GraphicViewVorlanDesign* view() const { return view_.get(); }
    Ref<PrintInfo> printInfo() const { return printInfo_; }
    void setPrintInfo(Ref<PrintInfo> printInfo) { printInfo_ = std::move(printInfo); }
    // The window's content rectangle in screen coordinates: the one read with the document until the
    // document has a window.
    virtual NSRect contentRect() const;
    void setContentRect(const NSRect& rect) { contentRect_ = rect; }
    Window* window() const { return window_.get(); }
    View* scrollView() const { return scrollView_.get(); }
    Ref<Object> linkManager() const { return linkManager_; }
    void setLinkManager(Ref<Object> manager) { linkManager_ = std::move(manager); }

    // ---- The archive
    // Reads the archive bytes; NO when they do not decode. The saved content rectangle goes to frame
    // (which may be null). The framework's own form: "i" version, the print info, the content
    // rectangle, one page view.
    virtual bool loadDocument(const QByteArray& data, NSRect* frame);
    // Archives of an earlier form, read for a document that replaces an open one when replacing is set;
    // the framework reads none.
    virtual bool loadOldDocument(const QString& title, NSRect* frame, bool replacing);
    // Subclasses save themselves; the framework cannot.
    virtual bool saveDocument();
    // Reads the archive into the document and makes its window; null after the alert when it fails.
    // The bytes are let go once read, before the window is made and drawn: a caller that hands them
    // over (moves them in) does not hold a large archive and the drawn document at once.
    Ref<DocumentVorlanDesign> loadFromStream(QByteArray data, bool replace, const QString& title);

    // ---- Commands
    bool save(Object* sender);
    bool saveAs(Object* sender);
    virtual void saveTo(Object* sender);
    // Asks where Save To writes, starting in the document's folder under its name; empty when cancelled.
    QString askSaveToPath(SavePanelRequest request);
    // Save To the path: EPS or TIFF of the page's selection or of all its graphics, or a copy in the
    // document's own format; false, writing nothing, for any other extension.
    bool saveToPath(const QString& path, bool selection);
    // Save To in the document's own format: a copy at the path, the document keeping its name and state.
    virtual void saveCopyTo(const QString& path);
    // Writes the data of the page's selection (or of all its graphics) to the path; the "Can't save
    // file." alert when there is no path or no way to make the data.
    using PageData = std::function<QByteArray(GraphicView* page, const QList<Ref<Graphic>>& graphics)>;
    bool saveToUsing(const QString& path, const PageData& data, bool selection = false);
    void revertToSaved(Object* sender);
    // Puts a date marker near the top right corner of the page.
    void insertDate(Object* sender);
    void close(Object* sender);
    // Ends the document: the inspectors forget it, the undo list is emptied, it leaves the open list.
    virtual void close();
    // The page's PostScript and TIFF data; empty until the page can make them.
    virtual PageData dataForPS() const { return {}; }
    virtual PageData dataForTIFF() const { return {}; }

    // ---- Window delegate
    bool windowShouldClose(Window* window) override;
    bool windowShouldCloseCancellable(Window* window, bool cancellable);
    void windowDidResize(Window* window) override;
    void windowDidMove(Window* window) override;
    void windowDidBecomeKey(Window* window) override;
    void windowDidResignKey(Window* window) override;
    NSSize windowWillResizeToSize(Window* window, NSSize proposed) override;

    // ---- Undo-list hooks
    void changeWasDone() override;
    void changeWasUndone() override;
    void changeWasRedone() override;
    void clean(Object* sender = nullptr) override;
    void dirty(Object* sender = nullptr) override;

    // ---- Services: the document hands its file name to other programs
    static inline const QString FilenamesPboardType = QStringLiteral("NSFilenamesPboardType");
    Object* validRequestorForSendType(const QString& sendType, const QString& returnType);
    bool writeSelectionToPasteboard(Object* pasteboard, const QStringList& types);
    static bool servicesRegistered();

    bool validateMenuItem(MenuItem& item) override;

    // ---- The window (the making, placing and fitting in DocumentWindowPlacement)
    virtual void initThings();
    void finishInitializing();
    Window* createWindowForView(GraphicViewVorlanDesign* page, const NSRect* contentRect);
    // The content size that shows the whole page; with a scroll view its visible rulers are added.
    virtual NSSize getContentSize(GraphicViewVorlanDesign* page, View* scrollView) const;
    virtual NSSize resetScrollersAndGetSize();
    void resetScrollers();
    void resetScrollersAfterResize();
    void resetScrollersKeepingWindowSize();
    void sizeWindow(Window* window, float width, float height);
    static void validateRect(NSRect* frame, Window* window);
    virtual void moveTools();
    void scrollToTop();
    void refreshWindow(Object* sender = nullptr);
    void clearEditor();
    bool needsAnotherDisplay() const;
    QString miniwindowTitle() const;
    void hideRuler(Object* sender);
    // A text being edited shows its own ruler in place of the horizontal page ruler.
    void showTextRuler(Object* text);
    void toggleTextRuler(TextView& editor);
    bool rulerIsShown() const;
    View* windowWillReturnFieldEditor(Window* window, Object* object) override;
    Ref<Object> cursor() const;
    void resetCursor() override { resetCursor(-1); }
    // With a countdown above 0 the set-up is tried again 0.1 seconds later until the scroll view exists.
    void resetCursor(int countdown);
    void changeGrid(Object* sender = nullptr);
    void changeAlign(Object* sender = nullptr);
    void runInspectorPanel(Object* sender = nullptr);

    // The cascade step of windows placed without a saved rectangle.
    static int docCount();
    static void setDocCount(int count);
    // The frame of the main screen; an empty rectangle without a screen.
    static NSRect mainScreenFrame();
    static constexpr float MinimumWindowWidth = 278;
    static constexpr float MinimumWindowHeight = 98;
    static constexpr float RightScreenBand = 68;
    // The thickness of each page ruler.
    static float rulerWidth();
    // The classes of the scroll view and of its zoom accessory.
    virtual const Class* scrollClass() const;
    virtual const Class* zoomClass() const;

protected:
    friend class DocumentWindowPlacement;
    // The base allocation of every factory: a zone, the print settings, the services registration.
    template <class T>
    static Ref<T> allocDocument()
    {
        releaseClosedDocuments();
        Ref<T> document = makeRef<T>();
        document->zone_ = DocumentZone::newZone();
        document->registerForServicesMenu();
        document->getPI();
        return document;
    }
    template <class T>
    static Ref<T> newDocumentOfClass()
    {
        Ref<T> document = allocDocument<T>();
        document->initThings();
        document->finishInitializing();
        document->addToOpenDocuments();
        return document;
    }
    template <class T>
    static Ref<T> newFromStreamOfClass(QByteArray data, bool replace, const QString& title)
    {
        Ref<T> document = allocDocument<T>();
        return refCast<T>(document->loadFromStream(std::move(data), replace, title));
    }

    void getPI();
    void registerForServicesMenu();
    void addToOpenDocuments();
    static void scheduleRelease();
    virtual bool readArchive(Unarchiver& coder, NSRect* frame);
    // The print info of an archive, or a copy of the shared one when it does not decode.
    Ref<PrintInfo> readPrintInfo(Unarchiver& coder) const;
    // Tells the person which graphics the archive just read left out (none: nothing to tell).
    void tellGraphicsLeftOut();
    // Reads the archive as loading does: the current form first, then the older ones.
    bool readAnyForm(const QByteArray& data, NSRect* frame, const QString& title, bool replace);
    // Takes the contents of a document that read the same file.
    virtual void takeContentsOf(DocumentVorlanDesign& other);
    virtual SavePanelRequest saveAsPanel() const;
    virtual SavePanelRequest saveToPanel() const;
    // The name of the document without its extension.
    QString nameWithoutExtension() const;
    // Sets the document aside while a copy is saved under another path.
    struct SavedIdentity {
        QString name;
        QString directory;
        bool haveSaved;
    };
    SavedIdentity identity() const { return {name_, directory_, haveSavedDocument_}; }
    void restoreIdentity(const SavedIdentity& saved);
    void updateInspectorOfPage();
    // Puts the views into the window: the base makes the scroll view the content view.
    virtual void addToolsInWindow(Window* window, View* scrollView);
    virtual void updateWindowTitle();
    void setWindowEdited(bool edited);

    // What the document asks of its scroll view.
    virtual Ref<View> makeScrollView(NSRect frame);
    TiledScrollView* tiledScrollView() const;
    View* scrollContentView() const;
    bool horizontalRulerVisible() const;
    bool verticalRulerVisible() const;
    // The size grown by the width of each ruler that shows.
    NSSize withVisibleRulers(NSSize size) const;
    // Shows or hides each page ruler; YES when that changed anything.
    bool showRulers(bool horizontal, bool vertical);
    void setScrollers(bool horizontal, bool vertical);
    // The frame size of a scroll view of the document's class showing content of the size.
    NSSize scrollFrameSizeForContentSize(NSSize content, bool horizontalScroller, bool verticalScroller) const;
    virtual void setDocumentCursor(Ref<Object> cursor);
    // The application's tools panel that follows the window; none until the application keeps one.
    virtual Window* toolsPanel() const { return nullptr; }

    Ref<GraphicViewVorlanDesign> view_;
    Ref<Window> window_;
    Ref<View> scrollView_;
    Ref<PrintInfo> printInfo_;
    QString name_;
    QString directory_;
    bool haveSavedDocument_ = false;
    Ref<View> drawFieldEditor_;
    Ref<View> plainFieldEditor_;
    Ref<Object> linkManager_;
    NSRect contentRect_;
    Ref<DocumentZone> zone_;
    // Why each graphic the last archive read left out was left out.
    QStringList graphicsLeftOut_;
};
