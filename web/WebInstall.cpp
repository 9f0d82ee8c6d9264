#include "web/WebInstall.h"
#include "app/controls/DataWellPictures.h"
#include "app/documents/DocumentGravix.h"
#include "app/documents/DocumentHtmlExport.h"
#include "app/documents/DrawSpellText.h"
#include "app/panels/ApplicationPanels.h"
#include "app/services/ServicesProvider.h"
#include "canvas/page/HtmlPageMode.h"
#include "canvas/exchange/PageExport.h"
#include "canvas/exchange/PageLinkDrops.h"
#include "web/DataWellWriters.h"
#include "web/HTMLExport.h"
#include "web/HTMLExportAccessory.h"
#include "web/HTMLPreferences.h"
#include "web/HierarchyBrowser.h"
#include "web/Jpegger.h"
#include "web/LinkDrops.h"
#include "web/PageHTMLOptions.h"
#include "web/PageHtmlManager.h"
#include "web/ServiceHtml.h"
#include "web/TablePreviewMode.h"

void WebInstall::install()
{
    installPageCommands();
    installExchange();
}

// Export as HTML, the HTML menu's preferences, page options and Align To Table Cells, the table preview
// of a document made HTML, and the page and name browser.
void WebInstall::installPageCommands()
{
    DocumentHtmlExport::setExporter([](DocumentGravix& document) { makeRef<HTMLExport>()->saveHTML(document); });
    DocumentHtmlExport::PageCommands& commands = DocumentHtmlExport::pageCommands();
    commands.runHtmlPreferences = [] {
        if (HTMLPreferences* panel = HTMLPreferences::shared())
            panel->runModalPreferences();
    };
    commands.inspectPageHTML = &PageHTMLOptions::runForDocument;
    commands.alignToTable = &TablePreviewMode::alignToTable;
    HTMLExportAccessory::setOptionsPanel(&PageHTMLOptions::runForDocument);
    HtmlPageMode::set(&TablePreviewMode::shared());
    ApplicationPanels::setHierarchyBrowserOpener([](ApplicationDocument* document) {
        HierarchyBrowser::orderFrontHierarchyBrowser(dynamic_cast<DocumentGravix*>(document));
    });
}

// What leaves the program and what comes in: the JPEG's opaque background, the HTML service, the data
// well's GIF and JPEG pictures, links dropped on pages, and files dropped on text linked relative to the
// export folder.
void WebInstall::installExchange()
{
    PageExport::setOpaqueBackground(&Jpegger::backgroundUnderJPEG);
    ServicesProvider::setHtmlConverter(&ServiceHtml::htmlFor);
    DataWellPictures::setWriter(&DataWellWriters::write);
    PageLinkDrops::setShared(&LinkDrops::shared());
    DrawSpellText::setFileLinkPath(&PageHtmlManager::relativePath);
}
