/*
 * Serves the HTML side of a product page by first finding the document that holds it, then the
 * settings record in force for it. Margins, preview and alignment read that record, and the border
 * settings come from the application object or the stored defaults. The preview and Align to Table
 * build the same geometry-only table and differ in one flag: drawing leaves the graphics alone,
 * aligning moves them while the table is constructed. No table or lookup result is kept between
 * calls, so a changed record or page shows at the next call.
 */
#include "web/TablePreviewMode.h"
#include "app/AppVorlanDesign.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/DocumentHtmlExport.h"
#include "canvas/page/GraphicViewGravix.h"
#include "canvas/undo/MoveDifferentChange.h"
#include "graphics/VDDefaults.h"
#include "platform/appkit/views/Window.h"
#include "web/PageHtmlManager.h"
#include "web/TableData.h"
#include "web/TableInfo.h"
#include <algorithm>

namespace {

bool documentHoldsPage(const DocumentGravix& document, const GraphicViewVorlanDesign& page)
{
    for (const Ref<GraphicViewGravix>& each : document.pageList())
        if (each.get() == &page)
            return true;
    return false;
}

int clampedHtmlMargin(int margin) { return std::clamp(margin, 0, TableInfo::MaxPoints); }

}

TablePreviewMode& TablePreviewMode::shared()
{
    static TablePreviewMode mode;
    return mode;
}

// The window's delegate is tried first as the short way, but it counts only if its page list holds
// this very page object. Otherwise the open documents are searched, which also finds a page that
// is in no window.
DocumentGravix* TablePreviewMode::documentOf(const GraphicViewVorlanDesign& page)
{
    if (Window* window = page.window())
        if (auto* document = dynamic_cast<DocumentGravix*>(window->delegate()); document && documentHoldsPage(*document, page))
            return document;
    for (const Ref<DocumentVorlanDesign>& open : DocumentVorlanDesign::openDocuments())
        if (auto* document = dynamic_cast<DocumentGravix*>(open.get()); document && documentHoldsPage(*document, page))
            return document;
    return nullptr;
}

Ref<PageHtmlRecord> TablePreviewMode::recordFor(const GraphicViewVorlanDesign& page)
{
    DocumentGravix* document = documentOf(page);
    auto* manager = document ? dynamic_cast<PageHtmlManager*>(document->pageHtmlManager()) : nullptr;
    if (manager)
        return manager->recordForView(&page);
    return refCast<PageHtmlRecord>(page.pageHtmlRecord());
}

bool TablePreviewMode::isHTML(const GraphicViewVorlanDesign& page) const
{
    const DocumentGravix* document = documentOf(page);
    return document && document->isHTML();
}

bool TablePreviewMode::showsTables(const GraphicViewGravix& page) const
{
    const DocumentGravix* document = documentOf(page);
    return document && document->showTables();
}

int TablePreviewMode::leftMargin(const GraphicViewVorlanDesign& page) const
{
    const Ref<PageHtmlRecord> record = recordFor(page);
    return record ? clampedHtmlMargin(record->leftMargin()) : 0;
}

int TablePreviewMode::topMargin(const GraphicViewVorlanDesign& page) const
{
    const Ref<PageHtmlRecord> record = recordFor(page);
    return record ? clampedHtmlMargin(record->topMargin()) : 0;
}

bool TablePreviewMode::drawsBorder() const
{
    // Without the application object the stored defaults decide. That default is worded
    // negatively, hence the negation: a true DontDrawPageBorder gives no border.
    auto* app = dynamic_cast<AppVorlanDesign*>(NSApp);
    return app ? app->drawBorder() : !VDGetDefaultBoolValue(QStringLiteral("DontDrawPageBorder"));
}

Ref<Color> TablePreviewMode::borderColor() const
{
    auto* app = dynamic_cast<AppVorlanDesign*>(NSApp);
    return app ? app->pageBorderColor() : VDGetDefaultColorValue(QStringLiteral("PageBorderColor"));
}

std::unique_ptr<TableInfo> TablePreviewMode::tableFor(GraphicView& page, const PageHtmlRecord& record, bool moveThem)
{
    TableData::Context context;
    context.view = &page;
    context.record = Ref<PageHtmlRecord>(const_cast<PageHtmlRecord*>(&record));
    context.noGraphics = true;
    // The lambda borrows the local context. That suffices because TableInfo has no member for the
    // cell maker and so can call it only during construction.
    return std::make_unique<TableInfo>(page, record, [&](Graphic& g) { return TableData::geometryOnly(g, context); },
                                       moveThem);
}

void TablePreviewMode::drawTablePreview(GraphicViewGravix& page, const NSRect& rect)
{
    const Ref<PageHtmlRecord> record = recordFor(page);
    if (!record || page.glist().isEmpty())
        return;
    const std::unique_ptr<TableInfo> table = tableFor(page, *record, false);
    table->drawTableCells(rect, table->previewTop(), table->previewLeft());
}

void TablePreviewMode::pageColorWillChange(GraphicViewVorlanDesign& page, const Ref<Color>& color)
{
    DocumentGravix* document = documentOf(page);
    auto* manager = document ? dynamic_cast<PageHtmlManager*>(document->pageHtmlManager()) : nullptr;
    if (!document || !document->isHTML() || !manager)
        return;
    const Ref<PageHtmlRecord> record = manager->recordForView(&page);
    // A page that uses the master gets the master back from recordForView. Writing the colour
    // there would reach beyond this page, so the master is left as it is.
    if (record && record != manager->master() && record->bgColorFromView())
        record->setBGColor(color);
}

void TablePreviewMode::alignToTableInRecord(GraphicViewGravix& page, const PageHtmlRecord& record)
{
    // The returned table is dropped at once: the graphics have moved by the time its constructor
    // ends, and only the redraw remains.
    tableFor(page, record, true);
    page.cleanUpDirt();
}

void TablePreviewMode::alignToTable(DocumentGravix& document)
{
    GraphicViewGravix* page = document.currentPage();
    if (!page)
        return;
    const Ref<PageHtmlRecord> record = recordFor(*page);
    if (!record)
        return;
    // Opened only once a page and record are known, so an early return leaves no change pending.
    // It must start before the graphics move and end after, to hold the whole snap as one undo
    // step.
    Ref<MoveDifferentChange> change = makeRef<MoveDifferentChange>(page);
    change->startChangeWith(&document);
    document.setShowTables(true);
    alignToTableInRecord(*page, *record);
    change->endChange();
}
