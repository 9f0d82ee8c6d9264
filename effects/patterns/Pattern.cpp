#include "effects/patterns/Pattern.h"
#include "graphics/SwapBits.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableString.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(Pattern, Object)
QUILLO_ARCHIVABLE(Pattern, Pattern::ClassVersion)

namespace {

Pattern::TileCodeMaker& tileCodeMaker()
{
    static Pattern::TileCodeMaker maker;
    return maker;
}

float stepOrMinimum(float step)
{
    return step == 0 ? Pattern::MinimumStep : step;
}

}

Pattern::Pattern(const QString& name, const float bbox[4], int tilingType, float xStep, float yStep,
                 QList<Ref<Graphic>> graphics)
    : xStep_(stepOrMinimum(xStep)), yStep_(stepOrMinimum(yStep)), name_(name), graphics_(std::move(graphics)),
      paintType_(1), tilingType_(tilingType & 3)
{
    setBBox(bbox);
    createProcedure();
}

Ref<Pattern> Pattern::deepCopy() const
{
    QList<Ref<Graphic>> copies;
    copies.reserve(graphics_.size());
    for (const Ref<Graphic>& graphic : graphics_)
        copies.append(graphic->deepCopy());
    return makeRef<Pattern>(name_, bbox_, tilingType_, xStep_, yStep_, std::move(copies));
}

void Pattern::setTileCodeMaker(TileCodeMaker maker)
{
    tileCodeMaker() = std::move(maker);
}

QString Pattern::getCode() const
{
    if (!tileCodeMaker())
        return {};
    const TileScope scope(*this, true);
    return tileCodeMaker()(*this);
}

void Pattern::createProcedure()
{
    initialized_ = false;
    ++revision_;
    paintProc_ = definitionText();
}

QString Pattern::definitionText() const
{
    QString text;
    text += QStringLiteral("<<\n");
    text += QString::asprintf("/PaintType %d /PatternType 1 /TilingType %d\n", paintType_, tilingType_);
    text += QString::asprintf("/BBox [%f %f %f %f]\n", 0.0, 0.0, double(patternWidth()), double(patternHeight()));
    text += QString::asprintf("/XStep %f /YStep %f\n", double(xStep_), double(yStep_));
    text += QStringLiteral("/PaintProc {\nbegin\n");
    text += getCode();
    text += QStringLiteral("\nend\n}\n");
    text += QStringLiteral(">>\n");
    text += QStringLiteral("matrix  makepattern /%1 exch def\n").arg(name_);
    return text;
}

void Pattern::setPatternName(const QString& name)
{
    if (name == name_ && !name_.isNull())
        return;
    name_ = name;
    createProcedure();
}

void Pattern::setBBox(const float box[4])
{
    for (int i = 0; i < 4; ++i)
        bbox_[i] = box[i];
    ++revision_;
}

void Pattern::setTilingType(int type)
{
    tilingType_ = type & 3;
    createProcedure();
}

// ---- Archive

void Pattern::writePatFlags(Archiver& coder) const
{
    coder.encodeValues("IICC", std::uint32_t(paintType_), std::uint32_t(tilingType_), initialized_, cantOverwrite_);
}

void Pattern::readPatFlags(Unarchiver& coder)
{
    std::uint32_t paint = 0, tiling = 0;
    std::uint8_t initialized = 0, cantOverwrite = 0;
    coder.decodeValues("IICC", &paint, &tiling, &initialized, &cantOverwrite);
    paintType_ = int(paint & 3);
    tilingType_ = int(tiling & 3);
    initialized_ = initialized & 1;
    cantOverwrite_ = cantOverwrite & 1;
}

// The flag word of the oldest patterns, bit 0 first: paint type 2 bits, tiling type 2, initialized 1,
// cantOverwrite 1, then the folder.
void Pattern::setFlagsWord(std::uint32_t word)
{
    paintType_ = int(word & 3);
    tilingType_ = int((word >> 2) & 3);
    initialized_ = (word >> 4) & 1;
    cantOverwrite_ = (word >> 5) & 1;
}

void Pattern::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    writePatFlags(coder);
    coder.encodeValues("iffffff", xuid_, bbox_[0], bbox_[1], bbox_[2], bbox_[3], xStep_, yStep_);
    QList<Ref<Object>> graphics(graphics_.cbegin(), graphics_.cend());
    // The definition is always the one the tile gives now, never text read from outside.
    coder.encodeValues("@@@", makeRef<String>(name_), makeRef<MutableString>(paintProc_.isNull() ? definitionText() : paintProc_),
                       makeRef<MutableArray>(std::move(graphics)));
    coder.encodeObject(color_);
}

void Pattern::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    const int version = coder.versionForClassName(QStringLiteral("Pattern"));
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of Pattern"));
    if (version < 300) {
        std::uint32_t word = 0;
        coder.decodeValues("iiffffff", &word, &xuid_, &bbox_[0], &bbox_[1], &bbox_[2], &bbox_[3], &xStep_, &yStep_);
        setFlagsWord(VDSwapIntBitFields(word));
    } else {
        readPatFlags(coder);
        coder.decodeValues("iffffff", &xuid_, &bbox_[0], &bbox_[1], &bbox_[2], &bbox_[3], &xStep_, &yStep_);
    }
    whereStored_ = UserFolder;
    if (version >= 400) {
        Ref<String> name, definition;
        coder.decodeValues("@@", &name, &definition);
        name_ = name ? name->string() : QString(QLatin1String(""));
        paintProc_ = definition ? definition->string() : QString();
    } else {
        QByteArray name, definition;
        int unused = 0;
        coder.decodeValues("*i*", &name, &unused, &definition);
        name_ = textFromCString(name);
        paintProc_ = definition.isNull() ? QString() : textFromCString(definition);
    }
    // A tile graphic of a class this program does not have (or one that is damaged) is left out, so
    // that the rest of the tile still draws.
    QStringList leftOut;
    const Ref<Object> graphics = coder.decodeCollectionSkippingUnreadable(&leftOut);
    for (const QString& why : leftOut)
        qWarning("PATTERN: %s: a graphic of its tile is left out: %s", qPrintable(name_), qPrintable(why));
    graphics_ = typedElementsOfList<Graphic>(graphics, "pattern's graphic list");
    // The stored definition is outside text written into every PostScript job: it is rebuilt from the
    // tile at first use instead. A pattern read has been sent to no context of this session.
    paintProc_ = QString();
    initialized_ = false;
    ++revision_;
    color_ = version < 400 ? Graphic::decodeNXColor(coder) : coder.decodeObjectOfClass<Color>();
    for (const Ref<Graphic>& graphic : graphics_)
        graphic->changeOverSample(false);
}
