#pragma once
#include "app/controls/DataWellPictures.h"

// The data well's pictures through the GIF and JPEG writers; set as the well's writer when the web
// library loads.
class DataWellWriters {
public:
    static bool write(GraphicView& page, const QString& path, DataWellPictures::Type type);
};
