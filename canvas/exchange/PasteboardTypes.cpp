#include "canvas/exchange/PasteboardTypes.h"
#include "platform/appkit/pasteboard/Pasteboard.h"

namespace {
// The private type's MIME name is known from the start, so that a list another running copy of the
// program put on the system clipboard reads back under the type's own name.
[[maybe_unused]] const bool listTypeNamed = (Pasteboard::mimeTypeForType(GraphicListPboardType), true);
}

bool IncludesType(const QStringList& types, const QString& type)
{
    return types.contains(type);
}

QString MatchTypes(const QStringList& offered, const QStringList& wanted)
{
    for (const QString& type : wanted)
        if (IncludesType(offered, type))
            return type;
    return {};
}

QString TextPasteType(const QStringList& offered)
{
    if (IncludesType(offered, NSRTFPboardType))
        return NSRTFPboardType;
    if (IncludesType(offered, NSStringPboardType))
        return NSStringPboardType;
    return {};
}

QString ForeignPasteType(const QStringList& offered)
{
    QString type = TextPasteType(offered);
    return type.isEmpty() ? MatchTypes(offered, ImagePasting::shared().readableTypes) : type;
}

QString DrawPasteType(const QStringList& offered)
{
    return IncludesType(offered, GraphicListPboardType) ? GraphicListPboardType : ForeignPasteType(offered);
}

const QStringList& TypesDrawExports()
{
    static const QStringList types{GraphicListPboardType, NSPostScriptPboardType, NSTIFFPboardType};
    return types;
}

namespace {
ImagePasting& imagePasting()
{
    static ImagePasting pasting;
    return pasting;
}
}

const ImagePasting& ImagePasting::shared()
{
    return imagePasting();
}

void ImagePasting::setShared(ImagePasting pasting)
{
    imagePasting() = std::move(pasting);
}
