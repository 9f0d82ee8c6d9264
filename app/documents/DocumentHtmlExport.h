#pragma once

class DocumentGravix;

// The Export as HTML command of a document. The web library implements it and WebInstall sets its
// maker, so that documents need no web library; without one the command does nothing.
class DocumentHtmlExport {
public:
    virtual ~DocumentHtmlExport() = default;
    // Checks the pages, asks where to, and writes the pages, their images and the table of contents.
    virtual void saveHTML(DocumentGravix& document) = 0;

    // Runs the command with a new exporter from the maker the web library set.
    static void run(DocumentGravix& document);
    static void setExporter(void (*exporter)(DocumentGravix& document));

    // The page commands and settings panels of HTML mode, which the web library sets when it loads; a
    // command that is not set does nothing.
    struct PageCommands {
        // Snaps every graphic of the current page onto its table grid as one undoable change.
        void (*alignToTable)(DocumentGravix& document) = nullptr;
        // The page HTML options panel for the document, run modally; answers whether it changed a record.
        bool (*inspectPageHTML)(DocumentGravix& document) = nullptr;
        // The HTML preferences panel, run modally.
        void (*runHtmlPreferences)() = nullptr;
    };
    static PageCommands& pageCommands();
};
