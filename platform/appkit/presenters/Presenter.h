#pragma once
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class Window;

// Answers of alerts, as the original platform numbered them.
enum {
    NSAlertDefaultReturn = 1,
    NSAlertAlternateReturn = 0,
    NSAlertOtherReturn = -1,
};

struct AlertRequest {
    QString title;
    QString message;
    QString defaultButton;    // "OK" when empty
    QString alternateButton;  // no button when empty
    QString otherButton;      // no button when empty
};

struct OpenPanelRequest {
    QString title;
    QString directory;
    QStringList allowedFileTypes;  // extensions without the dot; any file when empty
    bool allowsMultipleSelection = false;
    bool canChooseDirectories = false;
    QWidget* accessory = nullptr;  // stays the caller's
};

struct SavePanelRequest {
    QString title;
    QString directory;
    QString file;
    QString requiredFileType;  // added to a chosen name that lacks it
    QWidget* accessory = nullptr;  // stays the caller's
    // An accessory with a "requiredFileType" property sets the type instead, also while the panel runs.
    QString effectiveFileType() const;
};

// The print panel: where the job goes (one of the printers, or a file) with the program's accessory.
struct PrintPanelRequest {
    QString title;
    QString message;               // shown above the choices; none when empty
    QStringList printers;          // the destinations that can take the job
    QString defaultPrinter;
    QString directory;             // where a file goes unless the user picks another folder
    QString file;                  // the suggested file name
    QWidget* accessory = nullptr;  // stays the caller's
    int pageCount = 0;             // the job's sheets, offered as a range from 1; none when 0
};

struct PrintPanelAnswer {
    bool ok = false;
    bool toFile = false;
    QString printer;  // when not to a file
    QString path;     // when to a file
    int firstPage = 0, lastPage = 0;  // the sheets chosen, from 1; 0 and 0 for all
    int copies = 1;
    static PrintPanelAnswer cancelled() { return {}; }
    static PrintPanelAnswer toPrinter(const QString& name) { return {true, false, name, {}}; }
    static PrintPanelAnswer toFileAt(const QString& path) { return {true, true, {}, path}; }
};

// The page layout panel edits the paper while it runs: its choices are written into the state at once,
// so that an accessory button pressed meanwhile sees them.
struct PaperChoice {
    QString name;
    float width = 0;
    float height = 0;
    int orientation = 0;  // 0 portrait, 1 landscape
};

struct PageLayoutRequest {
    QString title;
    PaperChoice* paper = nullptr;
    QWidget* accessory = nullptr;  // stays the caller's
};

// The answer of an open or save panel: the chosen paths, or none when the user cancelled.
struct PanelAnswer {
    bool ok = false;
    QStringList paths;
    QString path() const { return paths.isEmpty() ? QString() : paths.first(); }
    static PanelAnswer cancelled() { return {}; }
    static PanelAnswer chose(const QStringList& paths) { return {true, paths}; }
};

// Every alert, open or save panel and modal run of the program goes through the current presenter: on
// screen that is the Qt one, in tests a scripted one, so that nothing blocks a headless run.
class Presenter {
public:
    virtual ~Presenter() = default;

    static Presenter* current();
    static void setCurrent(Presenter* presenter);

    int runAlert(const AlertRequest& request);
    PanelAnswer runOpenPanel(const OpenPanelRequest& request);
    PanelAnswer runSavePanel(const SavePanelRequest& request);
    PrintPanelAnswer runPrintPanel(const PrintPanelRequest& request);
    // 1 for OK, 0 for Cancel.
    int runPageLayout(const PageLayoutRequest& request);
    // The view alone in a modal panel with OK and Cancel; YES for OK.
    bool runAccessoryPanel(const QString& title, QWidget* accessory);
    // Runs the window modally until stopModal or abortModal; answers the platform's code.
    int runModalForWindow(Window* window);
    // The path with the extension added when it does not already end in it (in any case).
    static QString withRequiredType(const QString& path, const QString& type);
    // The extensions of documents stored as folders (packages), which open and save panels show and
    // answer as files; and whether a path is such a folder.
    static void setDocumentPackageTypes(const QStringList& extensions);
    static bool isDocumentPackage(const QString& path);

protected:
    virtual int presentAlert(const AlertRequest& request) = 0;
    virtual PanelAnswer presentOpenPanel(const OpenPanelRequest& request) = 0;
    virtual PanelAnswer presentSavePanel(const SavePanelRequest& request) = 0;
    virtual int presentModal(Window* window) = 0;
    // A presenter without these panels cancels them.
    virtual PrintPanelAnswer presentPrintPanel(const PrintPanelRequest&) { return PrintPanelAnswer::cancelled(); }
    virtual int presentPageLayout(const PageLayoutRequest&) { return 0; }
    virtual bool presentAccessoryPanel(const QString&, QWidget*) { return false; }

    // A modal session for the window, run until something stops it; `started` runs once it has begun.
    static int runSessionUntilStopped(Window* window, const std::function<void()>& started = {});
};

// The platform's alert call: title, message and up to three buttons; answers 1, 0 or -1.
int NSRunAlertPanel(const QString& title, const QString& message, const QString& defaultButton,
                    const QString& alternateButton = {}, const QString& otherButton = {});
