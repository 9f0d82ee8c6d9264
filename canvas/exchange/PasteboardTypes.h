#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include "platform/foundation/Ref.h"

class Graphic;
class Pasteboard;

// The exchange types of pages and how a paste chooses among the types a pasteboard offers.
inline const QString GraphicListPboardType = QStringLiteral("VorlanDesign Graphic ListType");
// PNG for the other programs of the desktop, rendered like the TIFF type; its name is its MIME name.
inline const QString PNGPboardType = QStringLiteral("image/png");
// Named patterns dragged from the pattern palettes.
inline const QString PatternPboardType = QStringLiteral("Vorlan Pattern Drag and Drop Type");
// Embedding markers of another program's object embedding. This program writes no data for them, so
// it never offers them.
inline const QString QOBPboardType = QStringLiteral("Quillo_QOB");
inline const QString QOBApplicationInfoPboardType = QStringLiteral("QOB_ApplicationInfoPboardType");

// Whether the list holds the type (an empty list holds none).
bool IncludesType(const QStringList& types, const QString& type);
// The first wanted type, in the wanted order, that the offered list holds; empty when none.
QString MatchTypes(const QStringList& offered, const QStringList& wanted);
// RTF when offered, else plain text when offered, else empty.
QString TextPasteType(const QStringList& offered);
// A text type, else a type the image graphic reads.
QString ForeignPasteType(const QStringList& offered);
// The graphic-list type when offered, else ForeignPasteType.
QString DrawPasteType(const QStringList& offered);
// The graphic-list, PostScript and TIFF types.
const QStringList& TypesDrawExports();

// How the image graphic, which lives above the pages, reads pasted images: the types it reads and
// the maker of an image graphic from a pasteboard. Until it is set no image type is pasted.
struct ImagePasting {
    QStringList readableTypes;
    std::function<Ref<Graphic>(Pasteboard*)> make;

    static const ImagePasting& shared();
    static void setShared(ImagePasting pasting);
};
