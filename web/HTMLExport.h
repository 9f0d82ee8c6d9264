#pragma once
#include "app/documents/DocumentHtmlExport.h"
#include "platform/foundation/Object.h"
#include "web/HTMLPageText.h"
#include <QString>

class ExportFolder;
class PageHtmlRecord;
class TimeMonitor;

// Export as HTML: checks the pages for overlapping graphics, offers to save the document, asks for the
// folder, prepares it and its "images" folder, and writes all pages in one file, a file per page with a
// table of contents and an "index.html" link, or the current page only. What failed is told in one
// alert at the end, and then nothing is opened.
class HTMLExport : public Object, public DocumentHtmlExport {
    QUILLO_CLASS(HTMLExport)
public:
    static inline const QString TOCFileName = QStringLiteral("TOC.html");
    static inline const QString IndexFileName = QStringLiteral("index.html");
    static inline const QString MicrodotName = QStringLiteral("microdot.gif");
    // The platform's default 8-bit encoding: what a page falls back to.
    static constexpr int PlainEncoding = 2;

    void saveHTML(DocumentGravix& document) override;

    // The steps of the command, each usable alone.
    bool noCollisionDetected(DocumentGravix& document);
    bool noCollisionDetectedOnPage(DocumentGravix& document, int index, int* canceled);
    void saveBeforeHTMLOutput(DocumentGravix& document);
    // Writes the export of the type into the folder (the application's export flag is on meanwhile) and
    // opens the main file, or tells what failed; answers whether everything was written.
    bool exportTo(DocumentGravix& document, const QString& folder, int type, bool readable, bool noGraphics);
    // The folder that a name typed in the save panel stands for.
    static QString exportFolderFor(const QString& chosen);

private:
    // The folders and the spacer and logo; pages are the files the export is to write there (the
    // person is asked once about those already there).
    bool checkAndCreatePaths(const QString& folder, HTMLPageText& text, const QStringList& pages);
    void htmlOnAPage(DocumentGravix& document, HTMLPageText& text, const QString& folder);
    void htmlOnMultiPages(DocumentGravix& document, HTMLPageText& text, const QString& folder, bool currentPageOnly);
    static bool indexLinkToReplace(const QString& target, const QString& folder);
    void makeIndexLink(const QString& target, const QString& folder);
    // Writes the page through the export's folder (a link there is replaced).
    void write(HTMLPageText& text, const QString& path, const QString& page);
    // The page in the HTMLEncoding setting's encoding, the plain one when the system lacks its converter.
    static QByteArray encodedPage(const QString& path, const QString& text);
    void openHTML(const QString& path);
    Ref<PageHtmlRecord> masterRecord(DocumentGravix& document) const;
    Ref<PageHtmlRecord> recordForPage(DocumentGravix& document, int index) const;

    QString opened_;
    bool stopped_ = false;
    ExportFolder* files_ = nullptr;  // during exportTo
};
