#pragma once
#include "platform/foundation/Object.h"
#include <QString>

class AppGravix;

// A picture file (bitmap, EPS or PostScript) placed as an image in the middle of the visible part of
// the top document's page, in a new document when none is open.
class PicturePlacement {
public:
    // The document that now shows the picture; null, after an alert, when the file holds no picture.
    static Ref<Object> placeFromFile(AppGravix& app, const QString& path);
};
