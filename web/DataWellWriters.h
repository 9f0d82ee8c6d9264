#pragma once
#include "app/controls/DataWellPictures.h"

// The data well's pictures through the GIF and JPEG writers; WebInstall sets them as the well's
// writer.
class DataWellWriters {
public:
    static bool write(GraphicView& page, const QString& path, DataWellPictures::Type type);
};
