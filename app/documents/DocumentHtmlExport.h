#pragma once

class DocumentGravix;

// The Export as HTML command of a document. The web library's class "HTMLExport" implements it;
// documents make it by name, so that they need no web library.
class DocumentHtmlExport {
public:
    static inline const char* const ClassName = "HTMLExport";

    virtual ~DocumentHtmlExport() = default;
    // Checks the pages, asks where to, and writes the pages, their images and the table of contents.
    virtual void saveHTML(DocumentGravix& document) = 0;
};
