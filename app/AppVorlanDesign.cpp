/*
 * Carries the part of the application object that rests on its windows and settings: the current
 * document, tool and zoom, length units, cursors, folders, mail and quitting. The current document
 * is found afresh at each call through the main window's delegate, so it follows a change of main
 * window without being told. Events pass through sendEvent, which first turns the modifier keys
 * into cursorPushed_; cursor() later reads that state together with the current tool. The
 * terminate command and the desktop session's end both run the virtual cleanUpWorld, where a
 * subclass can add its own steps.
 */
#include "app/AppVorlanDesign.h"
#include "app/tools/AppCursor.h"
#include "app/AppDelegateVorlanDesign.h"
#include "app/documents/ApplicationDocument.h"
#include "app/panels/PanelWindow.h"
#include "app/panels/Suggestion.h"
#include "graphics/ToolCursors.h"
#include "graphics/LibraryFolders.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/MailDelivery.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/StringTable.h"
#include "platform/appkit/views/Window.h"
#include "platform/appkit/views/WindowDelegate.h"
#include "platform/foundation/FolderHelpers.h"
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSessionManager>
#include <cmath>
#include <limits>

QUILLO_DEFINE_ABSTRACT_CLASS(AppVorlanDesign, Application)

AppVorlanDesign* application()
{
    // Null when there is no application yet or NSApp is of another class, so callers must test it.
    return dynamic_cast<AppVorlanDesign*>(NSApp);
}

AppVorlanDesign::AppVorlanDesign()
{
    addAction(QStringLiteral("terminate"), [this](Object* sender) { terminate(sender); });
    addAction(QStringLiteral("bugReport"), [this](Object* sender) { bugReport(sender); });
    connectSessionSignals();
    installDelegate(std::make_unique<AppDelegateVorlanDesign>(*this));
}

AppVorlanDesign::~AppVorlanDesign()
{
    // The delegate dies with ownDelegate_, so the pointer to it is cleared first; a delegate set
    // by someone else is left alone. The Qt connections capture this but are bound to the
    // QGuiApplication, which may outlive this object, so they must be cut by hand.
    if (delegate() == ownDelegate_.get()) setDelegate(nullptr);
    QObject::disconnect(commitDataConnection_);
    QObject::disconnect(aboutToQuitConnection_);
}

void AppVorlanDesign::connectSessionSignals()
{
    // With a plain QCoreApplication, or none, there is no session to follow and nothing is
    // connected.
    auto gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!gui) return;
    commitDataConnection_ = QObject::connect(gui, &QGuiApplication::commitDataRequest, gui,
                                             [this](QSessionManager& manager) {
                                                 // Questions to the user need the session manager's
                                                 // leave, and release() then gives other programs
                                                 // their turn to ask. The temporary folder goes in
                                                 // either case.
                                                 if (manager.allowsInteraction()) {
                                                     powerOff();
                                                     manager.release();
                                                 }
                                                 removeTemporaryFolder();
                                             });
    aboutToQuitConnection_ = QObject::connect(gui, &QCoreApplication::aboutToQuit, gui,
                                              [this] { removeTemporaryFolder(); });
}

// Documents.

ApplicationDocument* AppVorlanDesign::documentInWindow(const Window* window)
{
    return window ? dynamic_cast<ApplicationDocument*>(window->delegate()) : nullptr;
}

ApplicationDocument* AppVorlanDesign::currentDocument() const
{
    return documentInWindow(mainWindow());
}

std::vector<Window*> AppVorlanDesign::documentWindows() const
{
    std::vector<Window*> found;
    // Keeps the order of windows(). Callers such as documentWindowForPath use the document of each
    // window found here without testing it for null.
    for (Window* window : windows())
        if (window->isVisible() && !isPanelWindow(window) && documentInWindow(window)) found.push_back(window);
    return found;
}

namespace {
QString resolvedPath(const QString& path)
{
    // canonicalFilePath resolves links but is empty for a file that does not exist; then the
    // cleaned absolute path stands in, so /a/b/../c compares as /a/c.
    QFileInfo info(path);
    QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}
}

Window* AppVorlanDesign::documentWindowForPath(const QString& path) const
{
    if (path.isEmpty()) return nullptr;
    QString wanted = resolvedPath(path);
    std::vector<Window*> windows = documentWindows();
    // Walked from the back: when two windows show the same file, the later one in the list is
    // answered.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        // An untitled document only carries a name for its file to be: it is not the file at that path.
        ApplicationDocument* document = documentInWindow(*it);
        QString filename = document->filename();
        if (document->hasFile() && !filename.isEmpty() && resolvedPath(filename) == wanted) return *it;
    }
    return nullptr;
}

void AppVorlanDesign::installDelegate(std::unique_ptr<AppDelegateVorlanDesign> delegate)
{
    // The new delegate is set before the move destroys the old one, so the application never
    // points at a deleted delegate.
    setDelegate(delegate.get());
    ownDelegate_ = std::move(delegate);
}

// Tools.

void AppVorlanDesign::setCurrentGraphic(const Class* graphic)
{
    // Null means no tool, which cursor() shows as the arrow. The document is told last, so that it
    // finds the new tool already in place.
    currentGraphic_ = graphic;
    cursorMode_ = 0;
    tellCurrentDocumentResetCursor();
}

void AppVorlanDesign::tellCurrentDocumentResetCursor() const
{
    if (ApplicationDocument* document = currentDocument()) document->resetCursor();
}

// Zoom.

float AppVorlanDesign::zoom() const
{
    // While a document loads, loadZoom_ wins over whatever the main window shows. No document, or
    // a zoom of 0, gives 1, so the main window never yields a zero scale.
    if (isLoadingDocument_) return loadZoom_;
    ApplicationDocument* document = currentDocument();
    float viewZoom = document ? document->viewZoom() : 0;
    return viewZoom == 0 ? 1 : viewZoom;
}

// Length units.

float AppVorlanDesign::pointsPerUnit(int units)
{
    // Points in one unit: 72 to the inch, hence 72 / 2.54 = 28.346457 to the centimetre. Unknown
    // values count as inches; unitAbbreviation has the same default and must stay in step.
    switch (units) {
    case UnitCentimetres: return 28.346457f;
    case UnitPoints: return 1;
    case UnitPicas: return 12;
    default: return 72;
    }
}

float AppVorlanDesign::currentConversion()
{
    return pointsPerUnit(VDGetDefaultIntValue(QStringLiteral("RulerUnits")));
}

QString AppVorlanDesign::unitAbbreviation(int units)
{
    switch (units) {
    case UnitCentimetres: return QStringLiteral("cm");
    case UnitPoints: return QStringLiteral("pt");
    case UnitPicas: return QStringLiteral("pc");
    default: return QStringLiteral("in");
    }
}

QString AppVorlanDesign::currentUnitAbbreviation()
{
    return unitAbbreviation(VDGetDefaultIntValue(QStringLiteral("RulerUnits")));
}

float AppVorlanDesign::conversion() const
{
    return pointsPerUnit(defaultUnits());
}

int AppVorlanDesign::defaultUnits() const
{
    return VDGetDefaultIntValue(QStringLiteral("RulerUnits"));
}

int AppVorlanDesign::convertToPoints(float units) const
{
    return convertToPoints(units, conversion());
}

int AppVorlanDesign::convertToPoints(float units, float conversion)
{
    // Beyond the int range (or NaN) the rounded value would be undefined: it is clamped.
    const double points = std::floor(double(units * conversion) + 0.5);
    // Written as a negation so that NaN, for which the comparison is false, enters this branch and
    // gives 0 instead of reaching the cast.
    if (!(points > double(std::numeric_limits<int>::min())))
        return std::isnan(points) ? 0 : std::numeric_limits<int>::min();
    return points < double(std::numeric_limits<int>::max()) ? int(points) : std::numeric_limits<int>::max();
}

float AppVorlanDesign::convertToUnits(int points) const
{
    // Rounded points do not convert back exactly: 1 cm becomes 28 points, which is about 0.988 cm
    // here.
    return float(points) / conversion();
}

float AppVorlanDesign::fconvertToPoints(float units) const
{
    return units * conversion();
}

float AppVorlanDesign::fconvertToUnits(float points) const
{
    return points / conversion();
}

// Settings.

int AppVorlanDesign::undoLevels() const { return VDGetDefaultIntValue(QStringLiteral("UndoLevels")); }
// The setting is stored negated, so a false value means that the border is drawn.
bool AppVorlanDesign::drawBorder() const { return !VDGetDefaultBoolValue(QStringLiteral("DontDrawPageBorder")); }
bool AppVorlanDesign::startWithRulers() const { return VDGetDefaultBoolValue(QStringLiteral("StartWithRulers")); }
Ref<Color> AppVorlanDesign::pageBorderColor() const { return VDGetDefaultColorValue(QStringLiteral("PageBorderColor")); }
bool AppVorlanDesign::lockDrawsMinimum() const { return VDGetDefaultBoolValue(QStringLiteral("LockDrawsMinimum")); }
bool AppVorlanDesign::printFileName() const { return VDGetDefaultBoolValue(QStringLiteral("PrintFileNameAndDate")); }
bool AppVorlanDesign::wantsAlpha() const { return VDGetDefaultBoolValue(QStringLiteral("TIFFHasAlpha")); }

int AppVorlanDesign::bitDepth() const
{
    // A stored 0 counts as no choice and gives 520.
    int depth = VDGetDefaultIntValue(QStringLiteral("TIFFBitDepth"));
    return depth == 0 ? 520 : depth;
}

// Cursors.

void AppVorlanDesign::sendEvent(Event* event)
{
    // Mouse and key events have types below NSAppKitDefined. The modifiers are followed before the
    // event is passed on, so its handlers already see the new cursor state.
    if (event->type() < NSAppKitDefined) followModifiers(event->modifierFlags());
    Application::sendEvent(event);
}

void AppVorlanDesign::followModifiers(unsigned flags)
{
    // Without Control the tool's cursor comes back, but the document is told only if another one
    // was pushed; otherwise each ordinary event would reset the cursor.
    if (!(flags & NSControlKeyMask)) {
        if (cursorPushed_ != CursorNotPushed) {
            cursorPushed_ = CursorNotPushed;
            tellCurrentDocumentResetCursor();
        }
        return;
    }
    // Control+Shift gives zoom in, and Alternate added to it gives zoom out. Control alone gives
    // the arrow, and only when a tool is chosen. Control+Alternate changes nothing, so the
    // zoom-out cursor stays when just Shift is let go.
    if (flags & NSShiftKeyMask) {
        cursorPushed_ = (flags & NSAlternateKeyMask) ? CursorZoomOut : CursorZoomIn;
        tellCurrentDocumentResetCursor();
    } else if (!(flags & NSAlternateKeyMask) && currentGraphic()) {
        cursorPushed_ = CursorArrowForTool;
        tellCurrentDocumentResetCursor();
    }
}

Ref<Object> AppVorlanDesign::toolCursor() const
{
    return currentGraphic_ ? ToolCursors::cursorFor(currentGraphic_) : Ref<Object>();
}

Ref<AppCursor> AppVorlanDesign::cursor() const
{
    switch (cursorPushed_) {
    case CursorNotPushed:
        // No tool, or a tool cursor that is not an AppCursor, leaves this reference null and falls
        // through to the arrow.
        if (Ref<AppCursor> tool = refCast<AppCursor>(toolCursor())) return tool;
        return arrowCursor();
    case CursorZoomOut: return zoomOutCursor();
    case CursorZoomIn: return zoomInCursor();
    default: return arrowCursor();
    }
}

Ref<AppCursor> AppVorlanDesign::arrowCursor() { return AppCursor::shared(AppCursor::Arrow); }
Ref<AppCursor> AppVorlanDesign::crossCursor() { return AppCursor::shared(AppCursor::Cross); }
Ref<AppCursor> AppVorlanDesign::zoomInCursor() { return AppCursor::shared(AppCursor::ZoomIn); }
Ref<AppCursor> AppVorlanDesign::zoomOutCursor() { return AppCursor::shared(AppCursor::ZoomOut); }
Ref<AppCursor> AppVorlanDesign::handCursor() { return AppCursor::shared(AppCursor::Hand); }
// Needs no application object: AppInstall calls it from the hook that gives the freehand tool its
// cursor.
Ref<AppCursor> AppVorlanDesign::pencilCursor() { return AppCursor::shared(AppCursor::Pencil); }

Ref<AppCursor> AppVorlanDesign::autoTraceCursor() { return AppCursor::shared(AppCursor::AutoTrace); }
Ref<AppCursor> AppVorlanDesign::questionCursor() { return AppCursor::shared(AppCursor::Question); }
Ref<AppCursor> AppVorlanDesign::horizCursor() { return AppCursor::shared(AppCursor::GuideHorizontal); }
Ref<AppCursor> AppVorlanDesign::vertCursor() { return AppCursor::shared(AppCursor::GuideVertical); }

// Folders.

QString AppVorlanDesign::dataHome()
{
    // A relative XDG_DATA_HOME is ignored. HOME=/home/user then gives /home/user/.local/share, and
    // an unset or relative HOME gives an empty path, so no folder ever depends on the working
    // directory.
    QString configured = qEnvironmentVariable("XDG_DATA_HOME");
    if (QDir::isAbsolutePath(configured)) return QDir::cleanPath(configured);
    QString home = qEnvironmentVariable("HOME");
    if (!QDir::isAbsolutePath(home)) return {};
    return QDir::cleanPath(home + QStringLiteral("/.local/share"));
}

QString AppVorlanDesign::defaultLibraryDirectory() const
{
    QString home = dataHome();
    // The data folder must exist and be writable before the library inside it is checked. An empty
    // answer means no usable folder; callers must test for it, since appending "/x" to it would
    // name a file at the root.
    if (home.isEmpty() || !createWritableDirectory(home)) return {};
    QString library = QDir(home).filePath(ProgramName);
    return directoryOK(library) ? library : QString();
}

QString AppVorlanDesign::libraryDirectory(bool useSavePath) const
{
    if (useSavePath) {
        // The user's save folder counts only while it is an existing folder; otherwise the default
        // library is answered, which may itself be empty.
        QString savePath = VDGetDefaultStringValue(QStringLiteral("DefaultSavePath"));
        if (!savePath.isEmpty() && QFileInfo(savePath).isDir()) return savePath;
    }
    return defaultLibraryDirectory();
}

QString AppVorlanDesign::localLibrary() const { return LibraryFolders::localLibrary(); }

QString AppVorlanDesign::currentDirectory() const
{
    // The current document's folder comes first, then the Open panel's once a document has been
    // opened, then the home folder, so the search always ends with an answer.
    if (ApplicationDocument* document = currentDocument()) {
        QString directory = document->directory();
        if (!directory.isEmpty()) return directory;
    }
    if (haveOpenedDocument_ && !openPanelDirectory_.isEmpty()) return openPanelDirectory_;
    return QDir::homePath();
}

// Quitting.

void AppVorlanDesign::terminate(Object* sender)
{
    // A false answer cancels the quit before anything is marked. terminating_ is set ahead of the
    // base call so that code run during it can tell that the program is ending.
    if (!cleanUpWorld()) return;
    terminating_ = true;
    Application::terminate(sender);
}

void AppVorlanDesign::bugReport(Object*)
{
    if (Suggestion* panel = Suggestion::shared()) panel->orderFront();
}

void AppVorlanDesign::sendRichMail(const QString& text, const QString& to, const QString& subject,
                                   std::function<void(bool)> done)
{
    // The result comes through a callback that uses this, so the application must still exist when
    // delivery ends. The strings are captured by value because the caller's may be gone by then.
    MailDelivery::deliver({to, subject, text}, [this, text, to, subject, done](MailDelivery::Result result) {
        switch (result) {
        case MailDelivery::Result::HandedOver:
            NSRunAlertPanel(localized("Quillo", "E-Mail"), localized("Quillo", "Thank you!"), localized("Quillo", "OK"));
            break;
        case MailDelivery::Result::StillOpen:
            NSRunAlertPanel(localized("Quillo", "E-Mail"),
                            localized("Quillo", "Your mail program has the report open. Please send it from there."),
                            localized("Quillo", "OK"));
            break;
        case MailDelivery::Result::Failed:
            alternateMail(text, to, subject);
            break;
        }
        // Called after the alert, with true only for HandedOver: a report still open in the mail
        // program counts as false.
        if (done) done(result == MailDelivery::Result::HandedOver);
    });
}

bool AppVorlanDesign::alternateMail(const QString& text, const QString& to, const QString& subject)
{
    return sendMailTo(to, subject, text);
}

bool AppVorlanDesign::sendMailTo(const QString& to, const QString& subject, const QString&)
{
    // The body goes unused because the user copies it by hand. Address and subject go into one
    // arg() call, so a "%2" inside the address is not taken for the subject's place.
    NSRunAlertPanel(localized("Quillo", "E-Mail"),
                    localized("Quillo", "Your mail program could not take the report. Please copy its text, paste it "
                                        "into your own mail program and send it to %1 with the subject \"%2\".")
                        .arg(to, MailDelivery::headerValue(subject)),
                    localized("Quillo", "OK"));
    return true;
}

bool AppVorlanDesign::cleanUpWorld()
{
    // The aboutToQuit connection removes the folder too, so the removal must bear being repeated.
    removeTemporaryFolder();
    return true;
}

void AppVorlanDesign::powerOff()
{
    // The call is virtual, so a subclass's quitting steps also run when the desktop session ends.
    cleanUpWorld();
}
