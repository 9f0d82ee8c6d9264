#pragma once
#include <QString>

// What following a graphic's web link asks of the page the graphic is on. The product page view
// implements it.
class LinkServices {
public:
    virtual ~LinkServices() = default;

    // Shows the page (a page number of this document) and, with a non-empty anchor, the graphic that
    // defines it. Answers YES.
    virtual bool seekPage(int pageNumber, const QString& anchor) = 0;
    // Opens the address in a browser; answers whether it could.
    virtual bool openTheURL(const QString& url) = 0;
};
