// Feeds arbitrary bytes to the image graphic's reader, as a pasted or dropped graphic list would reach
// it, then uses what it read: its geometry and knobs, its drawing into PostScript output (which copies
// an EPS picture in rather than running it), a copy through the archive. Damage must end in an
// Exception.
#include "graphics/BackgroundImage.h"
#include "platform/dps/RecordingDrawContext.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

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
        const float turn = 30;
        image->groupRotated(&turn);
        image->revertToDefaultMatrix();
        Unarchiver::unarchiveObjectWithData(Archiver::archivedDataWithRootObject(image.get()));
    } catch (const Exception&) {
    }
    return 0;
}
