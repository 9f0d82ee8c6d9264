// The header, bars, tables, table of contents and footer of exported pages.
#include "web/HTMLPageText.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/pictures/BackgroundImage.h"
#include "graphics/pictures/RotImage.h"
#include "graphics/text/TextGraphic.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Exception.h"
#include "web/ExportFolder.h"
#include "web/HtmlEncoding.h"
#include "web/PageHtmlRecord.h"
#include <QDate>
#include <QDir>
#include <QFileInfo>

namespace {

// Where the credit under the pages links to, unless the HTMLCreditAddress setting names another place.
QString creditAddress()
{
    const QString set = VDGetDefaultStringValue(QStringLiteral("HTMLCreditAddress"));
    // The address goes into an HREF attribute, so the setting's text is escaped here and the
    // callers insert it as it is.
    return set.isEmpty() ? QStringLiteral("https://quillo.org/") : set.toHtmlEscaped();
}

}

// The names of all page files are worked out together, whatever the mode, so that links and
// written files agree; a page's index is its place in the list. titleForCount hands out this
// object while fileNames_ is still empty, so making a title must not depend on the names.
HTMLPageText::HTMLPageText(DocumentGravix& document, const QString& folder, bool readable, bool noGraphics)
    : document_(document), folder_(folder), readable_(readable), noGraphics_(noGraphics)
{
    QStringList titles;
    for (int i = 0; i < document.numberPages(); ++i)
        titles.append(titleForCount(i));
    fileNames_ = HTMLRecord::pageFileNames(titles);
}

// Call it before any markup is made, since pageLink and writesPage read both values. currentPage
// counts from 0 and matters only in CurrentPage mode.
void HTMLPageText::setMode(Mode mode, int currentPage)
{
    mode_ = mode;
    currentPage_ = currentPage;
}

bool HTMLPageText::writesPage(int index) const
{
    if (index < 0 || index >= fileNames_.size())
        return false;
    return mode_ != Mode::CurrentPage || index == currentPage_;
}

QString HTMLPageText::pageAnchor(int index) const
{
    // "Intro.html" gives "Intro" and "a.b.html" gives "a.b". An index out of range gives an empty
    // name, as value() does not fail.
    return QFileInfo(fileNames_.value(index)).completeBaseName();
}

QString HTMLPageText::pageLink(int index, const QString& anchor) const
{
    // A page that is not exported has no link, and callers must allow for the empty result. For
    // "Intro.html" with the anchor "top" the link is "#top" in one file and "Intro.html#top"
    // otherwise; without an anchor it is "#Intro" or "Intro.html". The result is not escaped yet.
    if (!writesPage(index))
        return {};
    if (mode_ == Mode::OneFile)
        return QLatin1Char('#') + (anchor.isEmpty() ? pageAnchor(index) : anchor);
    return anchor.isEmpty() ? fileNames_[index] : QStringLiteral("%1#%2").arg(fileNames_[index], anchor);
}

QString HTMLPageText::docName() const { return document_.docName(); }

QString HTMLPageText::titleForPage(int index) const { return document_.titleForPage(index); }

QString HTMLPageText::titleForCount(int count) const
{
    return HTMLRecord::titleForCount(count, docName(), this);
}

Ref<Color> HTMLPageText::textColorFor(const GraphicViewGravix& view)
{
    // The first text graphic in list order decides, even if it has no colour of its own; then, or
    // without any text, the answer is black.
    for (const Ref<Graphic>& g : view.glist())
        if (dynamic_cast<const TextGraphic*>(g.get()))
            return g->textColor() ? g->textColor() : Color::black();
    return Color::black();
}

QString HTMLPageText::bodyStringForView(const PageHtmlRecord& record, GraphicViewGravix& view, int pageIndex)
{
    auto* background = view.backgroundImageVisible() ? dynamic_cast<BackgroundImage*>(view.backgroundImage()) : nullptr;
    // A body the user wrote is returned as it stands, and this happens before the background
    // picture is written, so no unused file is made.
    if (record.userSetBody())
        return record.bodyString();
    const Ref<Color> bg = record.bgColorFromView() ? view.bgColor() : record.bgColor();
    QString url;
    if (background) {
        const bool gifs = VDGetDefaultBoolValue(QStringLiteral("useGifs"));
        // Named after the page number, so pages do not overwrite each other's picture: index 2
        // gives "images/background_3.jpg", or ".gif" with useGifs on.
        url = QStringLiteral("images/background_%1.%2").arg(pageIndex + 1).arg(gifs ? QStringLiteral("gif") : QStringLiteral("jpg"));
        bool written = false;
        const QString path = QDir(folder_).filePath(url);
        try {
            Ref<RotImage> image = background->dissolvedImage(bg.get());
            // The tests run from left to right: without an image, an ExportFolder or permission,
            // outputImage is not called. An exception counts as not written, so one bad picture
            // does not end the export.
            written = image && files_ && files_->mayWrite(path) && TableData::outputImage(*image, path, gifs, record, files_);
        } catch (const Exception&) {
            written = false;
        }
        if (written)
            files_->wrote(path);
        if (!written) {
            // The address is cleared so that the page does not point to a missing picture. The
            // noted problem makes exportTo answer false.
            noteProblem(QStringLiteral("the background image of page %1 was not written").arg(pageIndex + 1));
            url.clear();
        }
    }
    return PageHtmlRecord::bodyStringForBG(bg.get(), record.textColor().get(), record.linkColor().get(),
                                           record.alinkColor().get(), record.vlinkColor().get(), url.toHtmlEscaped());
}

void HTMLPageText::outputHeader(const PageHtmlRecord& record, const QString& title, QString& out, GraphicViewGravix* view,
                                int pageIndex)
{
    const bool toc = title == TOCTitle;
    // Making a header can write a file, because bodyStringForView outputs the background picture.
    // The table of contents, known by its title, takes its body from the record alone.
    const QString body = toc || !view ? record.bodyString() : bodyStringForView(record, *view, pageIndex);
    out += QStringLiteral("<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">") + newline("\n\n");
    out += QStringLiteral("<HTML>") + newline("\n") + QStringLiteral("<HEAD>") + newline("\n");
    out += QStringLiteral("<META HTTP-EQUIV=\"Content-Type\" CONTENT=\"text/html; charset=%1\">")
               .arg(HtmlEncoding::charsetName(VDGetDefaultIntValue(QStringLiteral("HTMLEncoding"))))
           + newline("\n");
    out += QStringLiteral("<TITLE>%1</TITLE>").arg(title.toHtmlEscaped()) + newline("\n");
    out += QStringLiteral("<META NAME=\"Generator\" CONTENT=\"Quillo 5, drawing and page layout\">") + newline("\n");
    out += QStringLiteral("</HEAD>") + newline("\n");
    // An empty body falls back to black on white for the table of contents or without a view, and
    // otherwise to the view's own background and text colours.
    if (!body.isEmpty())
        out += body;
    else if (toc || !view)
        out += QStringLiteral("<BODY BGCOLOR=\"#ffffff\" TEXT=\"#000000\">");
    else
        out += QStringLiteral("<BODY BGCOLOR=\"%1\" TEXT=\"%2\">")
                   .arg(colorStringFor(view->bgColor().get()), colorStringFor(textColorFor(*view).get()));
    out += newline("\n\n");
    if (!record.header().isEmpty())
        out += newline("\n") + record.header() + newline("\n\n");
}

void HTMLPageText::outputFooter(const PageHtmlRecord& record, QString& out, bool addLogo) const
{
    // The record's own footer replaces the credit, so HTMLNoLogo matters only when there is none.
    if (!record.footer().isEmpty()) {
        out += newline("\n\n") + record.footer() + newline("\n\n");
    } else if (!VDGetDefaultBoolValue(QStringLiteral("HTMLNoLogo"))) {
        out += newline("\n\n");
        if (addLogo) {
            out += QStringLiteral("<BR><CENTER><A HREF=\"%1\" TARGET=\"_parent\"> <IMG SRC=\"images/%2\" WIDTH=184 HEIGHT=47 BORDER=0></A><BR></CENTER>")
                       .arg(creditAddress(), LogoName);
        } else {
            const QDate today = QDate::currentDate();
            out += QStringLiteral("<FONT size=1>Created by <A HREF=\"%1\" TARGET=\"_parent\">Quillo</A> on %2/%3/%4</FONT>")
                       .arg(creditAddress())
                       .arg(today.month())
                       .arg(today.day())
                       .arg(today.year());
        }
        out += newline("\n\n");
    }
    // Written in each case, as it closes the BODY and HTML tags that outputHeader opened.
    out += readable_ ? QStringLiteral("\n\n</BODY>\n</HTML>\n") : QStringLiteral("</BODY></HTML>\n");
}

void HTMLPageText::outputNavigationBar(int which, QString& out, int count, bool isTop, bool withTOC) const
{
    const bool rules = !VDGetDefaultBoolValue(QStringLiteral("HTMLNoHRs"));
    if (!isTop && rules)
        out += QStringLiteral("<HR>\n");
    out += QStringLiteral("<FONT size=4 FACE=\"HELVETICA, ARIAL, abode helvetica\">");
    if (withTOC)
        out += QStringLiteral("<A HREF=\"TOC.html\">TOC</A> | ");
    // which counts pages from 1 and pageLink from 0, so the previous page is which - 2 and the
    // next is which. On page 3 of 5 these are the indexes 1 and 3, pages 2 and 4. At either end,
    // or for a page not exported, the link is empty and the plain word is written.
    const QString previous = which > 1 ? pageLink(which - 2, QString()) : QString();
    const QString next = count > which ? pageLink(which, QString()) : QString();
    if (!previous.isEmpty())
        out += QStringLiteral("<A HREF=\"%1\">PREV</A> | ").arg(previous.toHtmlEscaped());
    else
        out += QStringLiteral("PREV | ");
    if (!next.isEmpty())
        out += QStringLiteral("<A HREF=\"%1\">NEXT</A>").arg(next.toHtmlEscaped());
    else
        out += QStringLiteral("NEXT");
    out += QStringLiteral("</FONT>\n<BR>\n");
    if (isTop && rules)
        out += QStringLiteral("<HR>\n");
}

void HTMLPageText::outputPageBar(const PageList& pages, QString& out, int current) const
{
    out += QStringLiteral("<CODE>");
    for (int i = 0; i < pages.size(); ++i) {
        // The current page's number has no link. The table of contents passes 0, which matches no
        // page, so there all numbers are links.
        if (i + 1 == current)
            out += QStringLiteral("[%1]").arg(i + 1);
        else
            out += QStringLiteral("[<A HREF=%1>%2</A>]").arg(pages[i]->HREF().toHtmlEscaped()).arg(i + 1);
    }
    out += QStringLiteral("</CODE><HR>") + newline("\n");
}

std::unique_ptr<TableInfo> HTMLPageText::buildTable(GraphicViewGravix& view, const PageHtmlRecord& record, int pageIndex,
                                                    bool withFiles, bool noGraphics)
{
    TableData::Context context;
    context.folder = withFiles ? folder_ : QString();
    context.document = this;
    context.view = &view;
    context.pageIndex = pageIndex;
    // The Ref shares ownership of the record, so callers must pass one that is itself held by a
    // Ref, not an object on the stack. The cast is there because Ref takes a pointer that is not
    // const.
    context.record = Ref<PageHtmlRecord>(const_cast<PageHtmlRecord*>(&record));
    context.noGraphics = noGraphics;
    context.files = withFiles ? files_ : nullptr;
    int dropped = 0;
    // Captures the context and counter by reference, so it must not be called after this function
    // returns. dropped is read right after the TableInfo is constructed, which relies on the cells
    // being made during construction.
    auto makeCell = [&](Graphic& g) {
        std::unique_ptr<TableData> cell = withFiles ? TableData::forGraphic(g, context) : TableData::geometryOnly(g, context);
        if (!cell)
            ++dropped;
        else if (!cell->leftOut().isEmpty())
            leftOut_.append(QStringLiteral("%1 on page %2").arg(cell->leftOut()).arg(pageIndex + 1));
        return cell;
    };
    std::unique_ptr<TableInfo> table = std::make_unique<TableInfo>(view, record, makeCell, false);
    // A graphic without a cell is a problem and makes the export fail. A picture left out in
    // favour of its graphics only goes into leftOut_ and is told as a notice.
    if (dropped > 0)
        noteProblem(QStringLiteral("%1 graphic(s) of page %2 could not be written and were left out").arg(dropped).arg(pageIndex + 1));
    return table;
}

void HTMLPageText::outputView(GraphicViewGravix& view, QString& out, const PageHtmlRecord& record, int pageIndex)
{
    // An empty page adds nothing, not even the centring table, whose opening and closing parts
    // below belong together.
    if (view.glist().isEmpty())
        return;
    const bool centre = PageHtmlRecord::centerTable();
    // Nothing is selected while the cells are made. The earlier selection is not restored here.
    view.deselectAll();
    std::unique_ptr<TableInfo> table = buildTable(view, record, pageIndex, true, noGraphics_);
    out += newline("\n\n");
    if (centre)
        out += QStringLiteral("<TABLE WIDTH=\"100%\" BORDER=0><TR ALIGN=\"CENTER\"><TD>") + newline("\n\n");
    table->outputToStream(out, readable_);
    out += newline("\n");
    if (centre)
        out += QStringLiteral("</TD></TR></TABLE>") + newline("\n\n");
}

QString HTMLPageText::tableOfContents(const PageList& pages, const PageHtmlRecord& master)
{
    QString out;
    out.reserve(4000);
    // Underscores become spaces for the heading only: "My_Book" is shown as "My Book".
    QString title = titleForCount(-1).replace(QLatin1Char('_'), QLatin1Char(' '));
    const DocumentGravix::PageList& views = document_.pageList();
    outputHeader(master, TOCTitle, out, views.isEmpty() ? nullptr : views.first().get(), 0);
    out += QStringLiteral("<CENTER><FONT size=\"5\" FACE=\"HELVETICA, ARIAL, abode helvetica\">%1: Table of Contents</FONT></CENTER><HR><P>")
               .arg(title.toHtmlEscaped())
           + newline("\n\n");
    if (master.textTOC() == PageHtmlRecord::TextTOC) {
        out += QStringLiteral("<UL>") + newline("\n");
        for (const Ref<HTMLRecord>& entry : pages)
            out += QStringLiteral("<LI><A HREF=\"%1\">%2</A>").arg(entry->HREF().toHtmlEscaped(), entry->comment().toHtmlEscaped())
                   + newline("\n");
        out += QStringLiteral("</UL><P>") + newline("\n");
    } else {
        out += QStringLiteral("<CENTER><TABLE BORDER=0>");
        TableData::Context context;
        context.folder = folder_;
        context.document = this;
        context.files = files_;
        context.record = Ref<PageHtmlRecord>(const_cast<PageHtmlRecord*>(&master));
        // Without pages this is -1 and the loop does not run.
        const int last = int(pages.size()) - 1;
        for (int i = 0; i <= last; ++i) {
            const Ref<HTMLRecord>& entry = pages[i];
            // The entry and the page share an index. An entry beyond the last page gets no
            // thumbnail and is written as a plain text link.
            GraphicViewGravix* page = i < views.size() ? views[i].get() : nullptr;
            std::unique_ptr<TableData> cell = page ? TableData::thumbnail(page, entry->HREF(), i + 1, context) : nullptr;
            // Rows hold three pages. With seven, rows begin at i = 0, 3 and 6 and end at 2, 5 and
            // 6. The seventh is alone in its row, so an empty cell is put before it to place it in
            // the middle column.
            if (i % 3 == 0) {
                out += QStringLiteral("<TR>") + newline("\n");
                if (i == last)
                    out += QStringLiteral("<TD></TD>");
            }
            const QString href = entry->HREF().toHtmlEscaped(), comment = entry->comment().toHtmlEscaped();
            if (cell)
                out += QStringLiteral("<TD ALIGN=CENTER VALIGN=TOP><A HREF=\"%1\">%2</A><BR>%3</TD>").arg(href, cell->htmlCode(), comment);
            else
                out += QStringLiteral("<TD ALIGN=CENTER VALIGN=TOP><A HREF=\"%1\">%2</A></TD>").arg(href, comment);
            out += newline("\n");
            if (i % 3 == 2 || i == last)
                out += newline("\n") + QStringLiteral("</TR><TR><TD> <TD> <TD> </TR>") + newline("\n");
        }
        out += readable_ ? QStringLiteral("</TABLE></CENTER>\n\n<BR><HR>\n") : QStringLiteral("</TABLE></CENTER><BR><HR>");
    }
    outputPageBar(pages, out, 0);
    outputFooter(master, out, true);
    return out;
}
