// Writes the program's HTML documents into a resources folder: the template that New HTML Document
// copies, the sample of HTML Sample and the help of HTML Help.
//   html-documents <resources folder>
#include "app/AppGravix.h"
#include "app/DefaultsQL.h"
#include "app/QuilloApplication.h"
#include "app/documents/DocumentGravix.h"
#include "canvas/page/GraphicViewGravix.h"
#include "graphics/shapes/Circle.h"
#include "graphics/shapes/Rectangle.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/text/RTFWriter.h"
#include "platform/foundation/UserDefaults.h"
#include "program/ProgramInstall.h"
#include <QDir>
#include <cstdio>

namespace {

// US Letter in points. The helpers below take distances from the page's top and use PageHeight to
// turn them into coordinates that count from the bottom.
constexpr float PageWidth = 612;
constexpr float PageHeight = 792;

// Gathers the attributes for one run of text; black and left-aligned unless the caller says
// otherwise.
TextAttributes face(const char* name, float size, Ref<Color> colour = Color::black(),
                    int alignment = TextAttributes::Left)
{
    TextAttributes a;
    a.fontName = QString::fromLatin1(name);
    a.fontSize = size;
    a.color = std::move(colour);
    a.alignment = alignment;
    return a;
}

// A text block whose top edge is at top (in points from the page's top), as wide as given.
Ref<Graphic> text(const AttributedString& string, float left, float top, float width, float height)
{
    Ref<TextGraphic> graphic = Graphic::make<TextGraphic>();
    graphic->setRichTextData(RTFWriter::write(string));
    // The bounds want the bottom edge: a heading with top 20 and height 34 gets y = 792 - 20 - 34
    // = 738, and its upper edge is at 772.
    graphic->setBounds(NSMakeRect(left, PageHeight - top - height, width, height));
    return graphic;
}

// Places and colours a graphic the caller has just made, then hands the same graphic back, so that
// it can stand directly in a page's list. The position is given from the page's top, as for
// text().
Ref<Graphic> shape(Ref<Graphic> graphic, float left, float top, float width, float height, Ref<Color> colour)
{
    graphic->setBounds(NSMakeRect(left, PageHeight - top - height, width, height));
    graphic->setFill(2);
    graphic->changeColor(colour);
    return graphic;
}

AttributedString heading(const char* words)
{
    return AttributedString(QString::fromUtf8(words), face("Helvetica-Bold", 24));
}

// Joins the lines into one string with a blank line between them. An empty list gives an empty
// string.
AttributedString paragraphs(std::initializer_list<const char*> lines)
{
    AttributedString string;
    bool first = true;
    for (const char* line : lines) {
        // The separator goes in front of each line but the first, so none trails at the end. The
        // temporary std::string lives until the whole statement is done, which keeps its c_str()
        // valid while fromUtf8() copies from it.
        string.append(QString::fromUtf8(first ? line : (std::string("\n\n") + line).c_str()), face("Helvetica", 12));
        first = false;
    }
    return string;
}

// A page whose graphics stand in separate bands, so that its table needs no overlap to be resolved.
Ref<GraphicViewGravix> page(std::initializer_list<Ref<Graphic>> graphics)
{
    Ref<GraphicViewGravix> view = makeRef<GraphicViewGravix>(NSMakeRect(0, 0, PageWidth, PageHeight));
    for (const Ref<Graphic>& graphic : graphics)
        view->insertGraphic(graphic.get());
    // Leaves nothing selected on the finished page.
    view->deselectAll(nullptr);
    return view;
}

// Puts the pages into a new document, marks it as HTML and saves it under path. The outcome goes
// to standard error and is returned, so that main() can stop at the first failure.
bool save(const QString& path, const DocumentGravix::PageList& pages)
{
    // A document of its own window, so that it opens in a window of the usual size.
    Ref<DocumentGravix> document = DocumentGravix::newDocument();
    document->setPageList(pages, 0);
    // The HTML mark and the name both have to be in place before saveDocument(), which takes no
    // arguments and works from the document's own state.
    document->setIsHTML(true);
    // Makes whichever parent folders are missing, such as Tutorials or Manual; folders that exist
    // already are left as they are.
    QDir().mkpath(QFileInfo(path).path());
    document->setName(path);
    const bool saved = document->saveDocument();
    std::fprintf(stderr, "%s %s\n", saved ? "wrote" : "could not write", qPrintable(path));
    document->close();
    return saved;
}

// One page in three bands, counted from the top: heading 20 to 54, text 70 to 160, blue bar 180 to
// 188. When changing a height, keep the bands apart, as page() expects.
DocumentGravix::PageList htmlTemplate()
{
    return {page({
        text(heading("Page Title"), 30, 20, 552, 34),
        text(paragraphs({"Replace this text with your own. Each graphic of the page becomes a cell of one HTML "
                         "table: text stays text, every other graphic becomes a GIF or JPEG image.",
                         "Keep graphics from overlapping, or group them, so that each has a place of its own."}),
             30, 70, 552, 90),
        shape(Graphic::make<Rectangle>(), 30, 180, 552, 8, Color::calibratedRGB(0.2f, 0.35f, 0.7f, 1)),
    })};
}

// Two pages, so that the sample has something to link. On the first, the oval and its caption
// share a band but not a column: the oval covers 30 to 190 across and the caption starts at 230.
// Both are centred 255 points from the top (200 + 110 / 2 and 230 + 50 / 2).
DocumentGravix::PageList htmlSample()
{
    return {
        page({
            text(heading("A Sample Web Page"), 30, 20, 552, 34),
            text(paragraphs({"This document shows what Export as HTML makes of a page. Its text becomes HTML "
                             "text in the page's fonts and colours, and the shapes below become images.",
                             "Choose File > Export as HTML... and pick a folder: one file a page, a table of "
                             "contents and an index link are written there."}),
                 30, 70, 552, 100),
            shape(Graphic::make<Circle>(), 30, 200, 160, 110, Color::calibratedRGB(0.85f, 0.2f, 0.15f, 1)),
            text(paragraphs({"An oval drawn on the page: its image is written into the export's images folder."}),
                 230, 230, 352, 50),
            shape(Graphic::make<Rectangle>(), 30, 340, 552, 8, Color::calibratedRGB(0.2f, 0.35f, 0.7f, 1)),
        }),
        page({
            text(heading("The Second Page"), 30, 20, 552, 34),
            text(paragraphs({"Pages of a document exported a file each are linked by their navigation bars and "
                             "listed in the table of contents with a small picture of each."}),
                 30, 70, 552, 60),
            shape(Graphic::make<Rectangle>(), 30, 150, 240, 120, Color::calibratedRGB(0.2f, 0.6f, 0.3f, 1)),
        }),
    };
}

// Two pages of a heading over one text block. The block heights, 330 and 160, are fixed by hand
// and are not worked out from the text, so longer wording may need a taller block.
DocumentGravix::PageList htmlHelp()
{
    return {
        page({
            text(heading("Making Web Pages"), 30, 20, 552, 34),
            text(paragraphs({"File > Export as HTML... (Ctrl+Shift+E) writes the document's pages as web pages "
                             "into a folder you name in the save panel. Its options choose all pages in one "
                             "file, a file for each page with a table of contents, or the current page only.",
                             "Each page becomes one HTML table. The left and right edges of the graphics make "
                             "its columns, their top and bottom edges its rows, measured from the page's HTML "
                             "margins. Edges closer than the coalesce grid are merged.",
                             "Text graphics are written as HTML text. Every other graphic is written as an "
                             "image into the \"images\" folder: a JPEG on the page's colour, or a GIF when the "
                             "useGifs setting is on or the page has a background image.",
                             "Graphics that overlap cannot both have a cell. The export then shows the "
                             "\"Graphics Overlap!\" alert: group the overlapping graphics, move them apart, or "
                             "change the coalesce cells of the document's HTML settings."}),
                 30, 70, 552, 330),
        }),
        page({
            text(heading("Characters and Encodings"), 30, 20, 552, 34),
            text(paragraphs({"The HTMLEncoding setting names the encoding of the written files; each page "
                             "names it in its header. A character the encoding cannot hold is written as its "
                             "numeric reference, so every browser shows it.",
                             "Names typed in the document (page titles, comments, links) are written so that "
                             "they stay text in the page; the header, footer and body you type in the page's "
                             "HTML settings are written as you typed them."}),
                 30, 70, 552, 160),
        }),
    };
}

}

int main(int argc, char** argv)
{
    ProgramInstall::installLibraries();
    // Must precede the application object, whose constructor reads the variable; the offscreen
    // platform needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QuilloApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: html-documents <resources folder>\n");
        return 2;
    }
    AppGravix app;
    // The defaults are registered before the first document is made, so that settings looked up
    // from then on have their fallback values.
    DefaultsQL::registerDefaults(UserDefaults::standardUserDefaults());
    const QDir resources(QString::fromLocal8Bit(argv[1]));
    // Each set of pages is built only when its turn comes. The chain stops at the first document
    // that can't be saved: those written earlier stay, later ones are not tried, and the exit
    // status is 1.
    const bool ok = save(resources.filePath(QStringLiteral("Tutorials/99_HTMLTemplate.quillo")), htmlTemplate())
                    && save(resources.filePath(QStringLiteral("Tutorials/14_HTML_Sample.quillo")), htmlSample())
                    && save(resources.filePath(QStringLiteral("Manual/08_HTML_Help.quillo")), htmlHelp());
    return ok ? 0 : 1;
}
