/*
 * Holds the two hooks that lead to HTML export, an exporter function and a table of page commands,
 * both empty until set.
 */
#include "app/documents/DocumentHtmlExport.h"

namespace {

void (*htmlExporter)(DocumentGravix&) = nullptr;

}

void DocumentHtmlExport::run(DocumentGravix& document)
{
    if (htmlExporter)
        htmlExporter(document);
}

void DocumentHtmlExport::setExporter(void (*exporter)(DocumentGravix& document)) { htmlExporter = exporter; }

DocumentHtmlExport::PageCommands& DocumentHtmlExport::pageCommands()
{
    static PageCommands commands;
    return commands;
}
