#pragma once

// The hooks of the layers below that the web library answers: Export as HTML and the HTML menu's page
// commands (DocumentHtmlExport), the table preview (HtmlPageMode), the JPEG background (PageExport), the
// HTML service (ServicesProvider), the page and name browser (ApplicationPanels), the export panel's page
// options (HTMLExportAccessory), the data well's pictures (DataWellPictures), links dropped on pages
// (PageLinkDrops) and files linked from text (DrawSpellText). ProgramInstall calls this once, before
// any document is made.
class WebInstall {
public:
    static void install();

private:
    static void installPageCommands();
    static void installExchange();
};
