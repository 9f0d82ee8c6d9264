#pragma once
#include "platform/foundation/Object.h"
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class Archiver;
class Unarchiver;

// The page names and titles a record asks of the document it belongs to.
class HTMLRecordDocument {
public:
    virtual ~HTMLRecordDocument() = default;
    // The document's file name ("Report.quillo").
    virtual QString docName() const = 0;
    // The title the user gave the page with 0-based index, or empty.
    virtual QString titleForPage(int index) const = 0;
    // Where a link to the page with 0-based index (at the anchor, when not empty) goes; empty when there
    // is no such page to go to. By default the file named after the page's title.
    virtual QString pageLink(int index, const QString& anchor) const;
};

// The web link a graphic carries: where it links to (a URL, or a page of the same document, optionally at
// a named anchor), the text shown for it, the anchor the graphic itself defines, an alternative image,
// and, for text graphics, the ordered links inside the text.
class HTMLRecord : public Object {
    QUILLO_CLASS(HTMLRecord)
public:
    static constexpr int ClassVersion = 10;
    static inline const char* const SourceAnchorKey = "SourceAnchorKey";
    static inline const char* const DestinationAnchorKey = "DestinationAnchorKey";
    // Page file names stay below 64 characters with ".html".
    static constexpr int MaxFileNameStem = 58;

    HTMLRecord();
    HTMLRecord(const QString& href, const QString& comment, Ref<HTMLRecord> chapter = {},
               const QString& summary = {});
    HTMLRecord(const QString& href, const QString& comment, bool isLocal, int pageNumber,
               const QString& sourceAnchor, const QString& destAnchor);
    static Ref<HTMLRecord> forSourceAnchor(const QString& anchor);

    // The title of page count (0-based) of the document: its own title when set, else the name without
    // extension followed by "_" and count + 1; count -1 gives the bare name.
    static QString titleForCount(int count, const QString& name, const HTMLRecordDocument* document);
    // "" for an empty title, else addUnderscores(title) + ".html".
    static QString hrefForTitle(const QString& title);
    // A file name for each page title that no other page, the table of contents "TOC.html" or, but for
    // the first page, "index.html" has (letters compared without case, as some servers do): the title's
    // file name, or its stem with "-2", "-3"... where that is taken.
    static QStringList pageFileNames(const QStringList& titles);

    const QString& HREF() const { return href_; }
    void setHREF(const QString& href);
    QString HREFForDoc(const HTMLRecordDocument* document) const;
    void updateHREFForDoc(const HTMLRecordDocument* document);
    bool hasSourceAnchorOnly() const;

    QString sourceAnchor() const { return stringForKey(SourceAnchorKey); }
    QString destinationAnchor() const { return stringForKey(DestinationAnchorKey); }
    void setSourceAnchor(const QString& anchor) { addStringValue(anchor, SourceAnchorKey); }
    void setDestinationAnchor(const QString& anchor) { addStringValue(anchor, DestinationAnchorKey); }
    QString stringForKey(const QString& key) const;
    void addStringValue(const QString& value, const QString& key);
    void removeStringValueForKey(const QString& key);
    bool hasDict() const { return !dict_.isEmpty(); }
    int hasThingsInDict() const;

    // The chapter list: null until made on demand.
    const QList<Ref<HTMLRecord>>* chapterList() const { return hasChapterList_ ? &chapterList_ : nullptr; }
    void setChapterList(const QList<Ref<HTMLRecord>>* list);
    void addPageSummary(Ref<HTMLRecord> record);
    // Inserts before the first entry that starts later, so entries stay ordered by start.
    void addTextLink(Ref<HTMLRecord> link);
    // Where a text link starts in its text; plain records start at 0.
    virtual int start() const { return 0; }

    const QString& comment() const { return comment_; }
    const QString& summary() const { return summary_; }
    Ref<HTMLRecord> chapter() const { return chapter_; }
    const QString& altImageURL() const { return altImageURL_; }
    void setAltImageURL(const QString& url);
    int pageNumber() const { return pageNumber_; }
    void setPageNumber(int n) { pageNumber_ = n; }
    bool linksToThisDoc() const { return linksToThisDoc_; }
    void setLinksToThisDoc(bool flag) { linksToThisDoc_ = flag; }

    // A copy without the chapter list and without dictionary values other than the anchors.
    virtual Ref<HTMLRecord> copy() const;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    void copyLinkInto(HTMLRecord& record) const;

private:
    void takeChapterList(const Ref<Object>& list, Unarchiver& coder);
    void takeDict(const Ref<Object>& dictionary, Unarchiver& coder);

private:
    QString comment_;
    QString href_;
    QString summary_;
    Ref<HTMLRecord> chapter_;
    QList<Ref<HTMLRecord>> chapterList_;
    bool hasChapterList_ = false;
    bool linksToThisDoc_ = false;
    int pageNumber_ = 0;
    QString altImageURL_;
    QList<QPair<QString, QString>> dict_;
};

// A copy of the text in which every character that is not an ASCII letter or digit becomes "_", cut to
// its first 58 characters.
QString addUnderscores(const QString& text);
