// The cells of a page table: their HTML and the image files they name.
#include "web/TableData.h"
#include "app/AppGravix.h"
#include "app/pages/PageOrder.h"
#include "canvas/page/GraphicView.h"
#include "graphics/HTMLRecord.h"
#include "graphics/text/TextGraphic.h"
#include "platform/appkit/images/BitmapImageRep.h"
#include "platform/appkit/images/PlatformImage.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Exception.h"
#include "web/ExportFolder.h"
#include "web/Giffer.h"
#include "web/ImageBitmaps.h"
#include "web/Jpegger.h"
#include "web/PageHtmlRecord.h"
#include "web/TextToHTML.h"
#include <QDir>
#include <functional>

namespace {

// An image file of the export, through the export's folder (synced with the rest at its end); without
// one, a file of its own.
bool writeImageFile(const QString& path, const QByteArray& data, ExportFolder* files)
{
    return files ? files->write(path, data) : AtomicFile::write(path, data);
}

// One relative path serves both as the IMG source in the page and, joined to the export folder, as
// the place of the file, so the two agree.
QString imagesPath(const QString& name) { return QStringLiteral("images/") + name; }

// The application's export flags for the life of the object, put back as they were afterwards.
class ExportFlags {
public:
    // The restorer is taken here, before either method changes a flag, and app_ is declared first
    // because restore_ is built from it. When NSApp is not an AppGravix the restorer is a function
    // that does nothing, so the destructor can call it without a test.
    ExportFlags() : app_(dynamic_cast<AppGravix*>(NSApp)), restore_(app_ ? app_->exportFlagsRestorer() : [] {}) {}
    ~ExportFlags() { restore_(); }
    void makingGIF(bool alpha)
    {
        if (app_) {
            app_->setIsMakingGIF(true);
            app_->setWantsAlpha(alpha);
        }
    }
    void makingJPEG()
    {
        if (app_) {
            app_->setIsMakingJPEG(true);
            app_->setWantsAlpha(false);
        }
    }

private:
    AppGravix* app_;
    std::function<void()> restore_;
};

QString imageElement(const QString& anchor, const QString& href, const QString& src, int w, int h, const QString& alt)
{
    const QString a = anchor.toHtmlEscaped(), r = href.toHtmlEscaped(), s = src.toHtmlEscaped(), t = alt.toHtmlEscaped();
    // A elements may not nest, so with both a name and a link the anchor is closed empty before
    // the link opens; with a name alone the anchor wraps the image.
    if (!a.isEmpty() && !r.isEmpty())
        return QStringLiteral("<A NAME=\"%1\"></A><A HREF=\"%2\"><IMG SRC=\"%3\"  WIDTH=%4 HEIGHT=%5 BORDER=0 ALT=\"%6\"></A><BR>")
            .arg(a, r, s).arg(w).arg(h).arg(t);
    if (!a.isEmpty())
        return QStringLiteral("<A NAME=\"%1\"><IMG SRC=\"%2\" WIDTH=%3 HEIGHT=%4 BORDER=0 ALT=\"%5\"></A><BR>")
            .arg(a, s).arg(w).arg(h).arg(t);
    if (!r.isEmpty())
        return QStringLiteral("<A HREF=\"%1\"><IMG SRC=\"%2\"  WIDTH=%3 HEIGHT=%4 BORDER=0 ALT=\"%5\"></A><BR>")
            .arg(r, s).arg(w).arg(h).arg(t);
    // Like the three forms above, this one ends in the four characters of a BR tag, which
    // thumbnail() cuts off again; a change to the ending must be made in both places.
    return QStringLiteral("<IMG SRC=\"%1\" WIDTH=%2 HEIGHT=%3 BORDER=0 ALT=\"%4\"><BR>").arg(s).arg(w).arg(h).arg(t);
}

QString alternateImageElement(const QString& anchor, const QString& href, const QString& src, int w, int h)
{
    const QString a = anchor.toHtmlEscaped(), r = href.toHtmlEscaped(), s = src.toHtmlEscaped();
    if (!a.isEmpty() && !r.isEmpty())
        return QStringLiteral("<A NAME=\"%1\"></A><A HREF=\"%2\"><IMG SRC=\"%3\" BORDER=0 WIDTH=%4 HEIGHT=%5></A>")
            .arg(a, r, s).arg(w).arg(h);
    if (!a.isEmpty())
        return QStringLiteral("<A NAME=\"%1\"><IMG SRC=\"%2\" BORDER=0  WIDTH=%3 HEIGHT=%4></A>").arg(a, s).arg(w).arg(h);
    if (!r.isEmpty())
        return QStringLiteral("<A HREF=\"%1\"><IMG SRC=\"%2\" BORDER=0 WIDTH=%3 HEIGHT=%4></A>").arg(r, s).arg(w).arg(h);
    return QStringLiteral("<IMG SRC=\"%1\" BORDER=0  WIDTH=%2 HEIGHT=%3>").arg(s).arg(w).arg(h);
}

}

void TableData::keep(Graphic* graphic, const Context& context)
{
    graphic_ = Ref<Graphic>(graphic);
    // Geometry alone works without a view and leaves a default rectangle here; outputGraphic(), in
    // contrast, needs context.view to be set.
    viewRect_ = context.view ? context.view->bounds() : NSRect();
    if (graphic)
        gRect_ = GraphicView::getBestBBoxOfArray({graphic_});
}

TableData::TableData() = default;

TableData::~TableData() = default;

std::unique_ptr<TableData> TableData::geometryOnly(Graphic& graphic, const Context& context)
{
    std::unique_ptr<TableData> cell(new TableData);
    cell->keep(&graphic, context);
    return cell;
}

std::unique_ptr<TableData> TableData::forGraphic(Graphic& graphic, const Context& context)
{
    std::unique_ptr<TableData> cell(new TableData);
    cell->keep(&graphic, context);
    if (!cell->makeHTML(context)) {
        qWarning("Could not convert graphic to gif");
        return nullptr;
    }
    return cell;
}

// The sources are tried in order and the first that answers wins: a text graphic with HTML of its
// own uses that, and a link's alternate picture is looked at only for a graphic that is neither.
bool TableData::makeHTML(const Context& context)
{
    // An empty string still counts as an answer, as the test is whether the optional holds a
    // value.
    if (std::optional<QString> own = graphic_->htmlCodeInPath(context.folder)) {
        htmlCode_ = *own;
        return true;
    }
    if (const auto* text = dynamic_cast<const TextGraphic*>(graphic_.get())) {
        htmlCode_ = TextToHTML::HTMLForTextGraphic(*text, context.record.get(), context.document);
        return true;
    }
    const Ref<HTMLRecord> link = graphic_->htmlRecord();
    if (link && !link->altImageURL().isEmpty() && showAlternateImage(*link, context))
        return true;
    // Also reached when the alternate picture was refused, with the reason already in leftOut_.
    // The empty name makes outputGraphic() build one from the graphic, and the null image makes it
    // draw the graphic itself.
    return outputGraphic(QString(), link ? link->HREFForDoc(context.document) : QString(), nullptr, context,
                         link ? link->sourceAnchor() : QString(), context.pageIndex);
}

// False when the picture is left out: the graphic is then drawn in its place.
bool TableData::showAlternateImage(const HTMLRecord& link, const Context& context)
{
    QString whyNot;
    const QString src = processAltImage(link.altImageURL(), context.files, &whyNot);
    if (src.isEmpty()) {
        leftOut_ = QStringLiteral("%1 (%2)").arg(link.altImageURL(), whyNot);
        return false;
    }
    // Width and height come from the graphic's box, not from the picture, cut to whole points:
    // 120.8 by 64.2 becomes 120 by 64.
    htmlCode_ = alternateImageElement(link.sourceAnchor(), link.HREFForDoc(context.document), src,
                                      int(gRect_.size.width), int(gRect_.size.height));
    return true;
}

QString TableData::processAltImage(const QString& location, ExportFolder* files, QString* whyNot)
{
    // URLs and relative paths leave here untouched, before files is looked at, so they work
    // without an export folder object too.
    if (!QDir::isAbsolutePath(location))
        return location;
    if (!files) {
        *whyNot = QStringLiteral("nothing is copied here");
        return {};
    }
    const QString name = files->copyPicture(location, whyNot);
    // An empty name means the copy was refused and must stay empty: with the prefix it would read
    // "images/", and showAlternateImage() would take it for a picture.
    return name.isEmpty() ? QString() : imagesPath(name);
}

// Serves two callers: makeHTML() with graphic_ set and no image, and thumbnail() with a finished
// image, a file name and no graphic_. The cell's HTML is set only on success, so a failed write
// leaves no element naming the file.
bool TableData::outputGraphic(const QString& fileName, const QString& href, PlatformImage* image,
                              const Context& context, const QString& anchor, int number)
{
    // For a thumbnail graphic_ is null, so the page is asked the same question thumbnail() asked
    // when it chose the extension in fileName; encoder and extension must agree.
    const bool gif = context.view->useGiffer(graphic_.get());
    const Ref<HTMLRecord> link = graphic_ ? graphic_->htmlRecord() : Ref<HTMLRecord>();
    QString alt;
    // titleForCount() is passed one less than the number shown: thumbnail 3 gets "3 : " followed
    // by the title for 2.
    if (!graphic_)
        alt = QStringLiteral("%1 : %2").arg(number).arg(HTMLRecord::titleForCount(
                  number - 1, context.document ? context.document->docName() : QString(), context.document));
    else
        alt = link && !link->comment().isEmpty() ? link->comment() : QStringLiteral(" ");
    const QString extension = gif ? QStringLiteral("gif") : QStringLiteral("jpg");
    const QString relative = fileName.isEmpty()
        ? imagesPath(addUnderscores(graphic_->graphicNameForDoc(context.document, number)) + QLatin1Char('.') + extension)
        : imagesPath(fileName);
    const QString output = QDir(context.folder).filePath(relative);
    float w = 0, h = 0;
    bool result = false;
    // Asked before any drawing, so a refused file costs no rendering. With noGraphics nothing is
    // written and the question does not arise.
    if (!context.noGraphics && context.files && !context.files->mayWrite(output))
        return false;
    try {
        // Declared inside the try so that the flags are put back when drawing throws as well,
        // before the handler runs.
        ExportFlags flags;
        QByteArray data;
        // Counts as success without a file: w and h stay 0 and go into the element as such.
        if (context.noGraphics) {
            result = true;
        } else if (gif) {
            flags.makingGIF(context.record->gifsHaveAlpha());
            data = image ? Giffer::shared().gifOfImage(*image, &w, &h)
                         : Giffer::shared().gifOfList({graphic_}, *context.view, &w, &h);
        } else {
            flags.makingJPEG();
            const int quality = context.record->compressionFactor();
            // The page's record gives the colour under the graphic unless it takes the page's own.
            const PageHtmlRecord& record = *context.record;
            const Ref<Color> background = record.bgColorFromView() ? Ref<Color>()
                                          : record.bgColor()       ? record.bgColor()
                                                                   : Color::white();
            data = image ? Jpegger::shared().jpegOfImage(*image, &w, &h, quality)
                         : Jpegger::shared().jpegOfList({graphic_}, *context.view, &w, &h, false, quality, background);
        }
        if (!context.noGraphics)
            result = !data.isEmpty() && writeImageFile(output, data, context.files);
    } catch (const Exception&) {
        result = false;
    }
    if (result)
        htmlCode_ = imageElement(anchor, href, relative, int(w), int(h), alt);
    return result;
}

std::unique_ptr<TableData> TableData::thumbnail(GraphicView* page, const QString& href, int number,
                                                const Context& context)
{
    const bool gif = page && page->useGiffer(nullptr);
    QImage picture;
    try {
        if (page)
            picture = PageOrder::getImageFromView(page, 160, 160);
    } catch (const Exception&) {
        picture = QImage();
    }
    std::unique_ptr<TableData> cell(new TableData);
    // A null page ends here too, since its picture stayed null; past this point page can be
    // dereferenced.
    if (picture.isNull() || picture.width() == 0 || picture.height() == 0) {
        qWarning("Could not get view's image - you might try a text TOC");
        return nullptr;
    }
    // A copy, so that the page's view and the noGraphics change below hold for this thumbnail
    // alone.
    Context pageContext = context;
    pageContext.view = page;
    cell->viewRect_ = page->bounds();
    cell->gRect_.size = NSMakeSize(picture.width(), picture.height());
    cell->href_ = href;
    Ref<PlatformImage> image = makeRef<PlatformImage>();
    image->addRepresentation(BitmapImageRep::imageRepWithImage(picture));
    image->setSize(NSMakeSize(picture.width(), picture.height()));
    const QString name = QStringLiteral("Mini_%1.%2").arg(number).arg(gif ? QStringLiteral("gif") : QStringLiteral("jpg"));
    pageContext.noGraphics = false;
    // The table of contents puts the picture inside its own link to the page: the cell's code is the bare
    // image, so that no link stands inside another.
    if (!cell->outputGraphic(name, QString(), image.get(), pageContext, QString(), number)) {
        qWarning("Could not convert graphic to gif");
        return nullptr;
    }
    if (cell->htmlCode_.endsWith(QLatin1String("<BR>")))
        cell->htmlCode_.chop(4);
    return cell;
}

bool TableData::outputImage(PlatformImage& image, const QString& path, bool useGiffer, const PageHtmlRecord& record,
                            ExportFolder* files)
{
    QByteArray data;
    if (useGiffer) {
        const QImage bitmap = ImageBitmaps::bitmapRep(image, true);
        // An image without width or height leaves the data empty, and the method then returns
        // false without writing.
        if (image.size().width > 0 && image.size().height > 0)
            data = ImageBitmaps::representation(bitmap, BitmapFileType::GIF, {});
    } else {
        BitmapProperties properties;
        // The conversion to float comes before the division: 75 becomes 0.75, where whole-number
        // division would give 0.
        properties.compressionFactor = float(record.compressionFactor()) / 100;
        data = ImageBitmaps::representation(ImageBitmaps::getBitmap(image, true), BitmapFileType::JPEG, properties);
        if (data.isEmpty())
            qWarning("Could not convert to JPEG:%s: no JPEG data.", qPrintable(path));
    }
    return !data.isEmpty() && writeImageFile(path, data, files);
}

QString TableData::description() const
{
    return QStringLiteral("ROW = %1\tCOL = %2\tRow Span = %3\tCol Span=%4\n").arg(row_).arg(col_).arg(rowSpan_).arg(colSpan_);
}
