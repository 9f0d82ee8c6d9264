// The effect graphic's archive: Graphic's part, then the effect flags, the crucial block that is always
// written, and a block for each effect that is on. Readers accept every older class version.
#include "effects/MetaGraphic.h"
#include "effects/EffectColor.h"
#include "graphics/SwapBits.h"
#include "platform/foundation/ArchiveCString.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <algorithm>
#include <initializer_list>
#include <cmath>
#include <limits>
#include <utility>

namespace {

// Gives a flag as one byte, 0 or 1, to suit the type C used for flags in the lists below.
std::uint8_t bit(const FlagWord& word, int b) { return std::uint8_t(word.test(b)); }

}

void MetaGraphic::encodeWithCoder(Archiver& coder) const
{
    // Writing brings the presence bits of flatness and miter limit up to date, as a copy read back has them.
    auto* self = const_cast<MetaGraphic*>(this);
    // writeinfo and readinfo both test these bits to know whether a float follows, and neither
    // stores them itself, so they are settled before Graphic's part goes out. A miter limit of 10
    // clears its bit, writes nothing and reads back as 10.
    self->g2Flags_.set(HasMiter, miterLimit_ != 10);
    self->g2Flags_.set(HasFlat, flat_ != 1);
    Graphic::encodeWithCoder(coder);
    writeinfo(coder);
}

// No tag is written between the blocks here, so readinfo has to take them in this order and under
// these same conditions. A change here needs a matching change there.
void MetaGraphic::writeinfo(Archiver& coder) const
{
    writeMetaFlags(coder);
    // The effect goes out ahead of the blocks because its value decides whether the reader expects
    // a rose block.
    coder.encodeValues("i", effect_);
    writeCrucial(coder);
    if (g2Flags_.test(HasFlat))
        coder.encodeValues("f", flat_);
    if (g2Flags_.test(HasMiter))
        coder.encodeValues("f", miterLimit_);
    if (useOutline())
        outline_.writeRows(coder, linewidth_, borderColor_);
    if (useFill())
        fill_.writeRows(coder);
    if (useMultiple())
        copies_.writeRows(coder);
    if (useShadow())
        shadow_.writeRows(coder);
    if (isRadialEffect())
        radial_.writeRows(coder);
    else if (effect_ == RoseEffect)
        rose_.writeRows(coder);
    // Three zero bytes that readinfo reads and drops; they hold their place ahead of the pattern
    // name.
    coder.encodeValues("cc", 0, 0);
    coder.encodeValues("c", 0);
    if (usePattern())
        coder.encodeValues("*", cStringFromText(patternName_, patternName_.isNull()));
}

// Two lists whose items readMetaFlags matches by position: sixteen bytes for gxFlags_, then nine
// bytes, the dash as a 32-bit number and two more bytes for gx2Flags_.
void MetaGraphic::writeMetaFlags(Archiver& coder) const
{
    std::vector<ArchiveValue> first;
    for (int b = 0; b < 16; ++b)
        first.push_back(ArchiveValue::from(bit(gxFlags_, b)));
    coder.encodeValueList("CCCCCCCCCCCCCCCC", first);
    std::vector<ArchiveValue> second;
    // The range has to give nine bits to agree with the nine C before the I. readMetaFlags uses
    // the bit number itself as the index, so these must be bits 0 to 8.
    for (int b = ClipWithLines; b <= DontCache; ++b)
        second.push_back(ArchiveValue::from(bit(gx2Flags_, b)));
    second.push_back(ArchiveValue::from(std::uint32_t(dash())));
    second.push_back(ArchiveValue::from(bit(gx2Flags_, UsePattern)));
    second.push_back(ArchiveValue::from(bit(gx2Flags_, Creating)));
    coder.encodeValueList("CCCCCCCCCICC", second);
}

// Copy counts and shadow factors go out here even while their effect is off, so they survive a
// save and are there when it is switched on again.
void MetaGraphic::writeCrucial(Archiver& coder) const
{
    coder.encodeRect(drawRect_);
    coder.encodeObject(textColor_);
    coder.encodeObject(bgColor_);
    coder.encodeValues("ffffffffff", xscale_, yscale_, copies_.deltaX, copies_.deltaY, shadow_.x, shadow_.y, skew_.xShear, skew_.yShear,
                       translate_.x, translate_.y);
    coder.encodeValues("iiii", copies_.number, outline_.neonNumber, fill_.numSteps, rose_.number);
}

// ---- Reading

void MetaGraphic::initWithCoder(Unarchiver& coder)
{
    // Asked for MetaGraphic by name, whereas versionForStream asks for the object's own class,
    // which may be a derived one.
    const int metaVersion = coder.versionForClassName(QStringLiteral("MetaGraphic"));
    Graphic::initWithCoder(coder);
    readinfo(coder);
    setMustResizeCache(true);
    getDefaultColors();
    // For direction 0, archives of versions 301 to 400 hold the two colours the other way round,
    // so they change places; 300 and 401 are left as read.
    if (metaVersion >= 301 && metaVersion <= 400 && useFill() && fill_.direction == 0)
        std::swap(fill_.startColor, fill_.endColor);
}

// Tries the object's own class, then Graphic, then falls back to the current version. With no
// entry for the class and 250 for Graphic, the answer is 250.
int MetaGraphic::versionForStream(const Unarchiver& coder) const
{
    int version = coder.versionForClassName(className());
    if (version < 0)
        version = coder.versionForClassName(QStringLiteral("Graphic"));
    return version < 0 ? ClassVersion : version;
}

namespace {

struct StoredSize {
    float* field;
    float neutral;
    const char* name;
};

// Widths, offsets and angles that are not finite or past the largest offset read as their defaults.
void mendSizes(std::initializer_list<StoredSize> sizes)
{
    for (const StoredSize& s : sizes) {
        // NaN and infinity fail the first test. The limit is on magnitude, so a negative value
        // within it stays as read.
        if (std::isfinite(*s.field) && std::fabs(*s.field) <= MetaGraphic::MaxOffset)
            continue;
        qWarning("An effect graphic's %s of %g reads as %g", s.name, double(*s.field), double(s.neutral));
        *s.field = s.neutral;
    }
}

}

void MetaGraphic::readinfo(Unarchiver& coder)
{
    const int version = versionForStream(coder);
    // Before version 300 the flags are two packed shorts decoded in one call with the effect; from
    // 300 on they are lists with one item for each flag.
    if (version < 300) {
        std::uint16_t first = 0, second = 0;
        coder.decodeValues("ssi", &first, &second, &effect_);
        gxFlags_.bits = VDSwapShortBitFields(first);
        gx2Flags_.bits = VDSwapShortBitFields(second);
    } else {
        readMetaFlags(coder);
        coder.decodeValues("i", &effect_);
    }
    readCrucial(coder, version);
    // The default is set first because the stream has a value only when the bit is on.
    flat_ = 1;
    if (g2Flags_.test(HasFlat))
        coder.decodeValues("f", &flat_);
    miterLimit_ = 10;
    if (g2Flags_.test(HasMiter))
        coder.decodeValues("f", &miterLimit_);
    // mendSizes lets 0 pass, as it is finite and within the limit, so a stored 0 becomes 10 here.
    if (miterLimit_ == 0)
        miterLimit_ = 10;
    if (useOutline())
        outline_.readRows(coder, version, linewidth_, borderColor_);
    if (useFill())
        fill_.readRows(coder, version);
    if (useMultiple())
        copies_.readRows(coder, version);
    if (useShadow())
        shadow_.readRows(coder, version);
    if (isRadialEffect())
        radial_.readRows(coder, version);
    else if (effect_ == RoseEffect)
        rose_.readRows(coder, version);
    // Runs after the effect blocks because they fill several of these fields. A field whose block
    // is absent is checked with the value it already had.
    mendSizes({{&flat_, 1, "flatness"},
               {&miterLimit_, 10, "miter limit"},
               {&linewidth_, 1, "outline width"},
               {&outline_.endWidth, 4, "end width"},
               {&fill_.lineWidth, 0.15f, "fill line width"},
               {&shadow_.offset, 0, "shadow offset"},
               {&radial_.radius, 100, "radius"},
               {&rose_.angle, 360, "rose angle"}});
    signed char reserved[3];
    coder.decodeValues("cc", &reserved[0], &reserved[1]);
    coder.decodeValues("c", &reserved[2]);
    // Cleared first, so that a graphic without a pattern does not keep an earlier name.
    patternName_ = QString();
    if (usePattern()) {
        const QByteArrayView name = coder.decodeBytesView('*');
        // The length is tested on the view, before the bytes are copied and made into text.
        if (name.size() > MaxPatternNameLength)
            coder.raiseDamaged(QStringLiteral("a pattern name of %1 bytes").arg(name.size()));
        if (!name.isNull())
            patternName_ = textFromCString(name.toByteArray());
    }
}

void MetaGraphic::readMetaFlags(Unarchiver& coder)
{
    const std::vector<ArchiveValue> first = coder.decodeValueList("CCCCCCCCCCCCCCCC");
    gxFlags_ = {};
    // Only the lowest bit counts, so a stored 2 reads as off and a 3 as on.
    for (int b = 0; b < 16; ++b)
        gxFlags_.set(b, first[std::size_t(b)].toUInt64() & 1);
    const std::vector<ArchiveValue> second = coder.decodeValueList("CCCCCCCCCICC");
    gx2Flags_ = {};
    for (int b = ClipWithLines; b <= DontCache; ++b)
        gx2Flags_.set(b, second[std::size_t(b)].toUInt64() & 1);
    // The mask keeps three bits: a stored 9 reads as dash 1.
    gx2Flags_.setField(DashShift, DashWidth, unsigned(second[9].toUInt64() & 7));
    gx2Flags_.set(UsePattern, second[10].toUInt64() & 1);
    gx2Flags_.set(Creating, second[11].toUInt64() & 1);
}

void MetaGraphic::readCrucial(Unarchiver& coder, int version)
{
    drawRect_ = coder.decodeRect();
    textColor_ = readEffectColor(coder, version, Color::black());
    bgColor_ = readEffectColor(coder, version, Color::white());
    coder.decodeValues("ffffffffff", &xscale_, &yscale_, &copies_.deltaX, &copies_.deltaY, &shadow_.x, &shadow_.y, &skew_.xShear, &skew_.yShear,
                       &translate_.x, &translate_.y);
    coder.decodeValues("iiii", &copies_.number, &outline_.neonNumber, &fill_.numSteps, &rose_.number);
    mendTransformRow();
    boundCounts();
    // These two versions get the box centred in bounds_, which must already be read. With bounds
    // from x 20, 100 wide, and a box 60 wide, the origin becomes 20 + 50 - 30 = 40.
    if (version == 2 || version == 3) {
        drawRect_.origin.x = bounds_.origin.x + bounds_.size.width / 2 - drawRect_.size.width / 2;
        drawRect_.origin.y = bounds_.origin.y + bounds_.size.height / 2 - drawRect_.size.height / 2;
    }
    // Up to version 399 the vertical step has the opposite sign: a stored 5 reads as -5.
    if (version <= 399)
        copies_.deltaY = -copies_.deltaY;
}

void MetaGraphic::mendTransformRow()
{
    struct Value {
        float* field;
        float neutral;
        // Set for the two scales, because getCopyRect and transformMatrix divide by them; a 0
        // becomes 1.
        bool zeroIsBad;
        float limit;
        const char* name;
    };
    const float anyScale = std::numeric_limits<float>::max();
    const Value values[] = {
        {&xscale_, 1, true, anyScale, "x scale"},                {&yscale_, 1, true, anyScale, "y scale"},
        {&copies_.deltaX, 1, false, MaxOffset, "deltaX"},        {&copies_.deltaY, -1, false, MaxOffset, "deltaY"},
        {&shadow_.x, 1, false, MaxFactor, "shadow x"},           {&shadow_.y, 1, false, MaxFactor, "shadow y"},
        {&skew_.xShear, 0, false, MaxFactor, "x shear"},         {&skew_.yShear, 1, false, MaxFactor, "y shear"},
        {&translate_.x, 0, false, MaxOffset, "translate x"},     {&translate_.y, 0, false, MaxOffset, "translate y"},
    };
    for (const Value& v : values) {
        if (std::isfinite(*v.field) && std::fabs(*v.field) <= v.limit && !(v.zeroIsBad && *v.field == 0))
            continue;
        qWarning("An effect graphic's %s of %g reads as %g", v.name, double(*v.field), double(v.neutral));
        *v.field = v.neutral;
    }
}

// Holds each count between 0 and its drawing limit, so a stored -5 reads as 0.
void MetaGraphic::boundCounts()
{
    copies_.number = std::clamp(copies_.number, 0, MaxDrawnCopies);
    outline_.neonNumber = std::clamp(outline_.neonNumber, 0, MaxDrawnRings);
    fill_.numSteps = std::clamp(fill_.numSteps, 0, MaxDrawnFillSteps);
    rose_.number = std::clamp(rose_.number, 0, MaxDrawnCopies);
}
