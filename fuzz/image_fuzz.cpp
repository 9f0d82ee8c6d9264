// Feeds arbitrary bytes to the image graphic's reader, as a pasted or dropped graphic list would reach
// it, then uses what it read: its geometry and knobs, its drawing into PostScript output (which copies
// an EPS picture in rather than running it), its decoded bitmaps drawn into pixels (a background
// image's dissolved copy too), a copy through the archive. Damage must end in an Exception.
#include "graphics/pictures/BackgroundImage.h"
#include "platform/appkit/images/ImageRep.h"
#include "platform/dps/RasterDrawContext.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

// EPS pictures are rendered by the interpreter, which the EPS fuzz target covers; here only bitmaps
// are drawn into pixels.
bool holdsOnlyBitmaps(const Image& image)
{
    if (!image.image())
        return true;
    for (const Ref<ImageRep>& rep : image.image()->representations())
        if (rep->kind() != ImageRep::Kind::Bitmap)
            return false;
    return true;
}

void drawIntoPixels(Image& image)
{
    QImage pixels(64, 64, QImage::Format_ARGB32_Premultiplied);
    pixels.fill(Qt::white);
    RasterDrawContext context(pixels, RasterDrawContext::imageBaseMatrix(pixels), true);
    DrawContext::Focus focus(context);
    image.moveTo(NSMakePoint(0, 0));
    image.draw(NSRect());
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Ref<Image> image = refCast<Image>(Unarchiver::unarchiveObjectWithData(bytes));
        if (!image)
            return 0;
        (void)image->title();
        (void)image->isOpaque();
        image->select();
        (void)image->knobHit(NSMakePoint(image->bounds().origin.x, image->bounds().origin.y));
        {
            RecordingDrawContext printing(false);
            DrawContext::Focus focus(printing);
            image->draw(NSRect());
        }
        if (holdsOnlyBitmaps(*image)) {
            if (auto* background = dynamic_cast<BackgroundImage*>(image.get()))
                background->setDissolve(0.5f);
            drawIntoPixels(*image);
        }
        const float turn = 30;
        image->groupRotated(&turn);
        image->revertToDefaultMatrix();
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(image.get()));
    } catch (const Exception&) {
    }
    return 0;
}
