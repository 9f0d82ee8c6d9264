/*
 * Fills a text-effects graphic from older binary records in which colours are stored as grey
 * levels and scales as percentages. The two scales and a byte count come from the outer stream,
 * and the counted bytes become a second stream that five readers consume in turn. The readers
 * share no state but the graphic and the position in that inner stream, so their order is the
 * record's layout. Rectangles are worked out last, from the finished fields. The factories at the
 * end differ in where the bytes come from and in whether damage reaches the caller as an exception
 * or as null.
 */
#include "effects/text/GXGraphicLegacy.h"
#include "effects/text/GXGraphic.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/text/FontManager.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include "platform/foundation/Windows1252Encoding.h"
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>

namespace {

Ref<Color> grey(float white) { return Color::calibratedWhite(white, 1); }

// A counted run of bytes, the count checked against what the stream still holds.
QByteArray readCountedBytes(Unarchiver& coder, int count)
{
    coder.checkCount(count);
    return coder.decodeBytes(count);
}

// The copy offsets are divided by the scales: a zero or non-finite scale can only come from damage.
float scaleFromPercent(Unarchiver& coder, float percent)
{
    const float scale = percent / 100;
    // An infinite or NaN percentage stays so after the division and is caught here; 150 gives 1.5
    // and passes.
    if (!std::isfinite(scale) || scale == 0)
        coder.raiseDamaged(QStringLiteral("an effect record with a scale of %1 %").arg(double(percent)));
    return scale;
}

}

void GXGraphicLegacy::readGXGinfo(GXGraphic& textEffect, Unarchiver& coder)
{
    float xPercent = 0, yPercent = 0;
    int count = 0;
    coder.decodeValues("ffi", &xPercent, &yPercent, &count);
    // Both scales must be set before the inner readers run, because readLegacyCopiesAndShadow
    // divides by them.
    textEffect.xscale_ = scaleFromPercent(coder, xPercent);
    textEffect.yscale_ = scaleFromPercent(coder, yPercent);
    const QByteArray record = readCountedBytes(coder, count);

    // The inner stream holds just the counted bytes, so a damaged field in it cannot read on into
    // what follows in the outer stream.
    Unarchiver inner(record);
    // The text comes first in the record, and readLegacyKerning also needs string_ to size its
    // array.
    readLegacyText(textEffect, inner);
    readLegacyKerning(textEffect, inner);
    readLegacyFillAndOutline(textEffect, inner);
    readLegacyCopiesAndShadow(textEffect, inner);
    readLegacyShapes(textEffect, inner);
    // Has to follow all five readers, since they store copies_.number, fill_.numSteps and
    // rose_.number straight from the stream.
    textEffect.boundCounts();

    textEffect.getDrawRectFromScratch();
    // Only the size is replaced and the origin of bounds_ stays. copyRect_ is read after
    // getDrawRectFromScratch, and the outer bounds come last because the rectangles have just
    // changed.
    textEffect.bounds_.size = textEffect.copyRect_.size;
    textEffect.drawRect_ = textEffect.bounds_;
    textEffect.recalcOuterBounds();
}

void GXGraphicLegacy::readLegacyText(GXGraphic& textEffect, Unarchiver& inner)
{
    float storedRotation = 0, pointSize = 0, textGrey = 0, backgroundGrey = 0;
    int unused1 = 0, unused2 = 0, kind = 0, textBytes = 0;
    inner.decodeValues("ffffiiii", &storedRotation, &pointSize, &textGrey, &backgroundGrey, &unused1, &unused2, &kind,
                       &textBytes);
    // The size is made usable before either font lookup below takes it.
    pointSize = textEffect.usableArchivedSize(pointSize);
    // The record turns the opposite way: a stored 30 becomes -30.
    textEffect.rotation_ = -storedRotation;
    // A background of exactly 1, plain white, stands for no background and leaves the flag alone;
    // 0.5 turns it on with a mid grey.
    if (backgroundGrey != 1.0f) {
        textEffect.gx2Flags_.set(GXGraphic::UseBgColor, true);
        textEffect.bgColor_ = grey(backgroundGrey);
    }
    textEffect.textColor_ = grey(textGrey);
    textEffect.effect_ = kind;
    textEffect.string_ = Windows1252Encoding::decode(readCountedBytes(inner, textBytes));

    long traits = 0;
    int weight = 0, familyBytes = 0;
    inner.decodeValues("lii", &traits, &weight, &familyBytes);
    const QString family = Windows1252Encoding::decode(readCountedBytes(inner, familyBytes));
    textEffect.font_ = FontManager::shared().fontWithFamily(family, int(traits), weight, pointSize);
    // A family the font manager cannot supply falls back to the user font at the same size, so the
    // text stays readable.
    if (!textEffect.font_)
        textEffect.font_ = Font::userFontOfSize(pointSize);
    textEffect.reestablishVars();
}

// Fewer kern values than characters leave the rest at 0.
void GXGraphicLegacy::readLegacyKerning(GXGraphic& textEffect, Unarchiver& inner)
{
    int kerning = 0, count = 0;
    inner.decodeValues("ci", &kerning, &count);
    // The count has already been consumed here, so leaving early keeps the stream in step for the
    // next reader.
    if (!kerning)
        return;
    // Checked before the count sizes the vector or drives the loop.
    inner.checkCount(count);
    textEffect.gxFlags_.set(GXGraphic::UseKern, true);
    // The longer of the two lengths wins: 7 values for 5 characters keep 7 slots, so the loop
    // below cannot write past the end.
    std::vector<float> values(std::size_t(std::max<qsizetype>(count, textEffect.string_.size())), 0.0f);
    for (int i = 0; i < count; ++i)
        inner.decodeValues("f", &values[std::size_t(i)]);
    textEffect.mendKernValues(values);
    textEffect.kernArray_ = std::move(values);
}

void GXGraphicLegacy::readLegacyFillAndOutline(GXGraphic& textEffect, Unarchiver& inner)
{
    float outlineGrey = 0, fillStartGrey = 0, fillEndGrey = 0;
    int fill = 0, outline = 0, topCopy = 0, clip = 0;
    // Widths, direction and step count go straight into the graphic, while greys and flags pass
    // through locals because they need converting.
    inner.decodeValues("fffffccccii", &outlineGrey, &fillStartGrey, &fillEndGrey, &textEffect.linewidth_,
                       &textEffect.fill_.lineWidth, &fill, &outline, &topCopy, &clip, &textEffect.fill_.direction,
                       &textEffect.fill_.numSteps);
    textEffect.borderColor_ = grey(outlineGrey);
    textEffect.fill_.startColor = grey(fillStartGrey);
    textEffect.fill_.endColor = grey(fillEndGrey);
    textEffect.gxFlags_.set(GXGraphic::UseFill, fill);
    textEffect.gxFlags_.set(GXGraphic::UseOutline, outline);
    // One stored flag governs both the fill and the outline of the top copy.
    textEffect.gxFlags_.set(GXGraphic::FillTopCopy, topCopy);
    textEffect.gxFlags_.set(GXGraphic::OutlineTopCopy, topCopy);
    textEffect.gx2Flags_.set(GXGraphic::ClipWithLines, clip);
    // The record has no field for what lies under the lines, so white and an enabled flag are
    // supplied for each graphic read.
    textEffect.fill_.underLineColor = grey(1);
    textEffect.gx2Flags_.set(GXGraphic::FillUnderLines, true);
    if (outline && !fill)
        textEffect.gxFlags_.set(GXGraphic::FillIfNeeded, true);
}

// The record's copy offsets are in unscaled units, and its y and shadow x point the other way.
void GXGraphicLegacy::readLegacyCopiesAndShadow(GXGraphic& textEffect, Unarchiver& inner)
{
    int copies = 0;
    float startGrey = 0, endGrey = 0, dx = 0, dy = 0;
    inner.decodeValues("cffffi", &copies, &startGrey, &endGrey, &dx, &dy, &textEffect.copies_.number);
    textEffect.gxFlags_.set(GXGraphic::UseMultiple, copies);
    textEffect.copies_.startColor = grey(startGrey);
    textEffect.copies_.endColor = grey(endGrey);
    // An offset of 30 at a scale of 1.5 is stored as 20, and the same dy as -20.
    textEffect.copies_.deltaX = dx / textEffect.xscale_;
    textEffect.copies_.deltaY = -dy / textEffect.yscale_;

    float shadowGrey = 0, shadowX = 0;
    int shadow = 0, shadowOffset = 0;
    inner.decodeValues("ffffcc", &shadowGrey, &shadowX, &textEffect.shadow_.y, &textEffect.shadow_.offset, &shadow,
                       &shadowOffset);
    textEffect.shadow_.color = grey(shadowGrey);
    textEffect.shadow_.x = -shadowX;
    textEffect.gxFlags_.set(GXGraphic::UseShadow, shadow);
    // Set whether or not the shadow is in use; UseShadow alone carries the record's choice.
    textEffect.gxFlags_.set(GXGraphic::ShadowTopCopy, true);
    textEffect.gxFlags_.set(GXGraphic::UseShadowOffset, shadowOffset);
}

void GXGraphicLegacy::readLegacyShapes(GXGraphic& textEffect, Unarchiver& inner)
{
    int skew = 0, centre = 0, defaultRadius = 0;
    // The shear values are kept even when the flag is off, and must be read in any case to reach
    // the fields behind them.
    inner.decodeValues("cff", &skew, &textEffect.skew_.xShear, &textEffect.skew_.yShear);
    textEffect.gxFlags_.set(GXGraphic::UseSkew, skew);
    inner.decodeValues("ccf", &centre, &defaultRadius, &textEffect.radial_.radius);
    textEffect.gxFlags_.set(GXGraphic::AutoCenter, centre);
    textEffect.gxFlags_.set(GXGraphic::UseDefaultRadius, defaultRadius);
    float startGrey = 0, endGrey = 0;
    inner.decodeValues("ifff", &textEffect.rose_.number, &startGrey, &endGrey, &textEffect.rose_.angle);
    textEffect.rose_.startColor = grey(startGrey);
    textEffect.rose_.endColor = grey(endGrey);
}

Ref<GXGraphic> GXGraphicLegacy::newFromGravixGraphic(const QByteArray& record)
{
    // No version number precedes this form, and an exception from damaged bytes passes on to the
    // caller.
    Ref<GXGraphic> graphic = Graphic::make<GXGraphic>();
    Unarchiver coder(record);
    graphic->readGXGinfo(coder);
    return graphic;
}

Ref<GXGraphic> GXGraphicLegacy::newGXGfromGXImageData(const QByteArray& data, NSPoint point)
{
    try {
        Unarchiver coder(data);
        int version = 0;
        coder.decodeValues("i", &version);
        // A version above the latest known gives null before any of the record is read.
        if (version > GXGraphic::LatestGXImageVersion)
            return nullptr;
        Ref<GXGraphic> graphic = Graphic::make<GXGraphic>();
        graphic->readGXGinfo(coder);
        // Centring waits until the record has given the graphic its size.
        graphic->centerAt(point);
        return graphic;
    } catch (const Exception&) {
        // Damage ends in null, and the half-filled graphic is released with its reference.
        return nullptr;
    }
}

Ref<GXGraphic> GXGraphicLegacy::newGXGfromGXImageFile(const QString& path, NSPoint point)
{
    // A pipe or a device would block the read or never end it.
    const QFileInfo info(path);
    QFile file(path);
    // The tests stop at the first failure, so a path that is not a regular file is not opened, and
    // the size is checked before readAll loads everything.
    if (!info.isFile() || info.size() > Unarchiver::MaxCount || !file.open(QIODevice::ReadOnly))
        return nullptr;
    return GXGraphic::newGXGfromGXImageData(file.readAll(), point);
}

