#pragma once
#include "app/tools/AppCursor.h"
#include "platform/appkit/Application.h"
#include "platform/foundation/TemporaryFolder.h"
#include <QMetaObject>
#include <QString>
#include <functional>
#include <memory>

class AppDelegateVorlanDesign;
class ApplicationDocument;
class Color;
class InspectorServices;

// Length units of the RulerUnits setting.
enum RulerUnit {
    UnitInches = 0,
    UnitCentimetres = 1,
    UnitPoints = 2,
    UnitPicas = 3,
};

// The modifier cursor state set by sendEvent.
enum CursorPushed : unsigned char {
    CursorNotPushed = 0,
    CursorArrowForTool = 1,  // Control held with a drawing tool: the arrow shows
    CursorZoomOut = 254,     // Control, Shift and Alternate
    CursorZoomIn = 255,      // Control and Shift
};

// The framework's application object: the answers every subsystem asks of the application (documents,
// zoom, length units, settings, cursors, folders) and quitting. The product's subclass is AppGravix.
class AppVorlanDesign : public Application {
    QUILLO_CLASS(AppVorlanDesign)
public:
    AppVorlanDesign();
    ~AppVorlanDesign() override;

    // Documents: a window's document is its delegate when that is a document.
    static ApplicationDocument* documentInWindow(const Window* window);
    ApplicationDocument* currentDocument() const;
    // The windows that hold a document and are on screen, in the order of the window list.
    std::vector<Window*> documentWindows() const;
    int layoutCount() const { return int(documentWindows().size()); }
    // The last document window of the window list whose document's file is the path (symbolic links
    // resolved); null when none is open.
    Window* documentWindowForPath(const QString& path) const;
    // The application's delegate, kept for the application's whole life.
    AppDelegateVorlanDesign* appDelegate() const { return ownDelegate_.get(); }

    // The drawing tool (null for the selection arrow) and the cursor mode number.
    virtual const Class* currentGraphic() const { return currentGraphic_; }
    virtual void setCurrentGraphic(const Class* graphic);
    virtual void graphicNotValid() { setCurrentGraphic(nullptr); }
    int cursorMode() const { return cursorMode_; }
    void setMode(int mode) { cursorMode_ = mode; }

    // The inspector panel's controller (not owned).
    InspectorServices* inspector() const { return inspector_; }
    void setInspector(InspectorServices* inspector) { inspector_ = inspector; }

    // Zoom for graphics: while a document loads, the zoom of the view it will live in.
    virtual float zoom() const;
    bool isLoadingDocument() const { return isLoadingDocument_; }
    void setIsLoadingDocument(bool flag) { isLoadingDocument_ = flag; }
    float loadZoom() const { return loadZoom_; }
    void setLoadZoom(float zoom) { loadZoom_ = zoom; }

    // Length units. The setting is read on every call.
    static float pointsPerUnit(int units);
    // The factor of the current setting, also while no application runs.
    static float currentConversion();
    // The short name of the unit ("in", "cm", "pt", "pc"), and of the current setting's.
    static QString unitAbbreviation(int units);
    static QString currentUnitAbbreviation();
    // Units times the factor, rounded to whole points and clamped to the int range; NaN gives 0.
    static int convertToPoints(float units, float conversion);
    float conversion() const;
    int defaultUnits() const;
    int convertToPoints(float units) const;
    float convertToUnits(int points) const;
    float fconvertToPoints(float units) const;
    float fconvertToUnits(float points) const;

    // Settings read through on every call.
    int undoLevels() const;
    bool drawBorder() const;
    bool startWithRulers() const;
    Ref<Color> pageBorderColor() const;
    bool lockDrawsMinimum() const;
    bool printFileName() const;
    virtual bool wantsAlpha() const;
    virtual int bitDepth() const;
    virtual void setIsMakingJPEG(bool) {}

    // Cursors. sendEvent follows the modifier keys of input events before dispatching them.
    void sendEvent(Event* event) override;
    unsigned char cursorPushed() const { return cursorPushed_; }
    virtual Ref<AppCursor> cursor() const;
    static Ref<AppCursor> arrowCursor();
    static Ref<AppCursor> crossCursor();
    static Ref<AppCursor> zoomInCursor();
    static Ref<AppCursor> zoomOutCursor();
    static Ref<AppCursor> handCursor();
    static Ref<AppCursor> pencilCursor();
    static Ref<AppCursor> autoTraceCursor();
    static Ref<AppCursor> questionCursor();
    static Ref<AppCursor> horizCursor();
    static Ref<AppCursor> vertCursor();
    static Ref<AppCursor> rotateCursor() { return {}; }

    // Folders. The user's library lies in the XDG data folder; the local library is shared by a site.
    QString temporaryDirectory() { return temporaryFolder_.path(); }
    bool removeTemporaryFolder() { return temporaryFolder_.remove(); }
    static QString dataHome();
    QString defaultLibraryDirectory() const;
    virtual QString libraryDirectory(bool useSavePath) const;
    QString libraryDirectory() const { return libraryDirectory(true); }
    QString localLibrary() const;
    QString currentDirectory() const;
    bool haveOpenedDocument() const { return haveOpenedDocument_; }
    void setHaveOpenedDocument(bool flag) { haveOpenedDocument_ = flag; }
    const QString& openPanelDirectory() const { return openPanelDirectory_; }
    void setOpenPanelDirectory(const QString& path) { openPanelDirectory_ = path; }

    // The problem-report panel.
    void bugReport(Object* sender = nullptr);
    // Mail to the program's makers. The text goes to the desktop's mail program as plain text, from which
    // the user sends it; nothing waits for that. Once it took the text the alert "E-Mail" / "Thank you!"
    // shows; when it could not (no mail program, a failure, a recipient it would misread) the alert
    // asking to send the text by hand shows instead; when the mail program still has the message open
    // after the hand-over time, an alert says to send it from there. `done` is told afterwards whether the
    // mail program took the text and ended.
    void sendRichMail(const QString& text, const QString& to, const QString& subject,
                      std::function<void(bool handedOver)> done = {});
    // The alert that asks the user to send the text by hand.
    bool alternateMail(const QString& text, const QString& to, const QString& subject);
    bool sendMailTo(const QString& to, const QString& subject, const QString& body = QString());

    // Quitting: the clean-up decides; once it agrees, the program ends.
    void terminate(Object* sender = nullptr) override;
    virtual bool cleanUpWorld();
    bool isTerminating() const { return terminating_; }
    // The session is ending (power-off or log-out): the same clean-up, whose answer cannot stop it.
    void powerOff();

    static inline const QString ProgramName = QStringLiteral("Quillo");
    // Settings and environment that name the local library, and where it lies without them.
    // The local library's settings and default are LibraryFolders'.

protected:
    // Makes the delegate the application's own (replacing the one it had) and installs it.
    void installDelegate(std::unique_ptr<AppDelegateVorlanDesign> delegate);
    // The cursor of the current tool; null shows the arrow.
    virtual Ref<Object> toolCursor() const;
    void tellCurrentDocumentResetCursor() const;

private:
    void followModifiers(unsigned flags);
    void connectSessionSignals();

    InspectorServices* inspector_ = nullptr;
    const Class* currentGraphic_ = nullptr;
    int cursorMode_ = 0;
    unsigned char cursorPushed_ = CursorNotPushed;
    bool isLoadingDocument_ = false;
    bool haveOpenedDocument_ = false;
    float loadZoom_ = 1;
    bool terminating_ = false;
    QString openPanelDirectory_;
    TemporaryFolder temporaryFolder_;
    QMetaObject::Connection commitDataConnection_;
    QMetaObject::Connection aboutToQuitConnection_;
    std::unique_ptr<AppDelegateVorlanDesign> ownDelegate_;
};

// The running application when it is the framework's, else null (tools and tests without one).
AppVorlanDesign* application();
