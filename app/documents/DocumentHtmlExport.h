#pragma once

class DocumentGravix;

// The Export as HTML command of a document. The web library implements it and sets its maker when
// the library loads, so that documents need no web library; without one the command does nothing.
class DocumentHtmlExport {
public:
    virtual ~DocumentHtmlExport() = default;
    // Checks the pages, asks where to, and writes the pages, their images and the table of contents.
    virtual void saveHTML(DocumentGravix& document) = 0;

    // Runs the command with a new exporter from the maker the web library set.
    static void run(DocumentGravix& document);
    static void setExporter(void (*exporter)(DocumentGravix& document));
};
