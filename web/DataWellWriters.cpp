// The data well's GIF, PNG and JPEG files.
#include "web/DataWellWriters.h"
#include "canvas/page/GraphicView.h"
#include "graphics/Graphic.h"
#include "graphics/VDDefaults.h"
#include "web/Giffer.h"
#include "web/Jpegger.h"

namespace {

// The JPEG_Compression setting when it is a quality, else the usual 75.
int jpegQuality()
{
    // Both ends of the range count as a quality: 0 and 100 are passed on as they are, while -1 or
    // 101 gives 75.
    const int quality = VDGetDefaultIntValue(QStringLiteral("JPEG_Compression"));
    return quality >= 0 && quality <= 100 ? quality : 75;
}

}

// JPEG goes to Jpegger with the list chosen here: the selection, or the whole page when nothing is
// selected. Giffer makes the same choice itself, so the other types hand it the page alone.
bool DataWellWriters::write(GraphicView& page, const QString& path, DataWellPictures::Type type)
{
    if (type == DataWellPictures::Type::JPEG) {
        const GraphicView::GraphicList list = page.slist().isEmpty() ? page.glist() : page.slist();
        if (list.isEmpty())
            return false;
        float width = 0, height = 0;
        return Jpegger::shared().writeList(list, page, path, &width, &height,
                                           VDGetDefaultBoolValue(QStringLiteral("TIFFHasAlpha")), jpegQuality());
    }
    BitmapProperties properties;
    properties.ditherTransparency = type == DataWellPictures::Type::GIF;
    properties.interlaced = type == DataWellPictures::Type::PNG;
    // A type that is neither JPEG nor GIF is written as PNG.
    return Giffer::shared().convertViewSelected(
        page, path, type == DataWellPictures::Type::GIF ? BitmapFileType::GIF : BitmapFileType::PNG, properties);
}
