#pragma once
#include "graphics/HTMLRecord.h"
#include "web/TableInfo.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class Color;
class DocumentGravix;
class ExportFolder;
class GraphicViewGravix;
class PageHtmlRecord;

// The text of the exported pages of one document: each page's header (DOCTYPE, HEAD with its
// encoding, TITLE and generator, the BODY tag, the user's header), navigation bars, page bar, the
// page's table and the footer (the user's footer, or a credit line or logo). Values from the document
// are escaped; the header, footer and a BODY tag the user typed are written as typed. What could not be
// made (cells left out, background images not written) is noted for the export's report.
class HTMLPageText : public HTMLRecordDocument {
public:
    using PageList = QList<Ref<HTMLRecord>>;
    static inline const QString TOCTitle = QStringLiteral("Table of Contents");
    static inline const QString LogoName = QStringLiteral("Created_With_Quillo.jpg");

    // What an export writes: every page in one file, a file per page, or only the current page's file.
    enum class Mode { OneFile, EveryPage, CurrentPage };

    HTMLPageText(DocumentGravix& document, const QString& folder, bool readable, bool noGraphics);

    QString docName() const override;
    QString titleForPage(int index) const override;
    // Links to pages reach only what the export writes: in one file, the page's anchor there; from a
    // file per page, the page's file; from the current page alone, its own file and nothing else.
    QString pageLink(int index, const QString& anchor) const override;
    void setMode(Mode mode, int currentPage = 0);
    bool writesPage(int index) const;
    // The file of each page, a name of its own (HTMLRecord::pageFileNames).
    const QStringList& pageFileNames() const { return fileNames_; }
    // The anchor that marks where the page begins in the one file.
    QString pageAnchor(int index) const;
    // The title of page count (0-based), or of the document for -1.
    QString titleForCount(int count) const;

    void outputHeader(const PageHtmlRecord& record, const QString& title, QString& out, GraphicViewGravix* view,
                      int pageIndex);
    void outputFooter(const PageHtmlRecord& record, QString& out, bool addLogo) const;
    // which: the 1-based number of the page; count: the number of pages. PREV and NEXT link only to
    // pages the export writes.
    void outputNavigationBar(int which, QString& out, int count, bool isTop, bool withTOC) const;
    void outputPageBar(const PageList& pages, QString& out, int current) const;
    // The page's table with its files written; nothing for a page without graphics.
    void outputView(GraphicViewGravix& view, QString& out, const PageHtmlRecord& record, int pageIndex);
    // The page's table: with files, cells carry their HTML and write their images; without, geometry only.
    std::unique_ptr<TableInfo> buildTable(GraphicViewGravix& view, const PageHtmlRecord& record, int pageIndex,
                                          bool withFiles, bool noGraphics);
    // The BODY tag of the page; may write its background image.
    QString bodyStringForView(const PageHtmlRecord& record, GraphicViewGravix& view, int pageIndex);
    // The table of contents of the page list: a text list or thumbnails three a row.
    QString tableOfContents(const PageList& pages, const PageHtmlRecord& master);

    // What the export may write; without it nothing is copied or replaced.
    void setFiles(ExportFolder* files) { files_ = files; }
    const QStringList& problems() const { return problems_; }
    void noteProblem(const QString& problem) { problems_.append(problem); }
    // Pictures left out, the pages complete without them.
    const QStringList& leftOut() const { return leftOut_; }

private:
    QString newline(const char* text) const { return readable_ ? QString::fromLatin1(text) : QString(); }
    static Ref<Color> textColorFor(const GraphicViewGravix& view);

    DocumentGravix& document_;
    QStringList fileNames_;
    Mode mode_ = Mode::EveryPage;
    int currentPage_ = 0;
    QString folder_;
    bool readable_;
    bool noGraphics_;
    QStringList problems_;
    QStringList leftOut_;
    ExportFolder* files_ = nullptr;
};
