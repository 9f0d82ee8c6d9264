#pragma once
#include <QString>

class DocumentGravix;

// What a document writes besides itself: Save To (a document copy, EPS, TIFF or a graphic list of
// the page or its selection), Save Image, Save Effects, the text of its pages as RTF or plain text, and
// Export as HTML through the web library's exporter.
class DocumentExport {
public:
    explicit DocumentExport(DocumentGravix& document) : document_(document) {}
    void saveTo();
    bool writeImageTo(const QString& path);
    void saveImage();
    void saveFX();
    bool saveRTForAscii(bool rich, const QString& path);
    // Ends text editing and hands the document to the exporter made by name; nothing without one.
    void saveHTML();

private:
    DocumentGravix& document_;
};
