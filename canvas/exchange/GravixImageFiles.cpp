/*
 * Passes a path and point to the one installed reader and readies the graphic it returns; without
 * a reader the answer is null.
 */
#include "canvas/exchange/GravixImageFiles.h"
#include "graphics/Graphic.h"

namespace {

GravixImageFiles::Reader& reader()
{
    // Built on first use, so setReader works even during static initialisation.
    static GravixImageFiles::Reader installed;
    return installed;
}

}

void GravixImageFiles::setReader(Reader newReader) { reader() = std::move(newReader); }

Ref<Graphic> GravixImageFiles::graphicForGravixImageFile(const QString& path, NSPoint point)
{
    Ref<Graphic> graphic = reader() ? reader()(path, point) : Ref<Graphic>();
    if (!graphic)
        return nullptr;
    graphic->getReadyToDisplay();
    graphic->freeCache();
    const NSPoint nudge = NSMakePoint(1, 0);
    graphic->moveBy(&nudge);
    return graphic;
}
