#pragma once
#include "canvas/undo/Change.h"

class DocumentGravix;

// The base of the records of a document's page list; the document itself is their change manager.
class PageChange : public Change {
    QUILLO_CLASS(PageChange)
public:
    explicit PageChange(DocumentGravix* document) : document_(document) {}

    bool startChange();
    DocumentGravix* document() const { return document_; }

protected:
    DocumentGravix* document_;
};
