#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QList>

class Color;
class Graphic;
class PageNumText;

class DocumentGravix;

// The page-number markers of a document's pages: a marker on every page that has none, and the
// markers of the other pages following a change made to one.
class PageNumberMarkers {
public:
    explicit PageNumberMarkers(DocumentGravix& document) : document_(document) {}
    void movePageNums(PageNumText* marker, NSPoint delta);
    void sizePageNums(PageNumText* marker, NSSize size);
    void changeFontPageNums(PageNumText* marker);
    void setColorPageNums(PageNumText* marker, const Ref<Color>& color);
    void setAlignPageNums(PageNumText* marker, int alignment);
    void updatePageNumTexts();
    void updatePageNumTextsNow();
    void insertPageNum();
    void addMarkersToNewPages();
    // The marker among the graphics: the first met searching from the back, groups included.
    static PageNumText* markerAmong(const QList<Graphic*>& graphics);

private:
    DocumentGravix& document_;
};
