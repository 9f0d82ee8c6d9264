/*
 * Turns a tile of graphics into PostScript text that defines a tiling pattern, sends that text to
 * drawing contexts, and reads and writes the pattern in archives. createProcedure builds the text
 * through getCode and the installed tile code maker; set() sends it where the context lacks the
 * current revision and then selects the pattern. Raising revision_ is therefore what makes a
 * context receive the definition again. Questions about the table, files and tiles go straight to
 * PatternRegistry, PatternFiles and PatternTiles.
 */
#include "effects/patterns/Pattern.h"
#include "effects/patterns/PatternFiles.h"
#include "graphics/PSOperations.h"
#include "graphics/drawAll.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/SwapBits.h"
#include "graphics/VDDefaults.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/ListConversion.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableString.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/dps/DrawContext.h"

QUILLO_DEFINE_CLASS(Pattern, Object)
QUILLO_ARCHIVABLE(Pattern, Pattern::ClassVersion)
QUILLO_CAPABILITIES(Pattern, Capability::IsPattern)

namespace {

Pattern::TileCodeMaker& tileCodeMaker()
{
    static Pattern::TileCodeMaker maker;
    return maker;
}

// PostScript does not allow an XStep or YStep of 0 in a tiling pattern; negative steps pass
// through unchanged.
float stepOrMinimum(float step)
{
    return step == 0 ? Pattern::MinimumStep : step;
}

}

// The box must be set before createProcedure, which takes the tile's width and height from it.
// Only the low two bits of the tiling type are kept, so 5 becomes 1.
Pattern::Pattern(const QString& name, const float bbox[4], int tilingType, float xStep, float yStep,
                 QList<Ref<Graphic>> graphics)
    : xStep_(stepOrMinimum(xStep)), yStep_(stepOrMinimum(yStep)), name_(name), graphics_(std::move(graphics)),
      paintType_(1), tilingType_(tilingType & 3)
{
    setBBox(bbox);
    createProcedure();
}

// The copy is built by the constructor, so it gets its own definition text; colour, XUID, flags
// and folder are not carried over but start at their defaults.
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
    // The scope must stay open while the maker draws: set() asks isMakingTileCode, and patterns
    // used in the tile must then be selected without being defined.
    const TileScope scope(*this, true);
    return tileCodeMaker()(*this);
}

// Raising the revision along with the new text is what makes contexts that hold an earlier
// definition receive this one on the next set().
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
    // The tile's graphics are placed relative to its lower-left corner, so the box is moved to the
    // origin: a bbox_ of 10 20 60 50 gives a /BBox of 0 0 50 30.
    text += QString::asprintf("/BBox [%f %f %f %f]\n", 0.0, 0.0, double(patternWidth()), double(patternHeight()));
    text += QString::asprintf("/XStep %f /YStep %f\n", double(xStep_), double(yStep_));
    // The PostScript interpreter calls PaintProc with the pattern dictionary on the operand stack;
    // begin takes it off and opens it, and end closes it again.
    text += QStringLiteral("/PaintProc {\nbegin\n");
    text += getCode();
    text += QStringLiteral("\nend\n}\n");
    text += QStringLiteral(">>\n");
    // The name is put in without escaping; initProcInServer sends the text only if
    // isAcceptableName accepts the name.
    text += QStringLiteral("matrix  makepattern /%1 exch def\n").arg(name_);
    return text;
}

void Pattern::setPatternName(const QString& name)
{
    // A null name_ compares equal to an empty name in Qt, so the second test lets a pattern that
    // never had a name take an empty one and build its definition.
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

// ---- Defining and selecting a pattern in the current context

void Pattern::set()
{
    DrawContext* context = DrawContext::current();
    if (!context || !isUsableInCurrentTile(name_))
        return;
    // A paint procedure being made only selects the pattern: the job defines it beforehand.
    if (!isMakingTileCode()) {
        // Null means no text yet, as after reading from an archive. Building it raises revision_,
        // so it has to happen before the context is asked: a pattern just read goes from revision
        // 1 to 2 here.
        if (paintProc_.isNull())
            createProcedure();
        // Each context gets each definition once; a rebuilt definition is sent again.
        if (!context->hasDefinedPattern(name_, revision_)) {
            PSInit(*context);
            initProcInServer();
        }
        initialized_ = true;
    }
    PSSetPattern(name_);
}

// Works depth first: if A's tile uses B and B's uses C, the call for A writes C, then B, then A.
// Without a context, with an unacceptable name or while tile code is being made it sends nothing.
void Pattern::initProcInServer()
{
    DrawContext* context = DrawContext::current();
    if (!context || !isAcceptableName(name_) || isMakingTileCode())
        return;
    // The patterns being defined, innermost last: a guard should the tiles change while one is sent.
    static QStringList defining;
    if (defining.contains(name_))
        return;
    if (paintProc_.isNull())
        createProcedure();
    // The patterns the paint procedure selects must be defined before it: a paint procedure cannot
    // define them itself. They are the tile's patterns that do not lead back to this one.
    {
        // The destructor takes the name off the list even when sending an inner pattern throws;
        // otherwise this pattern could not be sent again in the process.
        struct Defining {
            explicit Defining(const QString& name) { defining.append(name); }
            ~Defining() { defining.removeLast(); }
        } guard(name_);
        for (const QString& used : tilePatternNames()) {
            const Ref<Pattern> pattern = patternForName(used);
            // Skips unregistered names, the pattern itself, those whose tiles lead back to this
            // one, which would recurse in a circle, and those the context already has at their
            // present revision.
            if (pattern && used != name_ && !pattern->tileLeadsTo(name_)
                && !context->hasDefinedPattern(used, pattern->revision()))
                pattern->initProcInServer();
        }
    }
    context->writePostScript(paintProc_.toLatin1());
    context->noteDefinedPattern(name_, revision_);
}

// ---- The registry, the folders, the files and the tiles

Pattern::Registry& Pattern::patternHash() { return PatternRegistry::table(); }
void Pattern::forgetRegistry() { PatternRegistry::forget(); }
int Pattern::patternCount() { return int(PatternRegistry::table().size()); }
Ref<Pattern> Pattern::patternForName(const QString& name) { return PatternRegistry::named(name); }
bool Pattern::patternExists(const QString& name) { return PatternRegistry::exists(name); }
bool Pattern::isPatternFile(const QString& extension) { return extension == FileExtension; }
void Pattern::setPatternNamed(const QString& name) { PatternRegistry::setNamed(name); }
bool Pattern::addPattern(const Ref<Pattern>& pattern) { return PatternRegistry::add(pattern); }
Ref<Pattern> Pattern::checkPattern(const Ref<Pattern>& pattern) { return PatternRegistry::check(pattern); }
bool Pattern::removePattern(const Ref<Pattern>& pattern) { return PatternRegistry::remove(pattern); }
QString Pattern::getPatternDir() { return PatternRegistry::userFolder(); }
QString Pattern::getLocalLibDirAlternate(bool network) { return PatternRegistry::libraryFolder(network); }
QString Pattern::getOwnPatterns() { return PatternRegistry::ownFolder(); }
QString Pattern::folderFor(int whereStored) { return PatternRegistry::folderFor(whereStored); }
QString Pattern::pathForPattern(const Pattern& pattern) { return PatternRegistry::pathFor(pattern); }
void Pattern::initializeHash(Registry& registry) { PatternRegistry::load(registry); }
void Pattern::loadDirEntries(const QString& folder, Registry& registry, int whereStored)
{
    PatternRegistry::loadFolder(folder, registry, whereStored);
}

bool Pattern::isAcceptableName(const QString& name) { return PatternFiles::isAcceptableName(name); }
QString Pattern::fileInFolder(const QString& folder, const QString& name) { return PatternFiles::fileInFolder(folder, name); }
void Pattern::refuseName(const QString& name) { PatternFiles::refuseName(name); }
QByteArray Pattern::dataForPattern(const Pattern& pattern) { return PatternFiles::data(pattern); }
Ref<Pattern> Pattern::readPatternFromData(const QByteArray& data) { return PatternFiles::fromData(data); }
bool Pattern::writePatternToFile(const Pattern& pattern, const QString& path) { return PatternFiles::write(pattern, path); }
bool Pattern::writePatternToOwnFile(const Pattern& pattern) { return PatternFiles::writeOwn(pattern); }
Ref<Pattern> Pattern::readPatternFromFile(const QString& path, bool offerRename)
{
    return PatternFiles::read(path, offerRename);
}
Ref<Pattern> Pattern::readPatternFromOldFile(const QString& path) { return PatternFiles::readOld(path); }
bool Pattern::writePatternToPasteboard(const Pattern& pattern, Pasteboard* pasteboard)
{
    return PatternFiles::writeToPasteboard(pattern, pasteboard);
}
Ref<Pattern> Pattern::readPatternFromPasteboard(Pasteboard* pasteboard) { return PatternFiles::readFromPasteboard(pasteboard); }

bool Pattern::isUsableInCurrentTile(const QString& name) { return PatternTiles::isUsableInCurrentTile(name); }
bool Pattern::isMakingTileCode() { return PatternTiles::isMakingTileCode(); }
QStringList Pattern::tilePatternNames() const { return PatternTiles::patternNamesOf(*this); }
bool Pattern::tileLeadsTo(const QString& name) const { return PatternTiles::leadsTo(*this, name); }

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
    // Masking keeps unexpected values in range: the types end up in 0 to 3 and the flags take only
    // bit 0.
    paintType_ = int(paint & 3);
    tilingType_ = int(tiling & 3);
    initialized_ = initialized & 1;
    cantOverwrite_ = cantOverwrite & 1;
}

// The flag word of the oldest patterns, bit 0 first: paint type 2 bits, tiling type 2, initialized 1,
// cantOverwrite 1, then the folder.
void Pattern::setFlagsWord(std::uint32_t word)
{
    // For the word 37 (binary 100101) paint type is 1, tiling type 1, initialized 0 and
    // cantOverwrite 1. The folder bits are not read.
    paintType_ = int(word & 3);
    tilingType_ = int((word >> 2) & 3);
    initialized_ = (word >> 4) & 1;
    cantOverwrite_ = (word >> 5) & 1;
}

// The order written here is the one initWithCoder reads for version 400: flags, XUID, box and
// steps, then name, definition and graphics, and the colour last.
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

// The version picks the layout in steps: below 300 the flags are packed in one word, below 400 the
// strings are C strings and the colour has its older form. Version 300 thus has separate flags but
// C strings.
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
        // The integer stands between the two strings and must be read to reach the definition.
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
