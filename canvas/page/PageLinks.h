#pragma once
#include "canvas/page/GraphicViewGravix.h"

// Following one product page's web links: to a page and anchor of this document, or out to the desktop.
class PageLinks {
public:
    explicit PageLinks(const GraphicViewGravix& page) : page_(page) {}

    // Opens http, https, ftp and mailto addresses through the desktop; any other is logged. Answers YES.
    bool openTheURL(const QString& url);
    // Shows the page of this document and, with an anchor, the graphic that defines it. Answers YES.
    bool seekPage(int pageNumber, const QString& anchor);

private:
    const GraphicViewGravix& page_;
};
