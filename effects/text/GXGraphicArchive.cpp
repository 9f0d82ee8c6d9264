/*
 * Writes a text graphic to an archive and rebuilds it from one, in either of two layouts chosen by
 * the stored class version. The fields have no labels, so reading must follow the writing order
 * exactly: the MetaGraphic part, the text and font data, then kern values only if the kerning flag
 * is on. Both read paths end by choosing a font and passing the kern values through a repair step.
 * Derived state is rebuilt only after that, once text, font and kerning are in place.
 */
#include "effects/text/GXGraphicArchive.h"
#include "effects/text/GXGraphic.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/dps/FontService.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QDebug>
#include <cmath>
#include <vector>

void GXGraphicArchive::encodeWithCoder(const GXGraphic& textEffect, Archiver& coder)
{
    // The kerning flag must be off before the MetaGraphic part is written when there is no kern
    // array, because the reader uses that flag to decide whether kern values follow.
    auto* self = const_cast<GXGraphic*>(&textEffect);
    if (!textEffect.kernArray_)
        self->gxFlags_.set(GXGraphic::UseKern, false);
    textEffect.MetaGraphic::encodeWithCoder(coder);
    coder.encodeValues("@@f", makeRef<String>(textEffect.string_),
                       makeRef<String>(textEffect.font_ ? textEffect.font_->fontName() : QString()),
                       textEffect.fontSize());
    if (textEffect.useKern()) {
        // The reader takes the count from the text length, so exactly one value per UTF-16 unit is
        // written: five units with three kern values give those three and then two zeros, and
        // surplus values are dropped.
        std::vector<float> values(std::size_t(textEffect.string_.size()), 0.0f);
        std::copy_n(textEffect.kernArray_->begin(), std::min(values.size(), textEffect.kernArray_->size()),
                    values.begin());
        coder.encodeArrayOfObjCType("f", int(values.size()), values.data());
    }
}

void GXGraphicArchive::initWithCoder(GXGraphic& textEffect, Unarchiver& coder)
{
    textEffect.MetaGraphic::initWithCoder(coder);
    const int version = coder.versionForClassName(QStringLiteral("GXGraphic"));
    if (version < 0)
        coder.raiseDamaged(QStringLiteral("the archive holds no version of GXGraphic"));
    // Version 400 is the first with the text and font name stored as objects; 399 and below hold
    // counted byte arrays and a font family with traits and weight.
    if (version >= 400)
        readCurrentText(textEffect, coder);
    else
        readOldText(textEffect, coder, version);
    textEffect.reestablishVars();
    textEffect.getReadyToDisplay();
}

void GXGraphicArchive::readCurrentText(GXGraphic& textEffect, Unarchiver& coder)
{
    Ref<String> text, fontName;
    float size = 0;
    coder.decodeValues("@@f", &text, &fontName, &size);
    textEffect.string_ = text ? text->string() : QString();
    lookUpArchivedFont(textEffect, fontName ? fontName->string() : QString(), textEffect.usableArchivedSize(size));
    if (textEffect.useKern())
        readKernValues(textEffect, coder, int(textEffect.string_.size()));
}

void GXGraphicArchive::readOldText(GXGraphic& textEffect, Unarchiver& coder, int version)
{
    float size = 0;
    int unused1 = 0, unused2 = 0, textBytes = 0;
    coder.decodeValues("fiii", &size, &unused1, &unused2, &textBytes);
    size = textEffect.usableArchivedSize(size);
    // The count comes from the archive, so it is checked before it sizes the buffer.
    coder.checkCount(textBytes);
    QByteArray bytes(textBytes, '\0');
    coder.decodeArrayOfObjCType("c", textBytes, bytes.data());
    textEffect.string_ = Windows1252Encoding::decode(bytes);
    long traits = 0;
    int weight = 0, familyBytes = 0;
    coder.decodeValues("lii", &traits, &weight, &familyBytes);
    coder.checkCount(familyBytes);
    QByteArray family(familyBytes, '\0');
    coder.decodeArrayOfObjCType("c", familyBytes, family.data());
    textEffect.font_
        = FontManager::shared().fontWithFamily(Windows1252Encoding::decode(family), int(traits), weight, size);
    if (!textEffect.font_)
        textEffect.font_ = Font::userFontOfSize(size);
    // The old layout has one kern value per text byte, so the count is the stored byte count.
    if (textEffect.useKern())
        readKernValues(textEffect, coder, textBytes);
    if (version <= 309)
        textEffect.getDrawRectFromScratch();
}

void GXGraphicArchive::readKernValues(GXGraphic& textEffect, Unarchiver& coder, int count)
{
    coder.checkCount(count);
    if (count == 0) {
        textEffect.kernArray_.reset();
        return;
    }
    std::vector<float> values(std::size_t(count), 0.0f);
    coder.decodeArrayOfObjCType("f", count, values.data());
    textEffect.mendKernValues(values);
    textEffect.kernArray_ = std::move(values);
}

void GXGraphicArchive::lookUpArchivedFont(GXGraphic& textEffect, const QString& name, float size)
{
    FontService& fonts = FontService::shared();
    // A name kept in the note wins over the archived one: a graphic saved while its font was
    // missing archives the name of the user font that replaced it, and only the note still holds
    // the wanted name.
    if (textEffect.fontNameInNote() && !textEffect.note_.isEmpty() && !fonts.isStandIn(textEffect.note_)) {
        textEffect.font_ = Font::fontWithName(textEffect.note_, size);
        return;
    }
    if (!name.isEmpty() && !fonts.isStandIn(name)) {
        textEffect.font_ = Font::fontWithName(name, size);
        return;
    }
    qWarning().noquote() << QStringLiteral("%1: font not found, using your default font").arg(name);
    // The wanted name stays in the note (never over a note of the user's), so that the font comes back
    // once it is installed.
    if (textEffect.note_.isNull()) {
        textEffect.setNote(name);
        textEffect.gxFlags_.set(GXGraphic::FontNameInNote, true);
    } else {
        textEffect.gxFlags_.set(GXGraphic::FontNameInNote, false);
    }
    textEffect.font_ = Font::userFontOfSize(size);
}

float GXGraphicArchive::usableArchivedSize(float size)
{
    if (Font::isUsablePointSize(size))
        return size;
    qWarning("A text effect's font size of %g reads as %g", double(size), double(Font::DefaultUserFontSize));
    return Font::DefaultUserFontSize;
}

void GXGraphicArchive::mendKernValues(std::vector<float>& values)
{
    // Negative kerns are kept, and so is a value exactly at the limit; the finite test comes first
    // because a NaN would pass the size comparison.
    for (float& value : values)
        if (!std::isfinite(value) || std::fabs(value) > Font::MaxPointSize) {
            qWarning("A text effect's kern value of %g reads as 0", double(value));
            value = 0;
        }
}
