// The earlier product's text effects: "GXimage" files and the effect records of old documents, read
// into a text-effects graphic. Nothing is written in these forms.
#include "effects/GXGraphic.h"
#include "canvas/GravixImageFiles.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/FontManager.h"
#include "platform/dps/Windows1252Encoding.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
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
    if (!std::isfinite(scale) || scale == 0)
        coder.raiseDamaged(QStringLiteral("an effect record with a scale of %1 %").arg(double(percent)));
    return scale;
}

}

// The order of the calls is that of the data, and later steps lean on earlier ones: the copies
// divide by the scales, the kern values are matched to the length of string_, and the geometry is
// measured last.
void GXGraphic::readGXGinfo(Unarchiver& coder)
{
    float xPercent = 0, yPercent = 0;
    int count = 0;
    coder.decodeValues("ffi", &xPercent, &yPercent, &count);
    xscale_ = scaleFromPercent(coder, xPercent);
    yscale_ = scaleFromPercent(coder, yPercent);
    const QByteArray record = readCountedBytes(coder, count);

    // The record gets a reader of its own, so its counts are checked against its own bytes and not
    // against what follows it in the enclosing data.
    Unarchiver inner(record);
    readLegacyText(inner);
    readLegacyKerning(inner);
    readLegacyFillAndOutline(inner);
    readLegacyCopiesAndShadow(inner);
    readLegacyShapes(inner);
    // Comes after the last read, since the numbers of copies, fill steps and petals were taken
    // from the record as they stood.
    boundCounts();

    getDrawRectFromScratch();
    // Just the size is set here. The origin is left to the caller: newGXGfromGXImageData centres
    // the graphic on its point afterwards.
    bounds_.size = copyRect_.size;
    drawRect_ = bounds_;
    recalcOuterBounds();
}

void GXGraphic::readLegacyText(Unarchiver& inner)
{
    float storedRotation = 0, pointSize = 0, textGrey = 0, backgroundGrey = 0;
    int unused1 = 0, unused2 = 0, kind = 0, textBytes = 0;
    inner.decodeValues("ffffiiii", &storedRotation, &pointSize, &textGrey, &backgroundGrey, &unused1, &unused2, &kind,
                       &textBytes);
    pointSize = usableArchivedSize(pointSize);
    // The record's angle runs the other way: 30 becomes -30.
    rotation_ = -storedRotation;
    // A background of exactly 1, full white, counts as none and does not switch UseBgColor on.
    if (backgroundGrey != 1.0f) {
        gx2Flags_.set(UseBgColor, true);
        bgColor_ = grey(backgroundGrey);
    }
    textColor_ = grey(textGrey);
    // The kind is stored unchecked; one that emitPS does not list draws no text.
    effect_ = kind;
    string_ = Windows1252Encoding::decode(readCountedBytes(inner, textBytes));

    long traits = 0;
    int weight = 0, familyBytes = 0;
    inner.decodeValues("lii", &traits, &weight, &familyBytes);
    const QString family = Windows1252Encoding::decode(readCountedBytes(inner, familyBytes));
    font_ = FontManager::shared().fontWithFamily(family, int(traits), weight, pointSize);
    // emitPS draws nothing without a font, so a family that cannot be found falls back to the user
    // font at the same size.
    if (!font_)
        font_ = Font::userFontOfSize(pointSize);
    reestablishVars();
}

// Fewer kern values than characters leave the rest at 0.
void GXGraphic::readLegacyKerning(Unarchiver& inner)
{
    int kerning = 0, count = 0;
    inner.decodeValues("ci", &kerning, &count);
    if (!kerning)
        return;
    // Checked before the array is sized, so a damaged count cannot ask for a huge or negative one.
    inner.checkCount(count);
    gxFlags_.set(UseKern, true);
    // Takes the longer length: 3 values for 5 characters give 5 entries, the last two 0, while 5
    // values for 3 characters are all kept so that the stream is read past them.
    std::vector<float> values(std::size_t(std::max<qsizetype>(count, string_.size())), 0.0f);
    for (int i = 0; i < count; ++i)
        inner.decodeValues("f", &values[std::size_t(i)]);
    mendKernValues(values);
    kernArray_ = std::move(values);
}

void GXGraphic::readLegacyFillAndOutline(Unarchiver& inner)
{
    float outlineGrey = 0, fillStartGrey = 0, fillEndGrey = 0;
    int fill = 0, outline = 0, topCopy = 0, clip = 0;
    inner.decodeValues("fffffccccii", &outlineGrey, &fillStartGrey, &fillEndGrey, &linewidth_, &fill_.lineWidth, &fill,
                       &outline, &topCopy, &clip, &fill_.direction, &fill_.numSteps);
    borderColor_ = grey(outlineGrey);
    fill_.startColor = grey(fillStartGrey);
    fill_.endColor = grey(fillEndGrey);
    gxFlags_.set(UseFill, fill);
    gxFlags_.set(UseOutline, outline);
    // The record has one flag for both, so fill and outline are limited to the top copy together
    // or not at all.
    gxFlags_.set(FillTopCopy, topCopy);
    gxFlags_.set(OutlineTopCopy, topCopy);
    gx2Flags_.set(ClipWithLines, clip);
    fill_.underLineColor = grey(1);
    gx2Flags_.set(FillUnderLines, true);
    // An outline without fill becomes one whose inside is painted by runPasses, so the text does
    // not turn hollow.
    if (outline && !fill)
        gxFlags_.set(FillIfNeeded, true);
}

// The record's copy offsets are in unscaled units, and its y and shadow x point the other way.
void GXGraphic::readLegacyCopiesAndShadow(Unarchiver& inner)
{
    int copies = 0;
    float startGrey = 0, endGrey = 0, dx = 0, dy = 0;
    inner.decodeValues("cffffi", &copies, &startGrey, &endGrey, &dx, &dy, &copies_.number);
    gxFlags_.set(UseMultiple, copies);
    copies_.startColor = grey(startGrey);
    copies_.endColor = grey(endGrey);
    // scaleFromPercent has already refused a zero scale, so neither division is by zero.
    copies_.deltaX = dx / xscale_;
    copies_.deltaY = -dy / yscale_;

    float shadowGrey = 0, shadowX = 0;
    int shadow = 0, shadowOffset = 0;
    inner.decodeValues("ffffcc", &shadowGrey, &shadowX, &shadow_.y, &shadow_.offset, &shadow, &shadowOffset);
    shadow_.color = grey(shadowGrey);
    shadow_.x = -shadowX;
    gxFlags_.set(UseShadow, shadow);
    // The record has no choice here: the shadow is put at the top copy's place, which makes k
    // equal to n - 1 in emitPS.
    gxFlags_.set(ShadowTopCopy, true);
    gxFlags_.set(UseShadowOffset, shadowOffset);
}

void GXGraphic::readLegacyShapes(Unarchiver& inner)
{
    int skew = 0, centre = 0, defaultRadius = 0;
    // The shears are read even when the flag is off, because the next read starts behind them. The
    // same holds for the radius below.
    inner.decodeValues("cff", &skew, &skew_.xShear, &skew_.yShear);
    gxFlags_.set(UseSkew, skew);
    inner.decodeValues("ccf", &centre, &defaultRadius, &radial_.radius);
    gxFlags_.set(AutoCenter, centre);
    gxFlags_.set(UseDefaultRadius, defaultRadius);
    float startGrey = 0, endGrey = 0;
    inner.decodeValues("ifff", &rose_.number, &startGrey, &endGrey, &rose_.angle);
    rose_.startColor = grey(startGrey);
    rose_.endColor = grey(endGrey);
}

// Exceptions from a damaged record pass through to the caller, unlike in newGXGfromGXImageData,
// which answers them with null.
Ref<GXGraphic> GXGraphic::newFromGravixGraphic(const QByteArray& record)
{
    Ref<GXGraphic> graphic = Graphic::make<GXGraphic>();
    Unarchiver coder(record);
    graphic->readGXGinfo(coder);
    return graphic;
}

Ref<GXGraphic> GXGraphic::newGXGfromGXImageData(const QByteArray& data, NSPoint point)
{
    try {
        Unarchiver coder(data);
        int version = 0;
        // A version number stands before the header that readGXGinfo expects. A newer version than
        // the known one is refused before anything else is read.
        coder.decodeValues("i", &version);
        if (version > LatestGXImageVersion)
            return nullptr;
        Ref<GXGraphic> graphic = Graphic::make<GXGraphic>();
        graphic->readGXGinfo(coder);
        // Centring has to wait until readGXGinfo has given the graphic its size.
        graphic->centerAt(point);
        return graphic;
    } catch (const Exception&) {
        return nullptr;
    }
}

Ref<GXGraphic> GXGraphic::newGXGfromGXImageFile(const QString& path, NSPoint point)
{
    // A pipe or a device would block the read or never end it.
    const QFileInfo info(path);
    QFile file(path);
    // The tests run left to right, so the open is not tried unless the path is a regular file of
    // acceptable size.
    if (!info.isFile() || info.size() > Unarchiver::MaxCount || !file.open(QIODevice::ReadOnly))
        return nullptr;
    return newGXGfromGXImageData(file.readAll(), point);
}

// Pages read "GXimage" files through this library once it is loaded.
static const bool gxImageReaderInstalled = [] {
    GravixImageFiles::setReader(
        [](const QString& path, NSPoint point) { return Ref<Graphic>(GXGraphic::newGXGfromGXImageFile(path, point)); });
    return true;
}();
