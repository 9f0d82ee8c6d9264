/*
 * Decides which web settings hold for each page of a document. A page view may carry its own
 * record, and masterRecord_ serves pages that have none or defer to it, so reads by index fall
 * back on the master while writes to a page that does not exist are ignored. readVars takes
 * archived records into pRecordList_ and reestablishPageRecords deals them out to the views by
 * position. relativePath is separate and uses only the strings it is given.
 */
#include "web/PageHtmlManager.h"
#include "canvas/page/GraphicViewVorlanDesign.h"
#include "graphics/GraphicCapabilities.h"
#include "web/HTMLPreferences.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/Unarchiver.h"
#include <QtDebug>
#include <algorithm>

QUILLO_DEFINE_CLASS(PageHtmlManager, Object)
QUILLO_CAPABILITIES(PageHtmlManager, Capability::HoldsDocumentHtml)

// A new document's settings are the HTML preferences' default record: the BODY text and the use of the
// document's settings saved there included.
PageHtmlManager::PageHtmlManager() : masterRecord_(HTMLPreferences::defaultPageRecord()) {}

void PageHtmlManager::setMasterRecord(Ref<Object> record)
{
    // Null or an object of another type is ignored, so the master stays as it was.
    if (auto* page = dynamic_cast<PageHtmlRecord*>(record.get()))
        masterRecord_ = Ref<PageHtmlRecord>(page);
}

QList<GraphicViewVorlanDesign*> PageHtmlManager::pages() const
{
    return doc_ ? doc_->htmlPages() : QList<GraphicViewVorlanDesign*>();
}

Ref<PageHtmlRecord> PageHtmlManager::recordForView(const GraphicViewVorlanDesign* view) const
{
    Ref<PageHtmlRecord> own = view ? refCast<PageHtmlRecord>(view->pageHtmlRecord()) : Ref<PageHtmlRecord>();
    // A page set to use the master keeps its own record, which is only passed over here.
    return own && !own->useMaster() ? own : masterRecord_;
}

Ref<PageHtmlRecord> PageHtmlManager::recordForPage(int index) const
{
    const QList<GraphicViewVorlanDesign*> list = pages();
    return recordForView(index >= 0 && index < list.size() ? list[index] : nullptr);
}

void PageHtmlManager::setRecordForPage(Ref<PageHtmlRecord> record, int index)
{
    const QList<GraphicViewVorlanDesign*> list = pages();
    if (index >= 0 && index < list.size())
        list[index]->setPageHtmlRecord(record);
}

void PageHtmlManager::readVars(Unarchiver& coder)
{
    Ref<Object> list;
    Ref<PageHtmlRecord> master;
    coder.decodeValues("@@", &list, &master);
    pRecordList_ = typedElementsOfList<PRecord>(list, "page settings list");
    // An archive without a master leaves the present one in force.
    if (master)
        masterRecord_ = master;
    reestablishPageRecords();
}

void PageHtmlManager::reestablishPageRecords()
{
    const QList<GraphicViewVorlanDesign*> list = pages();
    if (list.size() != pRecordList_.size())
        qWarning("Wrong count unarchiving pageRecords: %d versus %d\n", int(list.size()), int(pRecordList_.size()));
    // With 5 pages and 3 records the first three pages get theirs and the other two keep what they
    // have.
    const qsizetype both = std::min(list.size(), pRecordList_.size());
    for (qsizetype i = 0; i < both; ++i)
        list[i]->setPageHtmlRecord(pRecordList_[i]->pRecord());
}

// ---- Relative paths

namespace {

// The last component as the platform answers it: trailing slashes do not count, the root is "/".
QString lastPathComponent(const QString& path)
{
    QString p = path;
    // The size test keeps the root: "/home/u/" becomes "/home/u" but "/" stays.
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    if (p == QLatin1String("/"))
        return p;
    return p.mid(p.lastIndexOf(QLatin1Char('/')) + 1);
}

QString deletingLastPathComponent(const QString& path)
{
    QString p = path;
    while (p.size() > 1 && p.endsWith(QLatin1Char('/')))
        p.chop(1);
    const qsizetype slash = p.lastIndexOf(QLatin1Char('/'));
    // "site" has no folder above it and gives an empty string; below, "/site" gives "/" and
    // "/home/u" gives "/home".
    if (slash < 0)
        return QString(QLatin1String(""));
    return slash == 0 ? QStringLiteral("/") : p.left(slash);
}

QString withoutLeadingSlashes(QString text)
{
    while (text.startsWith(QLatin1Char('/')))
        text.remove(0, 1);
    return text;
}

}

QString PageHtmlManager::relativePath(const QString& path, const QString& exportFolder)
{
    const QString bad = QStringLiteral("bad_url");
    if (path.isEmpty() || exportFolder.isNull())
        return bad;
    qsizetype common = 0;
    while (common < path.size() && common < exportFolder.size() && path[common] == exportFolder[common])
        ++common;
    // The common part counts in whole folder names: "/home/u/site" and "/home/u/site2/a.html" share
    // "/home/u/", not the folder "site".
    auto endsAComponent = [common](const QString& s) { return common == s.size() || s[common] == QLatin1Char('/'); };
    // For "/home/u/site2/a.html" and "/home/u/site" the first 12 characters agree, but the path
    // goes on with "2", so common falls back to 8, just after "/home/u/".
    if (common > 0 && path[common - 1] != QLatin1Char('/') && !(endsAComponent(path) && endsAComponent(exportFolder)))
        common = path.lastIndexOf(QLatin1Char('/'), common - 1) + 1;
    if (common == 0)
        return bad;
    const QString prefix = path.left(common);
    const QString rest = withoutLeadingSlashes(path.mid(common));
    const QString target = lastPathComponent(prefix);
    if (target.isEmpty())
        return rest;
    int depth = 0;
    // Climbs from the export folder to the one named target. Continuing the example, "site" is not
    // "u" but its parent is, so depth is 1 and the result is "../site2/a.html".
    for (QString folder = exportFolder; lastPathComponent(folder) != target; ++depth) {
        // A prefix that ends inside a folder's name names no folder on the way up.
        if (folder.isEmpty() || folder == QLatin1String("/"))
            return bad;
        folder = deletingLastPathComponent(folder);
    }
    return depth == 0 ? rest : QStringLiteral("../").repeated(depth) + rest;
}
