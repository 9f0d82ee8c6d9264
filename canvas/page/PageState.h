#pragma once
#include "canvas/page/PageFlags.h"
#include "graphics/Layer.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/views/View.h"
#include "platform/foundation/Dictionary.h"
#include <QImage>
#include <QList>
#include <QRegion>
#include <QString>

class Graphic;
class PageBackdrop;

// The fields a page keeps: its graphics and selection, its cache, grid, layers and background image.
// The page's helpers, its archive and its undo records read and write them here; other code goes
// through the page's methods, which keep the page drawn and the inspectors told.
struct PageState {
    using GraphicList = QList<Ref<Graphic>>;

    GraphicList glist;
    GraphicList slist;
    QImage cacheImage;
    // The cache's pixels that hold the page as it is (x from the left, y from the bottom): a new cache
    // holds nothing, and a part is drawn when it is first shown.
    QRegion cacheDrawn;
    float gridSpacing = 10;
    PageFlags flags;
    Ref<Color> gridColor;
    QString pageTitle;
    Ref<View> editView;
    float zoom = 1;
    Ref<Dictionary> ivarDictionary;
    // Created when first asked for; layer numbers are never reused while the page has layers.
    QList<Ref<Layer>> layerList;
    int nextLayerNumber = 0;
    bool hasImage = false;
    bool imageVisible = false;
    Ref<Graphic> templateImage;
    QString templateImagePath;
    // While graphics move over the page: the page under them, drawn once (PageBackdrop).
    PageBackdrop* backdrop = nullptr;
    // Where the page showed a stand-in for an EPS picture whose rendering had not arrived yet.
    NSRect awaitedPictures{};
};
