/*
 * Binds a text effect and a Bezier path into one graphic that sets the string along the path, and
 * splits it into the two again. Binding copies the path's points and attributes first and then
 * lays the text's font, string and colour over them; unbinding builds two new graphics from the
 * same fields. The string is held as encoded bytes, which drawing and archiving use directly and
 * string() decodes. The font and fsize_ are kept in step, since drawing and the copy rectangle
 * rely on the size. Reading an archive must follow the order in which it was written.
 */
#include "effects/text/PathText.h"
#include "effects/text/GXGraphic.h"
#include "graphics/AttributeRows.h"
#include "graphics/GraphicCapabilities.h"
#include "graphics/GraphicDrawing.h"
#include "graphics/PSOperations.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/dps/DrawContext.h"
#include "platform/dps/FontService.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/StringTable.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QDebug>
#include <cmath>

QUILLO_DEFINE_CLASS(PathText, MPolyBez)
QUILLO_ARCHIVABLE(PathText, MPoly::ClassVersion)
QUILLO_CAPABILITIES(PathText, Capability::HoldsGraphics)

static const bool pathTextAttributesRegistered = (PathText::registerAttributes(), true);

QString PathText::title() const { return localized("vorlanLib", "Path Text"); }

// ---- Binding

bool PathText::initList(const QList<Ref<Graphic>>& list)
{
    if (list.size() != 2)
        return false;
    GXGraphic* text = nullptr;
    MBezier* path = nullptr;
    for (const Ref<Graphic>& graphic : list) {
        // The class test decides the role, so either order works. A path text is itself a Bezier
        // path and is excluded, so one cannot be bound into another. Two texts or two paths leave
        // one pointer null.
        if (auto* t = dynamic_cast<GXGraphic*>(graphic.get()))
            text = t;
        else if (auto* p = dynamic_cast<MBezier*>(graphic.get()); p && !graphic->isKindOf<PathText>())
            path = p;
    }
    // Tested before anything is changed, so a refused pair leaves this object as it was.
    if (!text || !path || !Windows1252Encoding::canEncode(text->string()))
        return false;
    // The path must come first: it calls init and takes over the path's attributes, which would
    // wipe out the text's font and colour if done later.
    initFromBez(path);
    initFromGxg(text);
    updateAllRects();
    return true;
}

void PathText::initFromBez(MBezier* path)
{
    init();
    becomeLike(path);
    // Kept so that transferSubGraphicsTo can give the same translation back to the path.
    translate2_ = path->translation();
    int length = 0;
    std::vector<float> points;
    std::vector<std::uint8_t> ops;
    // The points are copied out into local vectors, so later edits to the source path do not reach
    // this graphic.
    path->copyLength(&length, &points, &ops);
    setLength(length, points.data(), ops.data(), true);
}

void PathText::initFromGxg(GXGraphic* text)
{
    // An empty text hands over neither font nor string, but its oversampling and colour are still
    // taken.
    if (!text->string().isEmpty()) {
        setFont(text->font());
        string_ = Windows1252Encoding::encode(text->string());
    }
    changeOverSample(text->overSample());
    changeColor(text->textColor());
}

// ---- Text and font

QString PathText::string() const { return Windows1252Encoding::decode(string_); }

void PathText::setStringValue(const QString& text) { string_ = Windows1252Encoding::encode(text); }

void PathText::setFont(const Ref<Font>& font)
{
    // A null font is ignored and the old one stays, so callers may pass on a failed lookup or
    // conversion.
    if (!font)
        return;
    font_ = font;
    // The rectangles are refreshed after the size is stored because getCopyRect uses fsize_ as its
    // margin.
    fsize_ = font->pointSize();
    updateAllRects();
}

void PathText::changeFont()
{
    if (!font_)
        return;
    setFont(FontManager::shared().convertFont(*font_));
}

void PathText::getNewFontSize(const float* size)
{
    // A missing pointer, a missing font or an unusable size leaves everything unchanged; otherwise
    // the same face is fetched at the new size.
    if (size && font_ && Font::isUsablePointSize(*size))
        setFont(Font::fontWithName(font_->fontName(), *size));
}

void PathText::lookUpFont(const QString& name, float size)
{
    if (!name.isEmpty() && !FontService::shared().isStandIn(name)) {
        if (Ref<Font> font = Font::fontWithName(name, size)) {
            font_ = font;
            return;
        }
    }
    font_ = Font::userFontOfSize(size);
    qWarning("Font '%s' not available, using '%s'", qPrintable(name), font_ ? qPrintable(font_->fontName()) : "");
}

// ---- Drawing

// While a point is dragged or the graphic resized the path shows; otherwise the string alone, along it.
bool PathText::draw()
{
    DrawContext* ctx = DrawContext::current();
    if (DrawStatus == 1 || !ctx) {
        drawWhileCreating(nullptr);
        return true;
    }
    if (!font_ || string_.isEmpty())
        return true;
    // Transforms, font and colour stay inside this save and restore and do not leak into the next
    // graphic.
    ctx->gsave();
    doTransforms(0);
    ctx->selectfont(font_->fontName(), fsize_);
    setDrawingColor(*ctx, color().get());
    // The current path is emptied and filled with this graphic's own before the text is set,
    // because PSpathtext follows whatever path is current.
    VDnewpath();
    drawPath();
    PSpathtext(string_, 0);
    ctx->grestore();
    return true;
}

void PathText::getCopyRect()
{
    // A scaled width of 100.5 rounds up to 101; with a 12 point font the rectangle starts at -12
    // and is 101 + 24 = 125 wide.
    const float w = std::ceil(drawRect_.size.width * xscale_), h = std::ceil(drawRect_.size.height * yscale_);
    copyRect_ = NSIntegralRect(NSMakeRect(-fsize_, -fsize_, w + 2 * fsize_, h + 2 * fsize_));
}

void PathText::acceptColor(Ref<Color> color, NSPoint point)
{
    // A colour dropped beside the graphic is ignored; on a hit it becomes the text's colour, as
    // there is just one.
    if (hit(point))
        changeColor(std::move(color));
}

// ---- Unbinding

void PathText::transferSubGraphicsTo(const std::function<void(Graphic*, int)>& insert, int index) const
{
    Ref<MPolyBez> path = Graphic::make<MPolyBez>();
    path->init();
    path->becomeLike(const_cast<PathText*>(this));
    int length = 0;
    std::vector<float> points;
    std::vector<std::uint8_t> ops;
    // Copied the same way as in initFromBez, so the new path shares no points with this graphic.
    copyLength(&length, &points, &ops);
    path->setLength(length, points.data(), ops.data(), true);
    path->setTranslation(translate2_);
    path->updateAllRects();

    Ref<GXGraphic> text = Graphic::make<GXGraphic>();
    text->init();
    text->setBounds(bounds_);
    text->setFont(font_);
    text->setStringValue(string());
    text->setTextColor(color());
    // Measured only after the bounds, font and string are in place.
    text->getDrawRectFromScratch();
    text->getReadyToDisplay();

    path->select();
    text->select();
    // The receiver gets bare pointers and must take its own references, because the local ones end
    // with this method. Both go in at the same index, so in a list the text inserted second pushes
    // the path one place back.
    insert(path.get(), index);
    insert(text.get(), index);
}

QList<Ref<Graphic>> PathText::takenApart() const
{
    QList<Ref<Graphic>> parts;
    // The index is ignored here: parts are appended in the order of the calls, the path and then
    // the text.
    transferSubGraphicsTo([&parts](Graphic* part, int) { parts.append(Ref<Graphic>(part)); }, 0);
    return parts;
}

// ---- Archive

void PathText::encodeWithCoder(Archiver& coder) const
{
    MPolyBez::encodeWithCoder(coder);
    // Each length is written before its bytes, since initWithCoder needs it to know how much to
    // read.
    coder.encodeValues("fi", fsize_, int(string_.size()));
    coder.encodeArrayOfObjCType("c", int(string_.size()), string_.constData());
    // Without a font a name of length 0 is written, which lookUpFont answers with the user font on
    // reading.
    const QByteArray name = font_ ? font_->fontName().toLatin1() : QByteArray();
    coder.encodeValues("i", int(name.size()));
    coder.encodeArrayOfObjCType("c", int(name.size()), name.constData());
}

namespace {

// A counted run of bytes; a count below 0, past the bytes left or over the maximum refuses the file.
QByteArray readCountedBytes(Unarchiver& coder, int count, int most, const char* what)
{
    // The limit itself is allowed: a font name of 1024 bytes passes and one of 1025 is refused.
    // Both checks come before the buffer is allocated.
    if (count < 0 || count > most)
        coder.raiseDamaged(QStringLiteral("a %1 of %2 bytes").arg(QLatin1String(what)).arg(count));
    coder.checkCount(count);
    QByteArray bytes(count, '\0');
    coder.decodeArrayOfObjCType("c", count, bytes.data());
    return bytes;
}

}

void PathText::initWithCoder(Unarchiver& coder)
{
    MPolyBez::initWithCoder(coder);
    int length = 0;
    coder.decodeValues("fi", &fsize_, &length);
    string_ = readCountedBytes(coder, length, MaxArchivedString, "path text");
    int nameLength = 0;
    coder.decodeValues("i", &nameLength);
    const QByteArray name = readCountedBytes(coder, nameLength, MaxArchivedFontName, "font name");
    // Mended before the lookup, so that font_ is made at the same size that fsize_ holds.
    if (!Font::isUsablePointSize(fsize_))
        fsize_ = Font::DefaultUserFontSize;
    lookUpFont(QString::fromLatin1(name), fsize_);
}

void PathText::registerAttributes()
{
    AttributeRows<PathText> t;
    // Registered without an argument type, since changeFont takes none and gets the new font from
    // the font manager.
    t.setter("changeFont:", AttributeType::None, &PathText::changeFont);
    t.getter("font", &PathText::font);
    t.setter("setFont:", &PathText::setFont);
    t.getter("textColor", &PathText::textColor);
    t.setter("changeTextColor:", &PathText::changeTextColor);
    t.setter("getNewFontSize:", &PathText::getNewFontSize);
}
