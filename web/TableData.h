#pragma once
#include "platform/foundation/Ref.h"
#include "platform/foundation/Geometry.h"
#include <QString>
#include <memory>

class ExportFolder;
class Graphic;
class GraphicView;
class HTMLRecord;
class HTMLRecordDocument;
class PageHtmlRecord;
class PlatformImage;

// One cell of a page table: a graphic, its best bounding box, its place and spans in the table, and the
// HTML that stands in the cell. A graphic that writes its own HTML gives that; a text graphic becomes
// HTML text; a graphic whose link names an alternate image shows that image; any other graphic is
// rendered into a GIF or JPEG file in the export's "images" folder. The same class makes the thumbnail
// cells of the table of contents and writes the pages' background images.
class TableData {
public:
    // What the cells of one page share.
    struct Context {
        QString folder;  // the export folder; empty for cells of geometry only
        const HTMLRecordDocument* document = nullptr;
        GraphicView* view = nullptr;
        int pageIndex = 0;  // 0-based
        Ref<PageHtmlRecord> record;
        bool noGraphics = false;
        ExportFolder* files = nullptr;  // what the export may write; null writes nothing it would replace
    };

    // A cell of geometry only (no HTML, no files): for the overlap check and the table preview.
    static std::unique_ptr<TableData> geometryOnly(Graphic& graphic, const Context& context);
    // A cell with its HTML, its image file written; null when the image could not be written.
    static std::unique_ptr<TableData> forGraphic(Graphic& graphic, const Context& context);
    // A table-of-contents thumbnail of the page (at most 160 x 160 points), its code the bare image (the
    // table of contents links it to href); null without a page, when its picture cannot be made or written.
    static std::unique_ptr<TableData> thumbnail(GraphicView* page, const QString& href, int number,
                                                const Context& context);
    // Writes the picture to the path as GIF or as JPEG of the record's quality (a page's background),
    // through the export's folder when there is one.
    static bool outputImage(PlatformImage& image, const QString& path, bool useGiffer, const PageHtmlRecord& record,
                            ExportFolder* files);
    // "images/<name>" of an alternate image: one given by an absolute path is copied there when it is a
    // picture in the document's folder (ExportFolder::copyPicture), else left out (empty, and why); any
    // other location (a URL, a relative path) is answered as it is.
    static QString processAltImage(const QString& location, ExportFolder* files, QString* whyNot);

    const QString& htmlCode() const { return htmlCode_; }
    const QString& HREF() const { return href_; }
    Graphic* graphic() const { return graphic_.get(); }
    const NSRect& gRect() const { return gRect_; }
    const NSRect& drawRect() const { return gRect_; }
    int row() const { return row_; }
    int column() const { return col_; }
    int rowSpan() const { return rowSpan_; }
    int colSpan() const { return colSpan_; }
    void setRow(int row) { row_ = row; }
    void setColumn(int column) { col_ = column; }
    void setRowSpan(int span) { rowSpan_ = span; }
    void setColSpan(int span) { colSpan_ = span; }
    bool usesRow(int row, int column) const
    {
        return row_ <= row && row < row_ + rowSpan_ && col_ <= column && column < col_ + colSpan_;
    }
    QString description() const;
    // The alternate picture the cell left out (the graphic stands drawn in its place), and why; empty
    // when none.
    const QString& leftOut() const { return leftOut_; }
    ~TableData();

private:
    TableData();
    void keep(Graphic* graphic, const Context& context);
    bool makeHTML(const Context& context);
    bool showAlternateImage(const HTMLRecord& link, const Context& context);
    bool outputGraphic(const QString& fileName, const QString& href, PlatformImage* image, const Context& context,
                       const QString& anchor, int number);

    QString htmlCode_;
    QString href_;
    QString leftOut_;
    int row_ = 0, col_ = 0, rowSpan_ = 0, colSpan_ = 0;
    Ref<Graphic> graphic_;
    NSRect viewRect_;
    NSRect gRect_;
};
