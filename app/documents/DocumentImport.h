#pragma once
#include "platform/foundation/Geometry.h"
#include <QString>

class DocumentGravix;

// Pictures and graphic lists read into a document: Open Image and Import onto the current page.
class DocumentImport {
public:
    explicit DocumentImport(DocumentGravix& document) : document_(document) {}
    void openImage();
    bool readImage(const QString& path);
    void import();
    bool importFile(const QString& path, NSPoint point);

private:
    DocumentGravix& document_;
};
