// The Export as HTML command: checks, the save panel, the folders, the page files and the report.
#include "web/HTMLExport.h"
#include "app/AppGravix.h"
#include "app/TimeMonitor.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/Workspace.h"
#include "platform/appkit/presenters/Presenter.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/FolderHelpers.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Resources.h"
#include "platform/foundation/StringTable.h"
#include "web/ExportFolder.h"
#include "web/HTMLExportAccessory.h"
#include "web/HTMLPreferences.h"
#include "web/HtmlEncoding.h"
#include "web/PageHtmlManager.h"
#include "web/PageHtmlRecord.h"
#include <QDir>
#include <QFileInfo>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

// Runs the export from the overlap check to the opening of the result. saveHTML gathers the
// choices and hands them to exportTo, which sets up one HTMLPageText for the markup and one
// ExportFolder for the file writes, then picks the one-file or the file-per-page writer. Both
// writers call checkAndCreatePaths before their first page, so the folders, the shared pictures
// and the question about existing files come first. Failures are noted as problems in the
// HTMLPageText, and exportTo reads them at the end. opened_, stopped_ and files_ hold the state of
// one run, so the steps that write files work only inside exportTo.
QUILLO_DEFINE_CLASS(HTMLExport, Object)

namespace {

// The keys are the English texts themselves. A "%@" in the text is filled in by the caller with
// replace(), since arg() does not know it.
QString quilloText(const char* key) { return localized(QStringLiteral("Quillo"), QString::fromLatin1(key)); }

// The progress panel of one export; without a screen it has none and answers as if never stopped.
class Progress {
public:
    // With statusFirst the title reads "HTML Output" until the first call of page(). htmlOnAPage
    // passes false, as it names page 1 straight away.
    explicit Progress(bool statusFirst) : monitor_(TimeMonitor::create())
    {
        if (statusFirst)
            monitor_->setTitle(QStringLiteral("HTML Output"));
        monitor_->setWindowTitle(QStringLiteral("HTML Output"));
        monitor_->beginTiming();
    }
    // Timing ends on each way out of a writer: the normal end, the return after Stop and an
    // exception passing through.
    ~Progress() { monitor_->endTiming(); }
    void page(int number) { monitor_->setTitle(QStringLiteral("Rendering Page %1...").arg(number)); }
    void status(const QString& text) { monitor_->setTitle(text); }
    // False once the user has pressed Stop.
    bool at(float fraction) { return monitor_->percentageDone(fraction); }

private:
    Ref<TimeMonitor> monitor_;
};

QByteArray resourceBytes(const QString& name)
{
    // Without a path for the resource the result is a null array, which both callers test with
    // isNull(). Links are followed here, while sameAsResource refuses them for the copy in the
    // export folder.
    const QString source = Resources::pathFor(QStringLiteral("images/") + name);
    return source.isEmpty() ? QByteArray() : RegularFile::read(source, 1 << 20, RegularFile::FollowLinks);
}

// A file the export copies that is there already with the same bytes is not replaced.
bool sameAsResource(const QString& name, const QString& destination)
{
    const QByteArray bytes = resourceBytes(name);
    // A null QByteArray compares equal to an empty one, so without the isNull() test a missing
    // resource would count as the same as an empty file.
    return !bytes.isNull() && RegularFile::read(destination, 1 << 20, RegularFile::RefuseLinks) == bytes;
}

// Each return of false has filled in *problem first; on true it is left untouched, also when the
// file was already there and nothing was written.
bool copyResource(const QString& name, const QString& destination, ExportFolder& files, QString* problem)
{
    const QString source = Resources::pathFor(QStringLiteral("images/") + name);
    const QByteArray bytes = resourceBytes(name);
    if (bytes.isNull()) {
        *problem = QStringLiteral("No %1 found!").arg(QFileInfo(name).completeBaseName());
        return false;
    }
    if (sameAsResource(name, destination))
        return true;
    if (!files.write(destination, bytes)) {
        *problem = QStringLiteral("Can't copy %1 to %2.").arg(source, destination);
        return false;
    }
    return true;
}

}

void HTMLExport::saveHTML(DocumentGravix& document)
{
    if (!noCollisionDetected(document))
        return;
    saveBeforeHTMLOutput(document);
    HTMLExportAccessory& accessory = HTMLExportAccessory::newFor(document);
    SavePanelRequest request;
    request.title = quilloText("Export as HTML");
    request.accessory = accessory.accessoryView();
    const PanelAnswer answer = Presenter::current()->runSavePanel(request);
    // Done before the answer is looked at, so the shared accessory lets go of the document after
    // Cancel too. It outlives this export and would otherwise keep the pointer.
    accessory.clearDoc();
    if (!answer.ok || answer.path().isEmpty())
        return;
    // Reached only with a confirmed panel, so Cancel leaves the saved type as it was.
    const int type = accessory.htmlExportType();
    accessory.saveDefaults();
    exportTo(document, exportFolderFor(answer.path()), type,
             !VDGetDefaultBoolValue(QStringLiteral("HTMLCompactOutput")), accessory.inhibitGraphics());
}

QString HTMLExport::exportFolderFor(const QString& chosen)
{
    // "/site/start.html" gives "/site", the folder around the typed file, while "/site/pages" is
    // taken as the folder itself. The comparison minds case: "/site/start.HTML" stands for a
    // folder of that name.
    const QFileInfo info(chosen);
    return info.suffix() == QLatin1String("html") ? info.absolutePath() : chosen;
}

bool HTMLExport::noCollisionDetected(DocumentGravix& document)
{
    // The check runs before the panel is shown, so the type comes from the HTMLStyle setting that
    // the last confirmed panel saved.
    if (VDGetDefaultIntValue(QStringLiteral("HTMLStyle")) == HTMLExportAccessory::CurrentPage) {
        int canceled = 0;
        return noCollisionDetectedOnPage(document, document.currentPageIndex(), &canceled);
    }
    for (int i = 0; i < document.numberPages(); ++i) {
        int canceled = 0;
        if (!noCollisionDetectedOnPage(document, i, &canceled))
            return false;
        // Continue Anyway on one page speaks for the whole document, and the later pages are not
        // checked. The false result is tested first, because a page where both Help and Continue
        // Anyway were chosen for different pairs sets canceled and still answers false.
        if (canceled)
            return true;
    }
    return true;
}

bool HTMLExport::noCollisionDetectedOnPage(DocumentGravix& document, int index, int* canceled)
{
    // An index outside the document counts as free of overlaps. The test also protects the
    // pageList() access below and the one in recordForPage.
    if (index < 0 || index >= document.numberPages())
        return true;
    GraphicViewGravix* page = document.pageList()[index].get();
    if (page->glist().size() < 2)
        return true;
    // With no folder, and withFiles false in the next call, the table is made of geometry-only
    // cells, so the check gives the cells nowhere to write. Problems noted in this text vanish
    // with it and are not reported.
    HTMLPageText text(document, QString(), true, true);
    const std::unique_ptr<TableInfo> table = text.buildTable(*page, *recordForPage(document, index), index, false, true);
    // The cells were handed to the table as unique pointers, so these raw pointers are good only
    // while the table lives.
    const QList<TableData*>& cells = table->sortedTableItems();
    bool result = true;
    for (int j = 1; j < cells.size(); ++j)
        for (int k = 0; k < j; ++k) {
            // The earlier rectangle is shrunk by one on each side, so neighbours that touch or
            // overlap by a single point pass. If cell k spans x 0 to 100, it counts as 1 to 99: a
            // cell starting at 99 is no overlap, one starting at 98 is, provided they also meet
            // vertically.
            if (!NSIntersectsRect(cells[j]->drawRect(), NSInsetRect(cells[k]->drawRect(), 1, 1)))
                continue;
            const int answer = NSRunAlertPanel(
                QStringLiteral("Graphics Overlap!"),
                QStringLiteral("Some graphics on page %1 overlap. This will produce incorrect Web pages. 'Object->Group' "
                               "overlapping objects, or use 'HTML->Align To Table Cells'. You can also change the "
                               "'Coalesce Cells' in Document HTML.").arg(index + 1),
                QStringLiteral("Inspect Page"), QStringLiteral("Continue Anyway"), QStringLiteral("Help"));
            // Only this answer leaves the loops at once; the other two go on to the next
            // overlapping pair.
            if (answer == NSAlertDefaultReturn) {
                document.setShowTables(true);
                // goToPage is given numbers from 1, while index counts from 0. The view is asked
                // for after the change of page and may be null.
                document.goToPage(index + 1);
                if (GraphicViewVorlanDesign* current = document.view()) {
                    current->selectGraphic(cells[j]->graphic());
                    current->scrollSelectionToVisible();
                    current->cleanUpDirt();
                }
                return false;
            }
            if (answer == NSAlertAlternateReturn) {
                *canceled = 1;
            } else {
                // Help also holds the export back, even when the application object is of another
                // class and no help can be shown.
                result = false;
                if (auto* app = dynamic_cast<AppGravix*>(NSApp))
                    app->htmlDocuments().HTMLHelp();
            }
        }
    return result;
}

void HTMLExport::saveBeforeHTMLOutput(DocumentGravix& document)
{
    if (!document.isDirty() || !VDGetDefaultBoolValue(QStringLiteral("HTMLSaveBeforeOutput")))
        return;
    // The export goes on after each of the three answers. Never Ask does not save this time
    // either; it switches the setting off, so the test above returns early from then on.
    const int answer = NSRunAlertPanel(quilloText("Save Document"), quilloText("Save document before producing the web pages?"),
                                       quilloText("Save"), quilloText("Continue"), quilloText("Never Ask"));
    if (answer == NSAlertDefaultReturn)
        document.save(nullptr);
    else if (answer == NSAlertOtherReturn)
        VDWriteDefaultBoolValue(QStringLiteral("HTMLSaveBeforeOutput"), false);
}

bool HTMLExport::exportTo(DocumentGravix& document, const QString& folder, int type, bool readable, bool noGraphics)
{
    auto* app = dynamic_cast<AppGravix*>(NSApp);
    // Fetched before the flag is changed and called after the try block, so it also runs when a
    // page has thrown. Without an AppGravix it is an empty function, and the call below needs no
    // test.
    const std::function<void()> restoreFlags = app ? app->exportFlagsRestorer() : [] {};
    if (app)
        app->setIsExportingHTML(true);
    document.startHTMLProduction();
    // Cleared because the object can be used for several exports. An empty opened_ at the end
    // means there is nothing to open.
    opened_.clear();
    stopped_ = false;
    HTMLPageText text(document, folder, readable, noGraphics);
    ExportFolder files(folder, document.directory());
    // files lives on this stack frame and files_ only borrows it for the writers. It has to be
    // null again before the function returns.
    files_ = &files;
    text.setFiles(&files);
    try {
        if (type == HTMLExportAccessory::OneFile)
            htmlOnAPage(document, text, folder);
        else
            htmlOnMultiPages(document, text, folder, type == HTMLExportAccessory::CurrentPage);
    } catch (const std::exception& e) {
        // The platform's Exception carries its text in reason(); any other standard exception
        // gives what(), read as UTF-8. Either way the text becomes a problem, so it is told in the
        // same alert as the rest.
        const auto* raised = dynamic_cast<const Exception*>(&e);
        text.noteProblem(QStringLiteral("the export stopped: %1").arg(raised ? raised->reason() : QString::fromUtf8(e.what())));
    }
    // Called after success, Stop and failure alike, and before refused() is read.
    files.finish();
    restoreFlags();
    files_ = nullptr;
    // The person kept the files already there: the export ends without a word.
    if (files.refused())
        return false;
    // Any problem ends the export here: the notice about left-out pictures is not shown and no
    // page is opened.
    if (!text.problems().isEmpty()) {
        NSRunAlertPanel(quilloText("Export as HTML"),
                        quilloText("The web pages are not complete: %@.").replace(QLatin1String("%@"), text.problems().join(QStringLiteral("; "))),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")), QString(), QString());
        return false;
    }
    if (!text.leftOut().isEmpty())
        NSRunAlertPanel(quilloText("Export as HTML"),
                        quilloText("These pictures were left out, and their graphics written in their place: %@.")
                            .replace(QLatin1String("%@"), text.leftOut().join(QStringLiteral("; "))),
                        localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")), QString(), QString());
    if (!stopped_ && !opened_.isEmpty())
        openHTML(opened_);
    return true;
}

// The order matters: the check for a linked images folder, then the folders, then the one question
// about existing files, and only then the first copy. A false result tells the writer to return
// before it has made any page.
bool HTMLExport::checkAndCreatePaths(const QString& folder, HTMLPageText& text, const QStringList& pages)
{
    const QString images = QDir(folder).filePath(QStringLiteral("images"));
    if (!files_->imagesFolderIsOwn()) {
        text.noteProblem(QStringLiteral("%1 is a link or no folder, and nothing is written through it").arg(images));
        return false;
    }
    // The images folder lies inside the other, so the outer one is made first, and the || skips
    // the inner one when that fails.
    if (!directoryOK(folder, SharedFolderMode) || !directoryOK(images, SharedFolderMode)) {
        text.noteProblem(QStringLiteral("the folder %1 could not be made").arg(QFileInfo(images).exists() ? folder : images));
        return false;
    }
    // The files known before any is written: asked about together.
    QStringList planned;
    for (const QString& page : pages)
        planned.append(QDir(folder).filePath(page));
    // A picture that is there with the same bytes is not asked about, because copyResource will
    // leave it alone. Both go by sameAsResource and have to stay in step, or a file could be
    // replaced without a question.
    for (const QString& name : {MicrodotName, HTMLPageText::LogoName})
        if (!sameAsResource(name, QDir(images).filePath(name)))
            planned.append(QDir(images).filePath(name));
    // No problem is noted for a refusal; exportTo learns of it from files.refused() and ends
    // silently.
    if (!files_->mayWriteAll(planned))
        return false;
    QString problem;
    // A spacer that cannot be copied is only logged and the export goes on, while the logo below
    // is noted as a problem and stops it.
    if (!copyResource(MicrodotName, QDir(images).filePath(MicrodotName), *files_, &problem))
        qWarning("%s", qPrintable(problem));
    if (!copyResource(HTMLPageText::LogoName, QDir(images).filePath(HTMLPageText::LogoName), *files_, &problem)) {
        qWarning("%s", qPrintable(problem));
        text.noteProblem(problem);
        return false;
    }
    return true;
}

Ref<PageHtmlRecord> HTMLExport::masterRecord(DocumentGravix& document) const
{
    // The cast gives null when the document has no manager or one of another class, and the
    // preferences' default record steps in. Callers dereference the result untested, so the
    // default must not be null.
    auto* manager = dynamic_cast<PageHtmlManager*>(document.pageHtmlManager());
    Ref<PageHtmlRecord> master = manager ? manager->master() : Ref<PageHtmlRecord>();
    return master ? master : HTMLPreferences::defaultPageRecord();
}

Ref<PageHtmlRecord> HTMLExport::recordForPage(DocumentGravix& document, int index) const
{
    // The fallback runs from the page's own record to the master, and from there to the defaults.
    // The index is not checked here: callers pass one within the page list.
    auto* manager = dynamic_cast<PageHtmlManager*>(document.pageHtmlManager());
    Ref<PageHtmlRecord> record = manager ? manager->recordForView(document.pageList()[index].get()) : Ref<PageHtmlRecord>();
    return record ? record : masterRecord(document);
}

void HTMLExport::write(HTMLPageText& text, const QString& path, const QString& page)
{
    // A refused file is no problem to report; exportTo handles refusals for the whole export.
    if (!files_->mayWrite(path))
        return;
    const QByteArray bytes = encodedPage(path, page);
    // A page holds at least its header markup, so empty bytes can only mean that the encoding
    // failed.
    if (bytes.isEmpty() || !files_->write(path, bytes))
        text.noteProblem(QStringLiteral("%1 could not be written").arg(path));
}

QByteArray HTMLExport::encodedPage(const QString& path, const QString& text)
{
    const int number = VDGetDefaultIntValue(QStringLiteral("HTMLEncoding"));
    QByteArray bytes = HtmlEncoding::encode(text, number);
    // Only settings from 3 to 15 get a second try with PlainEncoding. When encoding fails with 2
    // or 20, for instance, the empty result goes back and write() notes the problem.
    if (bytes.isEmpty() && number >= 3 && number <= 15) {
        qWarning("Couldn't write %s with encoding number:%d (see NSString.h for mapping). Trying to write it another way...",
                 qPrintable(path), number);
        bytes = HtmlEncoding::encode(text, PlainEncoding);
    }
    return bytes;
}

void HTMLExport::htmlOnAPage(DocumentGravix& document, HTMLPageText& text, const QString& folder)
{
    const int n = document.numberPages();
    // A single page gives its own title (index 0). For several pages -1 is passed, as the table of
    // contents does for its heading.
    const QString title = text.titleForCount(n == 1 ? 0 : -1);
    const QString file = QDir(folder).filePath(HTMLRecord::hrefForTitle(title));
    if (!checkAndCreatePaths(folder, text, {QFileInfo(file).fileName()}))
        return;
    QString out;
    out.reserve(4000);
    const Ref<PageHtmlRecord> master = masterRecord(document);
    const float step = n == 1 ? 0.5f : 1.0f / n;
    Progress progress(false);
    progress.page(1);
    progress.at(step);
    const DocumentGravix::PageList& pages = document.pageList();
    // Has to come before any page is written out, because pageLink reads the mode: in one file,
    // links between pages become "#name".
    text.setMode(HTMLPageText::Mode::OneFile);
    // One file has one body, so the colours and background come from the first page. A document
    // without pages passes null and gets a header without a view.
    text.outputHeader(*master, title, out, pages.isEmpty() ? nullptr : pages.first().get(), 0);
    for (int i = 0; i < n; ++i) {
        progress.page(i + 1);
        document.setCurrentHTMLPageNumber(i + 1);
        // Links to the page go to where it begins in the file.
        out += QStringLiteral("<A NAME=\"%1\"></A>").arg(text.pageAnchor(i).toHtmlEscaped());
        // All pages use the master record here; the pages' own records count only when each page
        // has its own file.
        text.outputView(*pages[i], out, *master, i);
        out += QStringLiteral("<BR><HR><BR>");
        if (!progress.at(step * (i + 1) - 0.1f)) {
            // Nothing has been passed to write() yet, so after Stop there is no page file, and
            // opened_ stays empty.
            stopped_ = true;
            return;
        }
    }
    progress.status(QStringLiteral("Opening HTML..."));
    text.outputFooter(*master, out, true);
    write(text, file, out);
    // Set even if the write failed; the problem noted by write() then keeps exportTo from opening
    // it.
    opened_ = file;
}

void HTMLExport::htmlOnMultiPages(DocumentGravix& document, HTMLPageText& text, const QString& folder, bool currentPageOnly)
{
    const int n = document.numberPages();
    // A single page is written as one file, without a table of contents or an "index.html" link,
    // even though the panel selects a file per page for it.
    if (n == 1)
        return htmlOnAPage(document, text, folder);
    const int k = document.currentPageIndex();
    const Ref<PageHtmlRecord> master = masterRecord(document);
    // Only a table of contents the export writes is linked.
    const bool withTOC = !master->noTOC() && !currentPageOnly;
    // For the current page only, pageLink answers with an empty link for each page but k, so the
    // navigation bars show PREV and NEXT as plain words.
    text.setMode(currentPageOnly ? HTMLPageText::Mode::CurrentPage : HTMLPageText::Mode::EveryPage, k);
    const QStringList& names = text.pageFileNames();
    QStringList planned = currentPageOnly ? QStringList{names[k]} : names;
    if (withTOC)
        planned.append(TOCFileName);
    const QString indexTarget = names[currentPageOnly ? k : 0];
    // A link that leads elsewhere joins the files asked about together, so makeIndexLink can
    // replace it later with permission.
    if (indexLinkToReplace(indexTarget, folder))
        planned.append(IndexFileName);
    if (!checkAndCreatePaths(folder, text, planned))
        return;
    // Comes after the folders are made and the question answered. A symbolic link may name a file
    // that does not exist yet, so it can be made before the pages.
    makeIndexLink(indexTarget, folder);
    HTMLPageText::PageList list;
    const float step = 1.0f / n;
    Progress progress(true);
    if (!currentPageOnly)
        progress.page(1);
    progress.at(step / 3);
    QStringList files;
    // Runs over all pages even when only one is written, so that files[k] and the page numbers in
    // the bars stay right.
    for (int i = 0; i < n; ++i) {
        const Ref<PageHtmlRecord> record = recordForPage(document, i);
        const QString title = text.titleForCount(i);
        const QString file = QDir(folder).filePath(names[i]);
        files.append(file);
        // Appended before the bars are written: list.size() is then i + 1, the page's number
        // counted from 1. The record holds the plain title, so the prefix added below shows in the
        // page's own title but not in the table of contents.
        list.append(makeRef<HTMLRecord>(names[i], title));
        if (!currentPageOnly || i == k) {
            progress.page(i + 1);
            document.setCurrentHTMLPageNumber(i + 1);
            GraphicViewGravix& page = *document.pageList()[i];
            QString out;
            out.reserve(4000);
            const QString prefix = record->pageTitlePrefix();
            text.outputHeader(*record, prefix.isEmpty() ? title : prefix + QLatin1Char(' ') + title, out, &page, i);
            if (record->useNavigationBar())
                text.outputNavigationBar(int(list.size()), out, n, true, withTOC);
            text.outputView(page, out, *record, i);
            if (record->useNavigationBarBelow())
                text.outputNavigationBar(int(list.size()), out, n, false, withTOC);
            text.outputFooter(*record, out, false);
            write(text, file, out);
        }
        // Unlike in htmlOnAPage, the pages up to this one have already gone to write(). After Stop
        // the table of contents is not made and opened_ stays empty.
        if (!progress.at(step * (i + 1) - 0.1f)) {
            stopped_ = true;
            return;
        }
    }
    if (currentPageOnly) {
        opened_ = files[k];
    } else if (!withTOC) {
        opened_ = files.first();
    } else {
        progress.status(QStringLiteral("Creating TOC..."));
        const QString toc = QDir(folder).filePath(TOCFileName);
        // Written last, when the list holds every page.
        write(text, toc, text.tableOfContents(list, *master));
        opened_ = toc;
    }
}

// A link "index.html" there that leads elsewhere: one an earlier export made. A file of that name is the
// person's own and is kept.
bool HTMLExport::indexLinkToReplace(const QString& target, const QString& folder)
{
    const QFileInfo index(QDir(folder).filePath(IndexFileName));
    // symLinkTarget() gives an absolute path, so the target is joined to the folder before
    // comparing. In "/site" with target "One.html", a link to "/site/Two.html" is to be replaced
    // and one to "/site/One.html" is not. A missing or ordinary file fails isSymLink().
    return target != IndexFileName && index.isSymLink() && index.symLinkTarget() != QDir(folder).filePath(target);
}

// The first written page's file is also reached as "index.html" (a relative link): made when there is
// none, and in place of one that leads elsewhere once the person allowed replacing it.
void HTMLExport::makeIndexLink(const QString& target, const QString& folder)
{
    // The page itself already has this name, and a link would point to itself.
    if (target == IndexFileName)
        return;
    const QString path = QDir(folder).filePath(IndexFileName);
    const QByteArray link = QFile::encodeName(path);
    // symlink() fails when the name is taken, so the old link has to go first. If the person
    // refused, it stays and the lstat below finds it.
    if (indexLinkToReplace(target, folder) && files_->mayWrite(path))
        (void)::unlink(link.constData());
    struct stat existing {};
    // lstat looks at the link itself, so one whose target is missing still counts as present. The
    // new link holds just the file name and keeps working when the folder is moved.
    if (::lstat(link.constData(), &existing) != 0 && ::symlink(QFile::encodeName(target).constData(), link.constData()) == 0)
        files_->wrote(path);
}

void HTMLExport::openHTML(const QString& path)
{
    // With this setting on, the page is opened only if Open is pressed in the alert; with it off,
    // it opens without a question.
    if (VDGetDefaultBoolValue(QStringLiteral("tavo"))) {
        const QString message = quilloText("Look for your pages in %@.").replace(QLatin1String("%@"), QFileInfo(path).absolutePath());
        const int answer = NSRunAlertPanel(quilloText("HTML Created"), message, localized(QStringLiteral("vorlanLib"), QStringLiteral("OK")),
                                           localized(QStringLiteral("vorlanLib"), QStringLiteral("Open")), QString());
        if (answer == NSAlertAlternateReturn)
            Workspace::openFile(path);
        return;
    }
    Workspace::openFile(path);
}
