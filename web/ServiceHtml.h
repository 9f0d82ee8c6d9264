#pragma once
#include <QString>

class DocumentGravix;
class GraphicView;
class TextGraphic;

// The rich text to HTML service's conversion: a text graphic's HTML under the page's web settings (the
// document's master settings when the page has none of its own), as an exported page would hold it.
class ServiceHtml {
public:
    static QString htmlFor(const TextGraphic& text, DocumentGravix& document, GraphicView& page);
};
