#pragma once
#include "app/ApplicationDocument.h"
#include "canvas/GraphicViewVorlanDesign.h"
#include "canvas/undo/ChangeManager.h"
#include "platform/appkit/Geometry.h"
#include "platform/appkit/PrintInfo.h"
#include <QByteArray>
#include <QString>

class Unarchiver;

// The framework's document: its current page, its print settings and its file, and the undo list of
// every edit made in it (it is itself the change manager). Product documents derive from it and supply
// their own archive.
class DocumentVorlanDesign : public ChangeManager, public ApplicationDocument {
    QUILLO_CLASS(DocumentVorlanDesign)
public:
    DocumentVorlanDesign();
    ~DocumentVorlanDesign() override;

    // The file extension of documents.
    virtual QString fileSuffix() const { return QStringLiteral("quillo"); }

    // ---- Names and files
    // The folder joined with the name; empty while the document has no name.
    QString filename() const;
    const QString& name() const { return name_; }
    const QString& docName() const { return name_; }
    QString directory() const override { return directory_; }
    // The last component becomes the name, the rest the folder. NO for a null path.
    bool setName(const QString& path);
    bool haveSavedDocument() const { return haveSavedDocument_; }
    void setHaveSavedDocument(bool flag) { haveSavedDocument_ = flag; }

    // ---- What the application asks
    bool isEdited() const override { return isDirty(); }
    bool hasFile() const override { return haveSavedDocument_; }
    bool anyPageHasGraphics() const override;
    float viewZoom() const override { return view_ ? view_->zoom() : 0; }

    // ---- Contents
    GraphicViewVorlanDesign* view() const { return view_.get(); }
    Ref<PrintInfo> printInfo() const { return printInfo_; }
    void setPrintInfo(Ref<PrintInfo> printInfo) { printInfo_ = std::move(printInfo); }
    // The window's content rectangle in screen coordinates: the one read with the document until the
    // document has a window.
    virtual NSRect contentRect() const { return contentRect_; }
    void setContentRect(const NSRect& rect) { contentRect_ = rect; }

    // ---- The archive
    // Reads the archive bytes; NO when they do not decode. The saved content rectangle goes to frame
    // (which may be null). The framework's own form: "i" version, the print info, the content
    // rectangle, one page view.
    virtual bool loadDocument(const QByteArray& data, NSRect* frame);
    // Subclasses save themselves; the framework cannot.
    virtual bool saveDocument();

protected:
    virtual bool readArchive(Unarchiver& coder, NSRect* frame);
    // The print info of an archive, or a copy of the shared one when it does not decode.
    Ref<PrintInfo> readPrintInfo(Unarchiver& coder) const;

    Ref<GraphicViewVorlanDesign> view_;
    Ref<PrintInfo> printInfo_;
    QString name_;
    QString directory_;
    bool haveSavedDocument_ = false;
    NSRect contentRect_;
};
