#pragma once
#include <QString>

class GraphicViewGravix;

// What a product page asks of the document whose window shows it: the zoom accessory's name of the
// selection, going to another page, and fitting the window to the page. The product document
// implements it; a page in no such window goes without.
class ProductPageHost {
public:
    virtual ~ProductPageHost() = default;

    // The zoom accessory shows the name of what is selected.
    virtual void setSelectedGraphicName(const QString& name) = 0;
    // Shows the page of that number (1-based) as a page change of the user's.
    virtual void showPageNumber(int pageNumber) = 0;
    // The page the window shows now.
    virtual GraphicViewGravix* shownPage() const = 0;
    // The window's content takes the size the document wants for the page, within the screen.
    virtual void fitWindowToPage(GraphicViewGravix* page) = 0;
};
