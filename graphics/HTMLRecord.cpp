/*
 * Describes a link, or a page with its summary and its list of links, and works out the file names
 * that such links point to. A link into the same document stores a page number and an anchor, and
 * its address is computed from them on request; another link keeps the address it was given. Named
 * values sit in a small list of pairs that the archive methods write as a dictionary. Encoding and
 * decoding must agree on field order and types.
 */
#include "graphics/HTMLRecord.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/List.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <QSet>
#include <algorithm>

QUILLO_DEFINE_CLASS(HTMLRecord, Object)
QUILLO_ARCHIVABLE(HTMLRecord, HTMLRecord::ClassVersion)

namespace {

// Initialisers keep an empty string for a missing one; setHREF and setAltImageURL keep none.
QString orEmpty(const QString& s) { return s.isEmpty() ? QString(QLatin1String("")) : s; }
// Null and empty differ in the archive: a null text is written as missing.
QString orNull(const QString& s) { return s.isEmpty() ? QString() : s; }

bool isAsciiLetterOrDigit(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9');
}

}

QString addUnderscores(const QString& text)
{
    QString result;
    result.reserve(std::min<qsizetype>(text.size(), HTMLRecord::MaxFileNameStem));
    // Each UTF-16 unit outside the ASCII letters and digits becomes one underscore, so "A&B 1"
    // gives "A_B_1".
    for (QChar c : text) {
        if (result.size() == HTMLRecord::MaxFileNameStem)
            break;
        result.append(isAsciiLetterOrDigit(c) ? c : QLatin1Char('_'));
    }
    return result;
}

HTMLRecord::HTMLRecord() = default;

HTMLRecord::HTMLRecord(const QString& href, const QString& comment, Ref<HTMLRecord> chapter, const QString& summary)
    : comment_(orEmpty(comment)), href_(orEmpty(href)), summary_(orEmpty(summary)), chapter_(std::move(chapter))
{
}

// Page numbers start at 1 here, while the title and link helpers take an index from 0.
HTMLRecord::HTMLRecord(const QString& href, const QString& comment, bool isLocal, int pageNumber,
                       const QString& sourceAnchor, const QString& destAnchor)
    : comment_(orEmpty(comment)), href_(orEmpty(href)), summary_(orEmpty(QString())), linksToThisDoc_(isLocal),
      pageNumber_(pageNumber)
{
    if (!sourceAnchor.isEmpty())
        setSourceAnchor(sourceAnchor);
    if (!destAnchor.isEmpty())
        setDestinationAnchor(destAnchor);
}

Ref<HTMLRecord> HTMLRecord::forSourceAnchor(const QString& anchor)
{
    Ref<HTMLRecord> record = makeRef<HTMLRecord>();
    if (!anchor.isEmpty())
        record->setSourceAnchor(anchor);
    return record;
}

QString HTMLRecord::titleForCount(int count, const QString& name, const HTMLRecordDocument* document)
{
    if (document && count >= 0) {
        const QString title = document->titleForPage(count);
        if (!title.isEmpty())
            return title;
    }
    // A count of -1 asks for the bare name. Otherwise the name is numbered from 1: count 2 with
    // the name "Brochure" gives "Brochure_3".
    const QString base = withoutExtension(name);
    return count == -1 ? base : QStringLiteral("%1_%2").arg(base).arg(count + 1);
}

QString HTMLRecord::hrefForTitle(const QString& title)
{
    // An empty title gives no address at all, not a bare ".html".
    return title.isEmpty() ? QString(QLatin1String("")) : addUnderscores(title) + QLatin1String(".html");
}

// Gives each page its own file name, in the order of the titles.
QStringList HTMLRecord::pageFileNames(const QStringList& titles)
{
    // The contents page's name is taken from the start, so a page titled "toc" becomes
    // "toc-2.html".
    QSet<QString> taken{QStringLiteral("toc.html")};
    QStringList names;
    for (qsizetype i = 0; i < titles.size(); ++i) {
        QString stem = addUnderscores(titles[i]);
        if (stem.isEmpty())
            stem = QStringLiteral("page");
        QString name = stem + QLatin1String(".html");
        auto isTaken = [&](const QString& candidate) {
            // Names are compared in lower case, so that they do not collide on a file system that
            // ignores case: "Home" and "home" give "Home.html" and "home-2.html". Only the first
            // page may be called index.html.
            const QString key = candidate.toLower();
            return taken.contains(key) || (i > 0 && key == QLatin1String("index.html"));
        };
        for (int n = 2; isTaken(name); ++n) {
            const QString suffix = QStringLiteral("-%1").arg(n);
            // Each try starts from the original stem, so suffixes do not pile up, and the stem is
            // shortened to keep the suffix within the length limit.
            name = stem.left(MaxFileNameStem - suffix.size()) + suffix + QLatin1String(".html");
        }
        taken.insert(name.toLower());
        names.append(name);
    }
    return names;
}

void HTMLRecord::setHREF(const QString& href) { href_ = orNull(href); }

QString HTMLRecordDocument::pageLink(int index, const QString& anchor) const
{
    const QString file = HTMLRecord::hrefForTitle(HTMLRecord::titleForCount(index, docName(), this));
    // Both arguments are filled in by one call, so a percent sign in the anchor is not taken for a
    // place marker.
    return anchor.isEmpty() ? file : QStringLiteral("%1#%2").arg(file, anchor);
}

QString HTMLRecord::HREFForDoc(const HTMLRecordDocument* document) const
{
    // Only links into this document are computed; others ignore the document given.
    if (!linksToThisDoc_)
        return href_;
    const QString anchor = destinationAnchor();
    if (document)
        return document->pageLink(pageNumber_ - 1, anchor);
    // Without a document there is no name to build on, so page 3 becomes "_3.html".
    const QString file = hrefForTitle(titleForCount(pageNumber_ - 1, QString(), nullptr));
    return anchor.isEmpty() ? file : QStringLiteral("%1#%2").arg(file, anchor);
}

void HTMLRecord::updateHREFForDoc(const HTMLRecordDocument* document)
{
    // Stores the computed address, which then goes stale if the page's title or number changes,
    // until this is called again.
    if (linksToThisDoc_)
        href_ = HREFForDoc(document);
}

bool HTMLRecord::hasSourceAnchorOnly() const
{
    // Looks at the stored address, so a link into this document counts as a bare anchor until it
    // has one.
    return !sourceAnchor().isEmpty() && href_.isEmpty();
}

QString HTMLRecord::stringForKey(const QString& key) const
{
    for (const auto& entry : dict_)
        if (entry.first == key)
            return entry.second;
    return QLatin1String("");
}

// An empty value removes the key, and an existing key keeps its place in the list.
void HTMLRecord::addStringValue(const QString& value, const QString& key)
{
    if (value.isEmpty()) {
        removeStringValueForKey(key);
        return;
    }
    for (auto& entry : dict_) {
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    }
    dict_.append({key, value});
}

void HTMLRecord::removeStringValueForKey(const QString& key)
{
    dict_.removeIf([&](const auto& entry) { return entry.first == key; });
    if (dict_.isEmpty())
        dict_ = {};
}

int HTMLRecord::hasThingsInDict() const
{
    // Decides whether the archive gets the dictionary: values without a source or destination
    // anchor do not count.
    return !dict_.isEmpty() && (!sourceAnchor().isEmpty() || !destinationAnchor().isEmpty()) ? 1 : 0;
}

void HTMLRecord::setChapterList(const QList<Ref<HTMLRecord>>* list)
{
    // A null list means there is none, which the archive keeps apart from an empty list.
    hasChapterList_ = list != nullptr;
    chapterList_ = list ? *list : QList<Ref<HTMLRecord>>();
}

void HTMLRecord::addPageSummary(Ref<HTMLRecord> record)
{
    hasChapterList_ = true;
    chapterList_.append(std::move(record));
}

void HTMLRecord::addTextLink(Ref<HTMLRecord> link)
{
    hasChapterList_ = true;
    // Read before the link is moved into the list below. A null link counts as starting at 0.
    const int start = link ? link->start() : 0;
    // Keeps the list sorted by start, with equal starts in the order they were added: into 3 and
    // 8, a link at 5 goes between them, and another at 3 goes after the first.
    auto later = std::find_if(chapterList_.begin(), chapterList_.end(),
                              [&](const Ref<HTMLRecord>& entry) { return entry && entry->start() > start; });
    chapterList_.insert(later, std::move(link));
}

void HTMLRecord::setAltImageURL(const QString& url) { altImageURL_ = orNull(url); }

// Copies the target, the alternate image and the anchors. An anchor this record lacks leaves the
// other record's anchor alone, and other named values are not passed on.
void HTMLRecord::copyLinkInto(HTMLRecord& record) const
{
    record.pageNumber_ = pageNumber_;
    record.linksToThisDoc_ = linksToThisDoc_;
    record.altImageURL_ = altImageURL_;
    if (!sourceAnchor().isEmpty())
        record.setSourceAnchor(sourceAnchor());
    if (!destinationAnchor().isEmpty())
        record.setDestinationAnchor(destinationAnchor());
}

Ref<HTMLRecord> HTMLRecord::copy() const
{
    // The chapter record is copied in turn, not shared. The list of links is not copied, and null
    // texts become empty ones because the constructor fills them in.
    Ref<HTMLRecord> record = makeRef<HTMLRecord>(href_, comment_, chapter_ ? chapter_->copy() : nullptr, summary_);
    copyLinkInto(*record);
    return record;
}

// ---- Archive

void HTMLRecord::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    const int readDict = hasThingsInDict();
    Ref<MutableArray> list;
    if (hasChapterList_) {
        list = makeRef<MutableArray>();
        for (const auto& entry : chapterList_)
            list->addObject(entry);
    }
    // Three strings, the chapter and the list; initWithCoder reads them back in this order, so a
    // change here needs its counterpart there and a new class version.
    coder.encodeValues("***@@", cStringFromText(comment_, comment_.isNull()), cStringFromText(href_, href_.isNull()),
                       cStringFromText(summary_, summary_.isNull()), chapter_, list);
    Ref<String> altImage = altImageURL_.isNull() ? nullptr : makeRef<String>(altImageURL_);
    // readDict goes ahead of the dictionary so that the reader knows whether one follows.
    coder.encodeValues("Cii@", std::uint8_t(linksToThisDoc_), pageNumber_, readDict, altImage);
    if (readDict >= 1) {
        Ref<MutableDictionary> dictionary = makeRef<MutableDictionary>();
        for (const auto& entry : dict_)
            dictionary->setObject(makeRef<String>(entry.second), entry.first);
        coder.encodeObject(dictionary);
    }
}

void HTMLRecord::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    const int version = coder.versionForClassName(QStringLiteral("HTMLRecord"));
    QByteArray comment, href, summary;
    coder.decodeValues("***", &comment, &href, &summary);
    comment_ = textFromCString(comment);
    href_ = textFromCString(href);
    summary_ = textFromCString(summary);
    chapter_ = coder.decodeObjectOfClass<HTMLRecord>();
    // Archives before version 10 hold the links in a List, later ones in an Array; asking for the
    // right class matters because decoding moves on through the stream.
    takeChapterList(version < 10 ? Ref<Object>(coder.decodeObjectOfClass<List>()) : Ref<Object>(coder.decodeObjectOfClass<Array>()),
                    coder);

    std::uint8_t local = 0;
    int readDict = 0;
    coder.decodeValues("Cii", &local, &pageNumber_, &readDict);
    linksToThisDoc_ = local != 0;
    Ref<String> altImage = coder.decodeObjectOfClass<String>();
    altImageURL_ = altImage ? altImage->string() : QString();
    // Cleared first, because takeDict only appends.
    dict_ = {};
    if (readDict > 0)
        takeDict(coder.decodeObjectOfClass<Dictionary>(), coder);
}

void HTMLRecord::takeChapterList(const Ref<Object>& object, Unarchiver& coder)
{
    chapterList_ = {};
    // A missing object means that the record had no list, the same distinction that setChapterList
    // makes.
    hasChapterList_ = bool(object);
    if (!object)
        return;
    Ref<List> old = refCast<List>(object);
    Ref<Array> array = refCast<Array>(object);
    for (const Ref<Object>& entry : old ? old->objects() : array->objects()) {
        Ref<HTMLRecord> record = refCast<HTMLRecord>(entry);
        if (!record)
            coder.raiseDamaged(QStringLiteral("a link list holds something other than link records"));
        chapterList_.append(record);
    }
}

void HTMLRecord::takeDict(const Ref<Object>& object, Unarchiver& coder)
{
    Ref<Dictionary> dictionary = refCast<Dictionary>(object);
    // No dictionary leaves the values empty and is not treated as damage, unlike an entry that is
    // not a string.
    if (!dictionary)
        return;
    for (const auto& [key, value] : dictionary->entries()) {
        Ref<String> name = refCast<String>(key);
        Ref<String> text = refCast<String>(value);
        if (!name || !text)
            coder.raiseDamaged(QStringLiteral("a link's values hold something other than strings"));
        dict_.append({name->string(), text->string()});
    }
}
