#pragma once
#include "canvas/CanvasServices.h"
#include "app/AppVorlanDesign.h"
#include "app/documents/FileOpeners.h"
#include "app/documents/HTMLDocuments.h"
#include "app/documents/SharedSavePanels.h"
#include "app/documents/TemplateChooser.h"
#include "app/panels/FolderMenus.h"
#include "canvas/undo/ChangeManager.h"
#include "graphics/ApplicationServices.h"
#include "platform/appkit/printing/PrintInfo.h"
#include "platform/appkit/presenters/Presenter.h"
#include <functional>

// The product's application object. It answers the graphic model's questions (it is the application
// services once made), keeps the export flags that the web exporter sets around its rendering, the
// product's folders and page set-up, and asks about unsaved documents before the program quits.
class AppDelegateQuillo;
class ApplicationPanels;

class AppGravix : public AppVorlanDesign, public ApplicationServices, public CanvasServices {
    QUILLO_CLASS(AppGravix)
public:
    AppGravix();
    ~AppGravix() override;

    // Documents.
    // The window to put new material in: the main window when it holds a document, else the last
    // document window of the window list, else the window of a new document.
    Window* topDocument();
    bool mainWindowEditing() const;
    // Makes a new untitled document, on screen, and answers its window: the product's document unless
    // another maker is set.
    void setNewDocumentMaker(std::function<Window*()> maker) { newDocumentMaker_ = std::move(maker); }
    Window* newDocument();
    // The New command.
    void newDocument(Object*) { newDocument(); }
    void saveAll(Object* sender = nullptr);
    // Whether some document would ask to be saved before it closes.
    bool anyDirtyDocs() const;
    // The preferences tell every document, last window first.
    void updateUnits(int units);
    void updateUseCache(bool flag);

    // ---- Launch
    AppDelegateQuillo* quilloDelegate() const;
    // The launch sequence under its splash; the delegate runs it once.
    void applicationDidFinishLaunching();
    // Files opened before the launch replace the untitled first document.
    void dontNeedOne() { needsUntitledDocument_ = false; }
    bool needsUntitledDocument() const { return needsUntitledDocument_; }
    // Opens the untitled first document when it is still needed and a sender is given.
    void finalInit(Object* sender);
    // The files given at launch reach the delegate as files to open; nothing is left to do here.
    void openCommandLineFiles() {}
    void orderFrontColorPicker(Object* sender);

    // ---- Opening files
    // The openers by extension: documents of this program ("quillo") and of the earlier one ("gravix");
    // other subsystems add theirs.
    FileOpeners& fileOpeners() { return fileOpeners_; }
    // Opens a file by its extension and answers the object that now shows it, or null. A kind of file
    // nothing opens is refused with an alert.
    Ref<Object> documentFromFile(const QString& path);
    // A file to open from outside the program (the command line, the desktop). A file that is missing or
    // cannot be read is reported here; the readers report files that do not decode.
    bool applicationOpenFile(const QString& path);
    Ref<Object> openFile(const QString& folder, const QString& name, bool show = true);
    // The document at a path (".quillo" is added when the path lacks it); null when nothing is there.
    Ref<Object> openDocument(const QString& path, bool show = true);
    // The Open command: each file chosen in the Open panel is opened by its extension.
    void open(Object* sender = nullptr);
    // Opens the document as a new one that has never been saved, named after the file without a folder,
    // so that saving asks where to put it (templates, tutorials and the manual).
    Ref<Object> cloneFile(const QString& path);
    Ref<Object> openDocFromFile(const QString& path) { return cloneFile(path); }
    // An art file: its graphics are placed on the top document's page, which is answered.
    Ref<Object> readImageFromFile(const QString& path) { return readImageFromFileIntoNew(path); }
    Ref<Object> openTutorial(const QString& name);
    // The HTML menu's template, sample and help documents.
    HTMLDocuments& htmlDocuments() { return htmlDocuments_; }
    // New From Template: a copy of the template chosen in the template folders, or a plain new document
    // when there are no templates or the accessory's button asked for one.
    Ref<Object> newOrTemplate(Object* sender = nullptr);
    // The template accessory's button: no file was chosen.
    void noFileSelected() { templateChooser_.noFileSelected(); }
    // The folder menus the launch fills: their files open as the menu's kind asks.
    void fillFolderMenu(FolderMenu which, const QString& folder, const QString& extension)
    {
        folderMenus_.fill(which, folder, extension);
    }
    Effects* folderMenu(FolderMenu which) const { return folderMenus_.menu(which); }
    Effects* cannedEffects() const { return folderMenu(FolderMenu::CannedArt); }
    Effects* userEffects() const { return folderMenu(FolderMenu::UserArt); }
    // The sample art: the demonstration document played as a slide show, or, without one, every file of
    // the program's art menu.
    Ref<Object> autoLoadEffects(Object* sender = nullptr);

    // ---- Save panels lent to documents
    // The shared save panel as Save As leaves it: titled "Save", no accessory, documents only.
    SavePanelRequest saveAsPanel();
    // The shared save panel for Save To with its format and page-or-selection accessory. When another
    // command took the accessory out of the panel, the accessory is first shown alone in the "Save To
    // Options" panel; NO when that was cancelled.
    bool saveToPanel(SavePanelRequest* request);
    // Whether Save To writes only the selected graphics.
    bool saveSelection() const;
    // The shared save panel for Save Image, with the switch that adds the saved file to the art menu.
    SavePanelRequest saveToPanelEff();
    bool autoAddImage() const;

    // ---- Walks over every document, last window first
    // Lets every page redraw its graphics, each seeing the zoom of its own page.
    void redrawWindows();
    // Whether no page uses the pattern; stops at the first that does.
    bool okToDeletePatternNamed(const QString& name) override;
    bool canUndo() const;
    void freeUndoBuffers(Object* sender = nullptr);

    // Whether a menu command of the application can run now (also stored in the item): printing needs
    // a page with graphics, Save All a document, freeing the undo buffers something to undo.
    bool validateMenuItem(ChangeManager::MenuItem& item) const;
    bool validateMenuItem(MenuItem* item) override;
    // Reads the main menu from its interface file (interface/MainMenu.json) and makes it the one document
    // windows show; a file that cannot be read is logged and leaves the program without a menu bar.
    bool loadMainMenu();
    static inline const QStringList OpenPanelTypes = {QStringLiteral("quilloImage"), QStringLiteral("quillo"),
                                                      QStringLiteral("gravix")};

    // ---- Panels and commands of other subsystems
    ApplicationPanels& panels() const;
    // The stored inspector controller, made through the panels when there is none yet.
    InspectorServices* gravixController();
    void orderFrontInspectorPanel(Object* sender = nullptr);
    void orderFrontPatternPalette(Object* sender = nullptr);
    void orderFrontPatternEditor(Object* sender = nullptr);
    void orderFrontUserCodeWindow(Object* sender = nullptr);
    void orderFrontHierarchyBrowser(Object* sender = nullptr);
    void orderFrontFontPanel(Object* sender = nullptr);
    void loadFX(Object* sender = nullptr);
    // The tools palette (the documents keep tool strips of their own), made on first use.
    Object* tools() const;
    void autoTrace(Object* sender = nullptr);
    // Tools > Animator...: the animation panel, or a logged line and a beep when there is none.
    void loadAnimator(Object* sender = nullptr);
    void info(Object* sender = nullptr);
    void runDefaultsPanel(Object* sender = nullptr);
    void showHelp(Object* sender = nullptr);
    void resetDefaults(Object* sender = nullptr);
    // The selection arrow, or the find-panel selection of a console code window.
    void select(Object* sender = nullptr);

    // Tools and cursors.
    const Class* currentGraphic() const override;
    // What pages ask: the key document's tool; a null tool selects the document's arrow.
    void setCurrentGraphic(const Class* graphic) override;
    // Editing a text in place shows the paragraph-text tool (type 0) or the text-effect tool (type 1);
    // leaving edit mode goes back to the arrow.
    void startEditMode(int typeOfGraphic) override;
    void endEditMode() override;
    void editParaText(Object* sender = nullptr);
    void editMetaText(Object* sender = nullptr);
    float printScalingFactor() const override;
    Ref<AppCursor> cursor() const override;

    // Export flags.
    bool isMakingGIF() const { return makingGIF_; }
    void setIsMakingGIF(bool flag) { makingGIF_ = flag; }
    void setWantsAlpha(bool flag) { wantsAlphaFlag_ = flag; }
    bool isMakingJPEG() const { return makingJPEG_; }
    void setIsMakingJPEG(bool flag) override { makingJPEG_ = flag; }
    bool isExportingHTML() const { return exportingHTML_; }
    void setIsExportingHTML(bool flag) { exportingHTML_ = flag; }
    bool wantsAlpha() const override;
    bool isMakingWebImage() const override { return makingGIF_ || makingJPEG_; }
    int bitDepth() const override;
    // Puts the four export flags back as they are now.
    std::function<void()> exportFlagsRestorer();

    // The font new text starts with: the SuperTextFontName setting at SuperTextFontSize points, or the
    // user's font at that size; read once.
    QString defaultFontName() const;
    float defaultFontSize() const;
    static inline const QString UserFontName = QStringLiteral("Helvetica");

    // Folders.
    using AppVorlanDesign::libraryDirectory;
    QString imageDirectory() const;
    QString localDirectory() const;
    QString templateDirectory(bool local);
    QString printInfoPath() const;
    // The stored page set-up, or the default one when none can be read.
    Ref<PrintInfo> defaultPrintInfo() const;
    // Stores the shared page set-up (or the one given) as the default; a failure is told to the user.
    bool saveDefaultPrintInfo();
    bool saveDefaultPrintInfo(const PrintInfo* printInfo);

    // Quitting.
    bool cleanUpWorld() override;

    // The application services.
    float zoom() const override { return AppVorlanDesign::zoom(); }
    int currentLayer() const override;
    QString libraryDirectory(bool useSavePath) const override { return AppVorlanDesign::libraryDirectory(useSavePath); }
    bool lockDrawsMinimum() const override { return AppVorlanDesign::lockDrawsMinimum(); }
    int screenDepth() const override;
    Ref<Object> crossCursor() const override { return Ref<Object>(AppVorlanDesign::crossCursor()); }
    void graphicNotValid() override;
    InspectorServices* inspector() const override { return AppVorlanDesign::inspector(); }
    View* mainPageView() const override;
    bool mainPageIsCacheingSelection() const override;

protected:
    Ref<Object> toolCursor() const override;

private:
    void registerCommands();
    void registerDocumentOpeners();
    Ref<Object> openProductDocument(const QString& path);
    Ref<Object> openEarlierProductDocument(const QString& path);
    // A graphic-list file: its graphic is placed on the top document's page, which is answered.
    Ref<Object> readImageFromFileIntoNew(const QString& path);
    // The earlier product's text-effect file placed on the top document's page at (50, 50), all else
    // deselected; null, placing nothing, when the file gives no graphic.
    Ref<Object> readOldImageFromFileIntoNew(const QString& path);
    // A picture file (bitmap, EPS or PostScript) placed on the top document's page as an image,
    // in a new document when none is open; an alert when it holds no picture.
    Ref<Object> placeImageFromFile(const QString& path);
    // The document of the window, brought to the front (and made key when show is set).
    static Ref<Object> showOpenDocument(Window* window, bool show);
    void refuseUnknownKind(const QString& path);
    bool reviewUnsavedDocuments();
    // Runs the action on the document of each document window, last window first.
    void forEachDocumentFromTheLast(const std::function<void(ApplicationDocument*)>& action);
    static QString makeTemplateFolder(const QStringList& folders, mode_t mode);

    bool makingGIF_ = false;
    bool wantsAlphaFlag_ = false;
    bool makingJPEG_ = false;
    bool exportingHTML_ = false;
    mutable QString defaultFontName_;
    mutable float defaultFontSize_ = -1;
    QString userTemplates_;
    QString localTemplates_;
    std::function<Window*()> newDocumentMaker_;
    FileOpeners fileOpeners_;
    bool needsUntitledDocument_ = true;
    bool openPanelUsed_ = false;
    bool fontPanelShown_ = false;
    SharedSavePanels savePanels_;
    TemplateChooser templateChooser_{*this};
    FolderMenus folderMenus_{*this};
    HTMLDocuments htmlDocuments_{*this};
};
