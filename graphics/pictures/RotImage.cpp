/*
 * Reads pictures from files, pasteboards and other images, and draws their representations through
 * the transform of the owning graphic. Graphic lists first pass through two conversion functions
 * in one shared ListConversion; until these are set, a list gives no picture.
 */
#include "graphics/pictures/RotImage.h"
#include "graphics/pictures/Image.h"
#include "platform/appkit/pasteboard/Pasteboard.h"
#include "platform/foundation/Archivable.h"
#include <QFileInfo>

QUILLO_DEFINE_CLASS(RotImage, PlatformImage)
QUILLO_ARCHIVABLE(RotImage, 0)

namespace {

RotImage::ListConversion& conversion()
{
    // Built on first use, so it can be set from another file's static initialiser in whatever
    // order those run.
    static RotImage::ListConversion shared;
    return shared;
}

const QString GraphicListType = QStringLiteral("VorlanDesign Graphic ListType");

}

void RotImage::setListConversion(ListConversion c) { conversion() = std::move(c); }
const RotImage::ListConversion& RotImage::listConversion() { return conversion(); }

RotImage::RotImage()
{
    setScalesWhenResized(true);
    setDataRetained(true);
}

void RotImage::initWithImage(const PlatformImage& other)
{
    PlatformImage::initWithImage(other);
    // Set again after the base call, so that both settings hold whatever that call leaves in them.
    setScalesWhenResized(true);
    setDataRetained(true);
}

// A ".ps" file is read as EPS whatever its name says, and a graphic-list file as the PostScript of
// its graphics.
bool RotImage::initWithContentsOfFile(const QString& path)
{
    if (QFileInfo(path).suffix() == QLatin1String("quilloImage")) {
        const auto& convert = conversion().postScriptOfListFile;
        // Without a conversion the file is refused here; it does not fall back to the ordinary
        // reader.
        return convert && initWithData(convert(path));
    }
    return PlatformImage::initWithContentsOfFile(path);
}

QStringList RotImage::readableTypes()
{
    return {NSTIFFPboardType, QStringLiteral("image/png"), QStringLiteral("image/jpeg"), NSPostScriptPboardType};
}

bool RotImage::initWithPasteboard(Pasteboard* pasteboard)
{
    if (!pasteboard)
        return false;
    if (pasteboard->types().contains(GraphicListType)) {
        const auto& convert = conversion().postScriptOfPastedList;
        // A list that cannot be converted or read is no failure yet: the ordinary picture types
        // are tried next.
        if (convert && initWithData(convert(pasteboard)))
            return true;
    }
    const QString type = pasteboard->availableTypeFromArray(readableTypes());
    return !type.isEmpty() && initWithData(pasteboard->dataForType(type));
}

void RotImage::setOwner(Image* owner)
{
    // This raw pointer is used at each drawing, so it must be reset before the graphic goes away.
    owner_ = owner;
    setDelegate(owner);
}

bool RotImage::drawRepresentation(ImageRep& rep, const NSRect& rect)
{
    DrawContext* context = DrawContext::current();
    if (!context)
        return false;
    // The saved state confines the owner's transform to this representation; without it the
    // transform would carry over into later drawing.
    context->gsave();
    if (owner_)
        owner_->doCTM(*context);
    rep.drawInRect(*context, rect);
    context->grestore();
    return true;
}
