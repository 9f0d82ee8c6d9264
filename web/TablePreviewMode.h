#pragma once
#include "canvas/page/HtmlPageMode.h"
#include "platform/foundation/Ref.h"
#include <memory>

class DocumentGravix;
class GraphicView;
class PageHtmlRecord;
class TableInfo;

// The HTML page mode web publishing gives the product pages: the document a page belongs to, its
// settings record, the table preview and Align to Table. WebInstall sets it.
class TablePreviewMode : public HtmlPageMode {
public:
    static TablePreviewMode& shared();

    bool isHTML(const GraphicViewVorlanDesign& page) const override;
    bool showsTables(const GraphicViewGravix& page) const override;
    int leftMargin(const GraphicViewVorlanDesign& page) const override;
    int topMargin(const GraphicViewVorlanDesign& page) const override;
    bool drawsBorder() const override;
    Ref<Color> borderColor() const override;
    void drawTablePreview(GraphicViewGravix& page, const NSRect& rect) override;
    void pageColorWillChange(GraphicViewVorlanDesign& page, const Ref<Color>& color) override;

    // The document whose window shows the page, or else the open document that holds it; null for none.
    static DocumentGravix* documentOf(const GraphicViewVorlanDesign& page);
    // The record in force for the page: its own unless it uses the master, else the document's master;
    // the page's own record, or null, without a document.
    static Ref<PageHtmlRecord> recordFor(const GraphicViewVorlanDesign& page);
    // The page's table of geometry only; with moveThem every graphic moves by what its edges snapped.
    static std::unique_ptr<TableInfo> tableFor(GraphicView& page, const PageHtmlRecord& record, bool moveThem);
    // Snaps the page's graphics onto the record's table grid and redraws the whole page.
    static void alignToTableInRecord(GraphicViewGravix& page, const PageHtmlRecord& record);
    // The document command: one undoable "Align to Table" of the current page, the preview shown.
    static void alignToTable(DocumentGravix& document);
};
