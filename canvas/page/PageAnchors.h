#pragma once
#include "platform/appkit/text/AttributedString.h"
#include <QStringList>

class Graphic;
class GraphicView;

// The web anchors a page's graphics define: a text's link chapters each name one, any other graphic
// its link record's. Both searches go from the back graphic to the front.
class PageAnchors {
public:
    explicit PageAnchors(const GraphicView& page) : page_(page) {}

    // Every anchor name defined on the page, a text's chapters from its last to its first; empty names
    // are left out. Empty when the page defines none.
    QStringList anchors() const;
    // The graphic that defines the anchor (the chapter's range of a text goes into range); null for an
    // empty name or when no graphic defines it.
    Graphic* graphicWithSourceAnchor(const QString& anchor, TextRange* range) const;

private:
    const GraphicView& page_;
};
