#pragma once
#include <QString>

class GraphicView;

// The picture files of the data well: a page's selected graphics, or all of them when none is selected,
// as GIF (transparency dithered into one index), PNG, or JPEG (of the JPEG_Compression quality, with
// alpha when TIFFHasAlpha is on). The web library's writers make them; WebInstall sets them here.
class DataWellPictures {
public:
    enum class Type { GIF, PNG, JPEG };
    using Writer = bool (*)(GraphicView& page, const QString& path, Type type);

    static void setWriter(Writer writer);
    // False for an empty page, without a writer, or when the file could not be written.
    static bool write(GraphicView& page, const QString& path, Type type);
};
