/*
 * Writes an effect graphic to an Archiver and reads it back from an Unarchiver, value by value in
 * one fixed sequence. Both directions start with Graphic's own part, then writeinfo or readinfo
 * handles the effect flags, the effect number, the crucial rows and the optional rows. The flags
 * come early because they decide which optional rows follow, so a change on the writing side needs
 * its twin on the reading side. Reading also takes in the layouts of older versions. Sizes,
 * factors and counts outside their range are replaced or clamped, while a bad effect box or an
 * overlong pattern name is raised as damage.
 */
#include "effects/model/MetaGraphicArchive.h"
#include "effects/model/MetaGraphic.h"
#include "effects/model/EffectColor.h"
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

std::uint8_t bit(const FlagWord& word, int b) { return std::uint8_t(word.test(b)); }

}

void MetaGraphicArchive::encodeWithCoder(const MetaGraphic& graphic, Archiver& coder)
{
    // Writing brings the presence bits of flatness and miter limit up to date, as a copy read back has them.
    auto* self = const_cast<MetaGraphic*>(&graphic);
    // The values 10 and 1 are what readinfo assumes when a bit is clear, so a miter limit of 10
    // sends no float and one of 4 does. writeMetaFlags sends only gxFlags_ and gx2Flags_, so
    // g2Flags_ has to be right before Graphic's part is encoded.
    self->g2Flags_.set(MetaGraphic::HasMiter, graphic.miterLimit_ != 10);
    self->g2Flags_.set(MetaGraphic::HasFlat, graphic.flat_ != 1);
    graphic.Graphic::encodeWithCoder(coder);
    graphic.writeinfo(coder);
}

void MetaGraphicArchive::writeinfo(const MetaGraphic& graphic, Archiver& coder)
{
    // The flags and effect_ go first because the reader chooses the later rows by them.
    graphic.writeMetaFlags(coder);
    coder.encodeValues("i", graphic.effect_);
    writeCrucial(graphic, coder);
    if (graphic.g2Flags_.test(MetaGraphic::HasFlat))
        coder.encodeValues("f", graphic.flat_);
    if (graphic.g2Flags_.test(MetaGraphic::HasMiter))
        coder.encodeValues("f", graphic.miterLimit_);
    if (graphic.useOutline())
        graphic.outline_.writeRows(coder, graphic.linewidth_, graphic.borderColor_);
    if (graphic.useFill())
        graphic.fill_.writeRows(coder);
    if (graphic.useMultiple())
        graphic.copies_.writeRows(coder);
    if (graphic.useShadow())
        graphic.shadow_.writeRows(coder);
    if (graphic.isRadialEffect())
        graphic.radial_.writeRows(coder);
    else if (graphic.effect_ == MetaGraphic::RoseEffect)
        graphic.rose_.writeRows(coder);
    // Three zero bytes hold reserved places; readinfo takes them in the same two runs and drops
    // them.
    coder.encodeValues("cc", 0, 0);
    coder.encodeValues("c", 0);
    // The second argument carries whether the name is null, a difference readinfo keeps too.
    if (graphic.usePattern())
        coder.encodeValues("*", cStringFromText(graphic.patternName_, graphic.patternName_.isNull()));
}

void MetaGraphicArchive::writeMetaFlags(const MetaGraphic& graphic, Archiver& coder)
{
    std::vector<ArchiveValue> first;
    for (int b = 0; b < 16; ++b)
        first.push_back(ArchiveValue::from(bit(graphic.gxFlags_, b)));
    // Each flag travels as its own byte, so these rows do not depend on the bit order within a
    // word, unlike the packed shorts of versions below 300.
    coder.encodeValueList("CCCCCCCCCCCCCCCC", first);
    std::vector<ArchiveValue> second;
    // The type string below has nine C before the I, so the range from ClipWithLines to DontCache
    // must stay nine bits long. Another flag inside it would shift the dash and the two flags
    // after it.
    for (int b = MetaGraphic::ClipWithLines; b <= MetaGraphic::DontCache; ++b)
        second.push_back(ArchiveValue::from(bit(graphic.gx2Flags_, b)));
    second.push_back(ArchiveValue::from(std::uint32_t(graphic.dash())));
    second.push_back(ArchiveValue::from(bit(graphic.gx2Flags_, MetaGraphic::UsePattern)));
    second.push_back(ArchiveValue::from(bit(graphic.gx2Flags_, MetaGraphic::Creating)));
    coder.encodeValueList("CCCCCCCCCICC", second);
}

void MetaGraphicArchive::writeCrucial(const MetaGraphic& graphic, Archiver& coder)
{
    // Values go out even for effects that are off, so a copy step or a ring count survives while
    // its effect is switched off.
    coder.encodeRect(graphic.drawRect_);
    coder.encodeObject(graphic.textColor_);
    coder.encodeObject(graphic.bgColor_);
    coder.encodeValues("ffffffffff", graphic.xscale_, graphic.yscale_, graphic.copies_.deltaX, graphic.copies_.deltaY,
                       graphic.shadow_.x, graphic.shadow_.y, graphic.skew_.xShear, graphic.skew_.yShear,
                       graphic.translate_.x, graphic.translate_.y);
    coder.encodeValues("iiii", graphic.copies_.number, graphic.outline_.neonNumber, graphic.fill_.numSteps,
                       graphic.rose_.number);
}

// ---- Reading

void MetaGraphicArchive::initWithCoder(MetaGraphic& graphic, Unarchiver& coder)
{
    // This is the version stored for MetaGraphic itself, while readinfo goes by the version of the
    // graphic's own class, which may be a subclass.
    const int metaVersion = coder.versionForClassName(QStringLiteral("MetaGraphic"));
    graphic.Graphic::initWithCoder(coder);
    graphic.readinfo(coder);
    graphic.setMustResizeCache(true);
    graphic.getDefaultColors();
    // In versions 301 to 400 a fill of direction 0 has its two colours the other way round. A
    // version 350 fill stored as red to blue becomes blue to red; version 401 is left as read. The
    // swap needs the fill rows, so it comes after readinfo.
    if (metaVersion >= 301 && metaVersion <= 400 && graphic.useFill() && graphic.fill_.direction == 0)
        std::swap(graphic.fill_.startColor, graphic.fill_.endColor);
}

// Looks for a version under the graphic's own class name, then under Graphic, and takes a negative
// answer as none. With neither present the stream is read as the current ClassVersion.
int MetaGraphicArchive::versionForStream(const MetaGraphic& graphic, const Unarchiver& coder)
{
    int version = coder.versionForClassName(graphic.className());
    if (version < 0)
        version = coder.versionForClassName(QStringLiteral("Graphic"));
    return version < 0 ? MetaGraphic::ClassVersion : version;
}

namespace {

// One field to check, with the value that replaces a bad one and the name used in the warning. The
// largest magnitude is MaxOffset unless an entry gives its own.
struct StoredSize {
    float* field;
    float neutral;
    const char* name;
    float largest = MetaGraphic::MaxOffset;
};

// Widths, offsets and angles that are not finite or past their largest value (an outline's widths the
// widest line, the others the largest offset) read as their defaults.
void mendSizes(std::initializer_list<StoredSize> sizes)
{
    for (const StoredSize& s : sizes) {
        // The limit is inclusive and applies to the magnitude, so a negative value within it
        // stays. A shadow offset that is not a number reads as 0.
        if (std::isfinite(*s.field) && std::fabs(*s.field) <= s.largest)
            continue;
        qWarning("An effect graphic's %s of %g reads as %g", s.name, double(*s.field), double(s.neutral));
        *s.field = s.neutral;
    }
}

}

void MetaGraphicArchive::readinfo(MetaGraphic& graphic, Unarchiver& coder)
{
    const int version = graphic.versionForStream(coder);
    // Versions below 300 pack the flags into two shorts with the effect number in the same run;
    // later ones send one byte for each flag and the effect number by itself.
    if (version < 300) {
        std::uint16_t first = 0, second = 0;
        coder.decodeValues("ssi", &first, &second, &graphic.effect_);
        graphic.gxFlags_.bits = VDSwapShortBitFields(first);
        graphic.gx2Flags_.bits = VDSwapShortBitFields(second);
    } else {
        graphic.readMetaFlags(coder);
        coder.decodeValues("i", &graphic.effect_);
    }
    readCrucial(graphic, coder, version);
    // The default is set first because the row is present only with its flag, and the graphic may
    // already hold another value.
    graphic.flat_ = 1;
    if (graphic.g2Flags_.test(MetaGraphic::HasFlat))
        coder.decodeValues("f", &graphic.flat_);
    graphic.miterLimit_ = 10;
    if (graphic.g2Flags_.test(MetaGraphic::HasMiter))
        coder.decodeValues("f", &graphic.miterLimit_);
    // A stored miter limit of 0 counts as not set and becomes the default.
    if (graphic.miterLimit_ == 0)
        graphic.miterLimit_ = 10;
    // The outline's rows also carry the line width and border colour, which are fields of the
    // graphic and not of outline_.
    if (graphic.useOutline())
        graphic.outline_.readRows(coder, version, graphic.linewidth_, graphic.borderColor_);
    if (graphic.useFill())
        graphic.fill_.readRows(coder, version);
    if (graphic.useMultiple())
        graphic.copies_.readRows(coder, version);
    if (graphic.useShadow())
        graphic.shadow_.readRows(coder, version);
    if (graphic.isRadialEffect())
        graphic.radial_.readRows(coder, version);
    else if (graphic.effect_ == MetaGraphic::RoseEffect)
        graphic.rose_.readRows(coder, version);
    // This waits until the optional rows are in, since they bring new values for these fields. An
    // infinite end width becomes 4, and a radius past MaxOffset becomes 100.
    mendSizes({{&graphic.flat_, 1, "flatness"},
               {&graphic.miterLimit_, 10, "miter limit"},
               {&graphic.linewidth_, 1, "outline width", GeometryBound::MaxLineWidth},
               {&graphic.outline_.endWidth, 4, "end width", GeometryBound::MaxLineWidth},
               {&graphic.fill_.lineWidth, 0.15f, "fill line width"},
               {&graphic.shadow_.offset, 0, "shadow offset"},
               {&graphic.radial_.radius, 100, "radius"},
               {&graphic.rose_.angle, 360, "rose angle"}});
    // The reserved bytes must be consumed, or the pattern name would be read from the wrong place.
    signed char reserved[3];
    coder.decodeValues("cc", &reserved[0], &reserved[1]);
    coder.decodeValues("c", &reserved[2]);
    // Clearing first leaves a null name both without the pattern flag and when the stream holds a
    // null string.
    graphic.patternName_ = QString();
    if (graphic.usePattern()) {
        const QByteArrayView name = coder.decodeBytesView('*');
        // The length, in bytes, is checked on the view before the name is copied.
        if (name.size() > MetaGraphic::MaxPatternNameLength)
            coder.raiseDamaged(QStringLiteral("a pattern name of %1 bytes").arg(name.size()));
        if (!name.isNull())
            graphic.patternName_ = textFromCString(name.toByteArray());
    }
}

namespace {

// A run of scalar values into their places, one type character each, as decodeValues reads it, without
// the list of values it makes and frees for a run.
template <class... T>
void readScalars(Unarchiver& coder, const char (&types)[sizeof...(T) + 1], T*... out)
{
    // The comma fold runs left to right, so i keeps step with the outputs. The array bound of the
    // type string, one more than the number of outputs for its terminator, turns a wrong count
    // into a compile error.
    std::size_t i = 0;
    (coder.decodeValue(types[i++]).assignTo(out), ...);
}

}

// The flag words are read a value at a time, as a list of them reads them, without the list: a document
// of many effect graphics reads two runs of a dozen or more values for each.
void MetaGraphicArchive::readMetaFlags(MetaGraphic& graphic, Unarchiver& coder)
{
    // Starting from an empty word keeps flags that the graphic held before from mixing with the
    // stored ones.
    graphic.gxFlags_ = {};
    for (int b = 0; b < 16; ++b)
        graphic.gxFlags_.set(b, coder.decodeValue('C').toUInt64() & 1);
    graphic.gx2Flags_ = {};
    for (int b = MetaGraphic::ClipWithLines; b <= MetaGraphic::DontCache; ++b)
        graphic.gx2Flags_.set(b, coder.decodeValue('C').toUInt64() & 1);
    // The dash keeps its low three bits, so a stored 9 reads as 1.
    graphic.gx2Flags_.setField(MetaGraphic::DashShift, MetaGraphic::DashWidth, unsigned(coder.decodeValue('I').toUInt64() & 7));
    graphic.gx2Flags_.set(MetaGraphic::UsePattern, coder.decodeValue('C').toUInt64() & 1);
    graphic.gx2Flags_.set(MetaGraphic::Creating, coder.decodeValue('C').toUInt64() & 1);
}

void MetaGraphicArchive::readCrucial(MetaGraphic& graphic, Unarchiver& coder, int version)
{
    graphic.drawRect_ = coder.decodeRect();
    const NSRect& r = graphic.drawRect_;
    // A bad box ends the reading, where a bad scale or offset merely falls back to a default. The
    // test comes before the box is used in arithmetic.
    for (float value : {r.origin.x, r.origin.y, r.size.width, r.size.height})
        if (!std::isfinite(value) || std::fabs(value) > MetaGraphic::MaxOffset)
            coder.raiseDamaged(QStringLiteral("an effect box at (%1, %2) of %3 by %4")
                                   .arg(double(r.origin.x)).arg(double(r.origin.y))
                                   .arg(double(r.size.width)).arg(double(r.size.height)));
    graphic.textColor_ = readEffectColor(coder, version, Color::black());
    graphic.bgColor_ = readEffectColor(coder, version, Color::white());
    // The outputs stand in the order of writeCrucial's rows; swapping two of them would still
    // compile and would exchange their values.
    readScalars(coder, "ffffffffff", &graphic.xscale_, &graphic.yscale_, &graphic.copies_.deltaX,
                &graphic.copies_.deltaY, &graphic.shadow_.x, &graphic.shadow_.y, &graphic.skew_.xShear,
                &graphic.skew_.yShear, &graphic.translate_.x, &graphic.translate_.y);
    readScalars(coder, "iiii", &graphic.copies_.number, &graphic.outline_.neonNumber, &graphic.fill_.numSteps,
                &graphic.rose_.number);
    mendTransformRow(graphic);
    graphic.boundCounts();
    // These two versions keep the box's size but take its place from the centre of bounds_, which
    // must already be read. With bounds at x 100 and 60 wide, a box 40 wide starts at 100 + 30 -
    // 20 = 110.
    if (version == 2 || version == 3) {
        graphic.drawRect_.origin.x
            = graphic.bounds_.origin.x + graphic.bounds_.size.width / 2 - graphic.drawRect_.size.width / 2;
        graphic.drawRect_.origin.y
            = graphic.bounds_.origin.y + graphic.bounds_.size.height / 2 - graphic.drawRect_.size.height / 2;
    }
    // Up to version 399 deltaY has the opposite sign, so a stored 5 becomes -5.
    if (version <= 399)
        graphic.copies_.deltaY = -graphic.copies_.deltaY;
}

void MetaGraphicArchive::mendTransformRow(MetaGraphic& graphic)
{
    struct Value {
        float* field;
        float neutral;
        bool zeroIsBad;
        float limit;
        const char* name;
    };
    // With the largest float as limit, a scale has to be only finite and not 0.
    const float anyScale = std::numeric_limits<float>::max();
    // A scale of 0 is refused because getCopyRect and transformMatrix divide the copy steps by it.
    // The y shear rests at 1 and not 0: the pair 0 and 1 means no skew.
    const Value values[] = {
        {&graphic.xscale_, 1, true, anyScale, "x scale"},
        {&graphic.yscale_, 1, true, anyScale, "y scale"},
        {&graphic.copies_.deltaX, 1, false, MetaGraphic::MaxOffset, "deltaX"},
        {&graphic.copies_.deltaY, -1, false, MetaGraphic::MaxOffset, "deltaY"},
        {&graphic.shadow_.x, 1, false, MetaGraphic::MaxFactor, "shadow x"},
        {&graphic.shadow_.y, 1, false, MetaGraphic::MaxFactor, "shadow y"},
        {&graphic.skew_.xShear, 0, false, MetaGraphic::MaxFactor, "x shear"},
        {&graphic.skew_.yShear, 1, false, MetaGraphic::MaxFactor, "y shear"},
        {&graphic.translate_.x, 0, false, MetaGraphic::MaxOffset, "translate x"},
        {&graphic.translate_.y, 0, false, MetaGraphic::MaxOffset, "translate y"},
    };
    for (const Value& v : values) {
        if (std::isfinite(*v.field) && std::fabs(*v.field) <= v.limit && !(v.zeroIsBad && *v.field == 0))
            continue;
        qWarning("An effect graphic's %s of %g reads as %g", v.name, double(*v.field), double(v.neutral));
        *v.field = v.neutral;
    }
}

void MetaGraphicArchive::boundCounts(MetaGraphic& graphic)
{
    // Negative counts become 0 and large ones stop at the limits for drawing, so a stored count
    // cannot ask for endless copies, rings or fill steps.
    graphic.copies_.number = std::clamp(graphic.copies_.number, 0, MetaGraphic::MaxDrawnCopies);
    graphic.outline_.neonNumber = std::clamp(graphic.outline_.neonNumber, 0, MetaGraphic::MaxDrawnRings);
    graphic.fill_.numSteps = std::clamp(graphic.fill_.numSteps, 0, MetaGraphic::MaxDrawnFillSteps);
    graphic.rose_.number = std::clamp(graphic.rose_.number, 0, MetaGraphic::MaxDrawnCopies);
}
