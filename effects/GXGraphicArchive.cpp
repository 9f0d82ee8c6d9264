// The text-effects graphic's archive: the effect graphic's part, then the text, the font name and size,
// and the kern values when kerning is on. Archives before version 400 hold the text and the font family
// as counted byte strings.
#include "effects/GXGraphic.h"
#include "platform/appkit/FontManager.h"
#include "platform/dps/FontService.h"
#include "platform/dps/Windows1252Encoding.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <QDebug>
#include <cmath>
#include <vector>

void GXGraphic::encodeWithCoder(Archiver& coder) const
{
    auto* self = const_cast<GXGraphic*>(this);
    // useKern() decides below whether kernArray_ is dereferenced, so the flag has to be off when
    // there is no array. The const_cast is there because this mends the graphic itself while it is
    // being saved.
    if (!kernArray_)
        self->gxFlags_.set(UseKern, false);
    MetaGraphic::encodeWithCoder(coder);
    coder.encodeValues("@@f", makeRef<String>(string_), makeRef<String>(font_ ? font_->fontName() : QString()),
                       fontSize());
    if (useKern()) {
        // One float is written per UTF-16 unit of the text, because the reader takes the count
        // from the string's length and none is stored here. With 5 units and 3 kern values, those
        // 3 are written and then two zeros; surplus values are cut off.
        std::vector<float> values(std::size_t(string_.size()), 0.0f);
        std::copy_n(kernArray_->begin(), std::min(values.size(), kernArray_->size()), values.begin());
        coder.encodeArrayOfObjCType("f", int(values.size()), values.data());
    }
}

void GXGraphic::initWithCoder(Unarchiver& coder)
{
    MetaGraphic::initWithCoder(coder);
    // The version picks the layout of what follows in the stream, so it must be known before the
    // text is read.
    const int version = coder.versionForClassName(QStringLiteral("GXGraphic"));
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of GXGraphic"));
    if (version >= 400)
        readCurrentText(coder);
    else
        readOldText(coder, version);
    reestablishVars();
    // Measures the text to set the rectangles, so it has to come after the text, font and kern
    // values are in place.
    getReadyToDisplay();
}

void GXGraphic::readCurrentText(Unarchiver& coder)
{
    Ref<String> text, fontName;
    float size = 0;
    // The order and types must match the "@@f" that encodeWithCoder writes. Either object may come
    // back null, which reads as an empty string.
    coder.decodeValues("@@f", &text, &fontName, &size);
    string_ = text ? text->string() : QString();
    lookUpArchivedFont(fontName ? fontName->string() : QString(), usableArchivedSize(size));
    if (useKern())
        readKernValues(coder, int(string_.size()));
}

void GXGraphic::readOldText(Unarchiver& coder, int version)
{
    float size = 0;
    int unused1 = 0, unused2 = 0, textBytes = 0;
    // The two unused integers are read to move the stream on to the byte count.
    coder.decodeValues("fiii", &size, &unused1, &unused2, &textBytes);
    size = usableArchivedSize(size);
    // The count comes from the archive and is checked before it sizes a buffer; the family name
    // below is treated the same way.
    coder.checkCount(textBytes);
    QByteArray bytes(textBytes, '\0');
    coder.decodeArrayOfObjCType("c", textBytes, bytes.data());
    string_ = Windows1252Encoding::decode(bytes);
    long traits = 0;
    int weight = 0, familyBytes = 0;
    coder.decodeValues("lii", &traits, &weight, &familyBytes);
    coder.checkCount(familyBytes);
    QByteArray family(familyBytes, '\0');
    coder.decodeArrayOfObjCType("c", familyBytes, family.data());
    font_ = FontManager::shared().fontWithFamily(Windows1252Encoding::decode(family), int(traits), weight, size);
    if (!font_)
        font_ = Font::userFontOfSize(size);
    // Windows-1252 uses one byte per character, so the byte count also serves as the number of
    // kern values.
    if (useKern())
        readKernValues(coder, textBytes);
    // For these versions drawRect_ is derived again from the bounds. That needs the font and kern
    // values, hence its place at the end.
    if (version <= 309)
        getDrawRectFromScratch();
}

void GXGraphic::readKernValues(Unarchiver& coder, int count)
{
    coder.checkCount(count);
    // Empty text keeps no array at all, rather than an array of length zero.
    if (count == 0) {
        kernArray_.reset();
        return;
    }
    std::vector<float> values(std::size_t(count), 0.0f);
    coder.decodeArrayOfObjCType("f", count, values.data());
    mendKernValues(values);
    kernArray_ = std::move(values);
}

void GXGraphic::lookUpArchivedFont(const QString& name, float size)
{
    FontService& fonts = FontService::shared();
    // A note flagged as holding a font name is tried before the archived name, since it names the
    // font wanted before a substitute was put in. The default font is used when neither name is
    // available.
    if (fontNameInNote() && !note_.isEmpty() && !fonts.isStandIn(note_)) {
        font_ = Font::fontWithName(note_, size);
        return;
    }
    if (!name.isEmpty() && !fonts.isStandIn(name)) {
        font_ = Font::fontWithName(name, size);
        return;
    }
    qWarning().noquote() << QStringLiteral("%1: font not found, using your default font").arg(name);
    // The wanted name stays in the note (never over a note of the user's), so that the font comes back
    // once it is installed.
    if (note_.isNull()) {
        setNote(name);
        gxFlags_.set(FontNameInNote, true);
    } else {
        gxFlags_.set(FontNameInNote, false);
    }
    font_ = Font::userFontOfSize(size);
}

float GXGraphic::usableArchivedSize(float size)
{
    if (Font::isUsablePointSize(size))
        return size;
    qWarning("A text effect's font size of %g reads as %g", double(size), double(Font::DefaultUserFontSize));
    return Font::DefaultUserFontSize;
}

void GXGraphic::mendKernValues(std::vector<float>& values)
{
    // The isfinite test is needed for NaN, which compares false with the limit and would slip
    // through. A value of exactly MaxPointSize, positive or negative, is kept.
    for (float& value : values)
        if (!std::isfinite(value) || std::fabs(value) > Font::MaxPointSize) {
            qWarning("A text effect's kern value of %g reads as 0", double(value));
            value = 0;
        }
}
