#pragma once
#include "app/AppVorlanDesign.h"
#include "graphics/ApplicationServices.h"
#include "platform/appkit/PrintInfo.h"
#include <functional>

// The product's application object. It answers the graphic model's questions (it is the application
// services once made), keeps the export flags that the web exporter sets around its rendering, the
// product's folders and page set-up, and asks about unsaved documents before the program quits.
class AppGravix : public AppVorlanDesign, public ApplicationServices {
    QUILLO_CLASS(AppGravix)
public:
    AppGravix();
    ~AppGravix() override;

    // Documents.
    // The window to put new material in: the main window when it holds a document, else the last
    // document window of the window list, else the window of a new document.
    Window* topDocument();
    bool mainWindowEditing() const;
    // Makes a new untitled document and answers its window; the document subsystem sets it.
    void setNewDocumentMaker(std::function<Window*()> maker) { newDocumentMaker_ = std::move(maker); }
    Window* newDocument();
    void saveAll(Object* sender = nullptr);
    // Whether some document would ask to be saved before it closes.
    bool anyDirtyDocs() const;
    // The preferences tell every document, last window first.
    void updateUnits(int units);
    void updateUseCache(bool flag);

    // Tools and cursors.
    const Class* currentGraphic() const override;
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
    int bitDepth() const override;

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

protected:
    Ref<Object> toolCursor() const override;

private:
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
};
