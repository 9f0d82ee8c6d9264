/*
 * Makes immutable colours, converts them between white, RGB and CMYK, and archives them. Each
 * conversion first follows a named colour down its chain to a plain one, then computes from that
 * colour's components with simple arithmetic, so calibrated and device kinds differ in their tag
 * and not in their numbers. A named colour carries the alpha of the colour it stands for, which
 * lets the accessors read alpha_ directly. Code that sets kind_ to Named must also set named_,
 * because the chain walkers follow it unchecked.
 */
#include "platform/appkit/Color.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <QColor>
#include <algorithm>
#include <atomic>
#include <cmath>

QUILLO_DEFINE_NAMED_CLASS(Color, Object, "NSColor")

namespace {

// Exists for the side effect of its initialiser, which sets the class version and marks the class
// as archivable; the value itself carries nothing.
const bool colorClassSetUp = [] {
    Color::staticClass().setVersion(0);
    Color::staticClass().setArchivable(true);
    return true;
}();

// One switch for the whole process, atomic so that threads may read and set it. The conversions
// and drawing here don't consult it.
std::atomic<bool> ignoresAlphaSwitch{false};

// Written as "not greater than 0" because every comparison with NaN is false: NaN becomes 0 here,
// where a plain v < 0 test would let it through. Infinity becomes 1.
float pinned(float v)
{
    if (!(v > 0))  // NaN too
        return 0;
    return v < 1 ? v : 1;
}

} // namespace

Color::Color() = default;

Color::Color(Kind kind, std::array<float, 4> components, float alpha) : kind_(kind), alpha_(pinned(alpha))
{
    for (std::size_t i = 0; i < components.size(); ++i)
        components_[i] = pinned(components[i]);
}

// A white colour uses only the first of the four slots; the rest stay 0 and are neither compared
// nor archived.
Ref<Color> Color::calibratedWhite(float white, float alpha) { return Ref<Color>(new Color(CalibratedWhite, {white, 0, 0, 0}, alpha)); }
Ref<Color> Color::deviceWhite(float white, float alpha) { return Ref<Color>(new Color(DeviceWhite, {white, 0, 0, 0}, alpha)); }

Ref<Color> Color::calibratedRGB(float red, float green, float blue, float alpha)
{
    return Ref<Color>(new Color(CalibratedRGB, {red, green, blue, 0}, alpha));
}

Ref<Color> Color::deviceRGB(float red, float green, float blue, float alpha)
{
    return Ref<Color>(new Color(DeviceRGB, {red, green, blue, 0}, alpha));
}

Ref<Color> Color::deviceCMYK(float cyan, float magenta, float yellow, float black, float alpha)
{
    return Ref<Color>(new Color(DeviceCMYK, {cyan, magenta, yellow, black}, alpha));
}

Ref<Color> Color::named(const QString& catalog, const QString& name, const Ref<Color>& color)
{
    Ref<Color> stands = color ? color : Color::black();
    // Keeps a chain within MaxNamedDepth. A colour of depth 7 is taken as it is and the new one
    // has depth 8; a colour of depth 8 is replaced by the plain colour at its end, so the new one
    // has depth 1. The names in between are then lost, but the colour drawn is the same.
    if (stands->namedDepth() >= MaxNamedDepth)
        stands = Ref<Color>(const_cast<Color*>(&stands->resolved()));
    // The alpha is copied from the colour stood for, so alpha_ is right for a named colour without
    // walking the chain.
    Ref<Color> c(new Color(Named, {0, 0, 0, 0}, stands->alphaComponent()));
    c->named_.reset(new NamedParts{catalog, name, stands});
    return c;
}

// clang-format off
Ref<Color> Color::black()     { static const Ref<Color> c = calibratedWhite(0);          return c; }
// Each standard colour is made on the first call and kept by its static Ref, so callers share one
// instance. Initialising such a static is thread-safe in C++.
Ref<Color> Color::darkGray()  { static const Ref<Color> c = calibratedWhite(1.0f / 3);   return c; }
Ref<Color> Color::gray()      { static const Ref<Color> c = calibratedWhite(0.5f);       return c; }
Ref<Color> Color::lightGray() { static const Ref<Color> c = calibratedWhite(2.0f / 3);   return c; }
Ref<Color> Color::white()     { static const Ref<Color> c = calibratedWhite(1);          return c; }
Ref<Color> Color::clear()     { static const Ref<Color> c = calibratedWhite(0, 0);       return c; }
Ref<Color> Color::red()       { static const Ref<Color> c = calibratedRGB(1, 0, 0);      return c; }
Ref<Color> Color::green()     { static const Ref<Color> c = calibratedRGB(0, 1, 0);      return c; }
Ref<Color> Color::blue()      { static const Ref<Color> c = calibratedRGB(0, 0, 1);      return c; }
Ref<Color> Color::cyan()      { static const Ref<Color> c = calibratedRGB(0, 1, 1);      return c; }
Ref<Color> Color::magenta()   { static const Ref<Color> c = calibratedRGB(1, 0, 1);      return c; }
Ref<Color> Color::yellow()    { static const Ref<Color> c = calibratedRGB(1, 1, 0);      return c; }
Ref<Color> Color::orange()    { static const Ref<Color> c = calibratedRGB(1, 0.5f, 0);   return c; }
Ref<Color> Color::purple()    { static const Ref<Color> c = calibratedRGB(0.5f, 0, 0.5f); return c; }
Ref<Color> Color::brown()     { static const Ref<Color> c = calibratedRGB(0.6f, 0.4f, 0.2f); return c; }
// clang-format on

QString Color::colorSpaceName(Kind kind)
{
    switch (kind) {
    case CalibratedRGB: return QStringLiteral("NSCalibratedRGBColorSpace");
    case DeviceRGB: return QStringLiteral("NSDeviceRGBColorSpace");
    case CalibratedWhite: return QStringLiteral("NSCalibratedWhiteColorSpace");
    case DeviceWhite: return QStringLiteral("NSDeviceWhiteColorSpace");
    case DeviceCMYK: return QStringLiteral("NSDeviceCMYKColorSpace");
    case Named: return QStringLiteral("NSNamedColorSpace");
    }
    return {};
}

QString Color::colorSpaceName() const { return colorSpaceName(kind_); }

int Color::numberOfComponents() const
{
    switch (kind_) {
    case CalibratedWhite:
    case DeviceWhite: return 1;
    case CalibratedRGB:
    case DeviceRGB: return 3;
    case DeviceCMYK: return 4;
    case Named: return 0;
    }
    return 0;
}

const QString& Color::catalogName() const
{
    // A static empty string, so that the returned reference stays valid for a colour without a
    // name.
    static const QString none;
    return named_ ? named_->catalog : none;
}

const QString& Color::colorName() const
{
    static const QString none;
    return named_ ? named_->name : none;
}

// Returns a reference into the chain, which lives only as long as this colour holds it. The loop
// relies on the colour in NamedParts never being null.
const Color& Color::resolved() const
{
    const Color* c = this;
    while (c->kind_ == Named)
        c = c->named_->color.get();
    return *c;
}

int Color::namedDepth() const
{
    int depth = 0;
    for (const Color* c = this; c->kind_ == Named; c = c->named_->color.get())
        ++depth;
    return depth;
}

// White to RGB copies the level; CMYK to RGB is r = 1 - min(1, c + k) and the same for g and b.
std::array<float, 4> Color::rgbValues() const
{
    const Color& c = resolved();
    const auto& v = c.components_;
    switch (c.kind_) {
    case CalibratedWhite:
    case DeviceWhite: return {v[0], v[0], v[0], c.alpha_};
    // Cyan 0.2, magenta 0, yellow 0.5 and black 0.1 give red 0.7, green 0.9 and blue 0.4. The sum
    // is cut at 1, so heavy ink with black gives 0 and not a negative level.
    case DeviceCMYK:
        return {1 - std::min(1.0f, v[0] + v[3]), 1 - std::min(1.0f, v[1] + v[3]), 1 - std::min(1.0f, v[2] + v[3]), c.alpha_};
    default: return {v[0], v[1], v[2], c.alpha_};
    }
}

// To CMYK with full black generation: k = min(1 - r, 1 - g, 1 - b), so that converting back to RGB
// gives the colour again. White w is k = 1 - w.
std::array<float, 4> Color::cmykValues() const
{
    const Color& c = resolved();
    const auto& v = c.components_;
    switch (c.kind_) {
    case CalibratedWhite:
    // Grey is made of black ink alone: white 0.25 gives black 0.75 and no cyan, magenta or yellow.
    case DeviceWhite: return {0, 0, 0, 1 - v[0]};
    // Returned as stored, so a CMYK colour keeps its own split between black and the other inks.
    case DeviceCMYK: return v;
    default: {
        float cy = 1 - v[0], ma = 1 - v[1], ye = 1 - v[2];
        // The part common to the three inks moves to black. Brown, 0.6 0.4 0.2, gives inks 0.4,
        // 0.6 and 0.8, so k is 0.4 and the result is 0, 0.2, 0.4, 0.4; adding k back to each ink
        // gives the RGB values again.
        float k = std::min({cy, ma, ye});
        return {cy - k, ma - k, ye - k, k};
    }
    }
}

// Grey levels weigh the primaries as PostScript does: 0.3 red, 0.59 green, 0.11 blue.
float Color::grayLevel() const
{
    const Color& c = resolved();
    const auto& v = c.components_;
    switch (c.kind_) {
    case CalibratedWhite:
    case DeviceWhite: return v[0];
    // Black ink counts in full and the others by their weight: cyan 0.5 with black 0.2 gives 1 -
    // (0.15 + 0.2) = 0.65. The sum is in double, and pinning after the narrowing keeps the result
    // in [0, 1].
    case DeviceCMYK: return pinned(float(1 - std::min(1.0, 0.3 * v[0] + 0.59 * v[1] + 0.11 * v[2] + v[3])));
    default: return pinned(float(0.3 * v[0] + 0.59 * v[1] + 0.11 * v[2]));
    }
}

float Color::whiteComponent() const { return grayLevel(); }
float Color::redComponent() const { return rgbValues()[0]; }
float Color::greenComponent() const { return rgbValues()[1]; }
float Color::blueComponent() const { return rgbValues()[2]; }
float Color::cyanComponent() const { return cmykValues()[0]; }
float Color::magentaComponent() const { return cmykValues()[1]; }
float Color::yellowComponent() const { return cmykValues()[2]; }
float Color::blackComponent() const { return cmykValues()[3]; }

// As in the two getters below, a null pointer means that the caller doesn't want that value.
void Color::getWhite(float* white, float* alpha) const
{
    if (white) *white = grayLevel();
    if (alpha) *alpha = alpha_;
}

void Color::getRed(float* red, float* green, float* blue, float* alpha) const
{
    auto v = rgbValues();
    if (red) *red = v[0];
    if (green) *green = v[1];
    if (blue) *blue = v[2];
    if (alpha) *alpha = alpha_;
}

void Color::getCyan(float* cyan, float* magenta, float* yellow, float* black, float* alpha) const
{
    auto v = cmykValues();
    if (cyan) *cyan = v[0];
    if (magenta) *magenta = v[1];
    if (yellow) *yellow = v[2];
    if (black) *black = v[3];
    if (alpha) *alpha = alpha_;
}

Ref<Color> Color::colorUsingKind(Kind kind) const
{
    // Comes before the named case, so that a named colour asked for the named kind gives itself.
    // The const_cast is there because Ref<Color> holds a non-const pointer.
    if (kind == kind_)
        return Ref<Color>(const_cast<Color*>(this));
    // The colour at the end of the chain may already be of the wanted kind, and is then returned
    // itself, not copied.
    if (kind_ == Named)
        return resolved().colorUsingKind(kind);
    switch (kind) {
    case CalibratedWhite:
    case DeviceWhite: return Ref<Color>(new Color(kind, {grayLevel(), 0, 0, 0}, alpha_));
    case CalibratedRGB:
    case DeviceRGB: {
        // Slot 3 of rgbValues() is alpha, not a component, so it is left out and the unused slot
        // is set to 0.
        auto v = rgbValues();
        return Ref<Color>(new Color(kind, {v[0], v[1], v[2], 0}, alpha_));
    }
    case DeviceCMYK: return Ref<Color>(new Color(kind, cmykValues(), alpha_));
    case Named: return {};
    }
    return {};
}

Ref<Color> Color::colorUsingColorSpaceName(const QString& spaceName) const
{
    // Compares with the exact names colorSpaceName() gives; any other spelling gives null.
    for (Kind kind : {CalibratedRGB, DeviceRGB, CalibratedWhite, DeviceWhite, DeviceCMYK, Named})
        if (spaceName == colorSpaceName(kind))
            return colorUsingKind(kind);
    return {};
}

Ref<Color> Color::colorWithAlphaComponent(float alpha) const
{
    // Rebuilds the chain link by link, so that each named colour in it again has the alpha of the
    // colour it stands for. Catalogue, names and depth are kept.
    if (kind_ == Named)
        return named(named_->catalog, named_->name, named_->color->colorWithAlphaComponent(alpha));
    return Ref<Color>(new Color(kind_, components_, alpha));
}

bool Color::isEqual(const Object* other) const
{
    auto c = dynamic_cast<const Color*>(other);
    // Kinds must match, so calibrated white 0 and device white 0 are not equal. A null or foreign
    // object fails the cast. The floats are compared exactly, without a tolerance.
    if (!c || c->kind_ != kind_ || c->alpha_ != alpha_)
        return false;
    if (kind_ == Named)
        return c->named_->catalog == named_->catalog && c->named_->name == named_->name
            && c->named_->color->isEqual(named_->color.get());
    for (int i = 0; i < numberOfComponents(); ++i)
        if (c->components_[i] != components_[i])
            return false;
    return true;
}

// A plain colour reads as "NSCalibratedWhiteColorSpace 0.5 1", with alpha last; a named one has
// the text of the colour it stands for in brackets.
QString Color::description() const
{
    QString text = colorSpaceName();
    if (kind_ == Named)
        return text + QStringLiteral(" %1 %2 (%3)").arg(named_->catalog, named_->name, named_->color->description());
    for (int i = 0; i < numberOfComponents(); ++i)
        text += QLatin1Char(' ') + QString::number(components_[i]);
    return text + QLatin1Char(' ') + QString::number(alpha_);
}

QColor Color::toQColor() const
{
    auto v = rgbValues();
    return QColor::fromRgbF(v[0], v[1], v[2], alpha_);
}

void Color::setIgnoresAlpha(bool ignores) { ignoresAlphaSwitch.store(ignores); }

bool Color::ignoresAlpha() { return ignoresAlphaSwitch.load(); }

// The archive form: a "c" group with the kind, then the components with alpha as one float group
// ("ffff" RGB, "ff" white, "fffff" CMYK), or for a named colour the catalogue, the name and the colour.
void Color::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    // The kind goes first because initWithCoder() chooses the groups to read by it. The order and
    // the group strings must stay the same on both sides, or existing archives no longer read.
    coder.encodeValues("c", char(kind_));
    const auto& v = components_;
    switch (kind_) {
    case CalibratedRGB:
    case DeviceRGB: coder.encodeValues("ffff", v[0], v[1], v[2], alpha_); break;
    case CalibratedWhite:
    case DeviceWhite: coder.encodeValues("ff", v[0], alpha_); break;
    case DeviceCMYK: coder.encodeValues("fffff", v[0], v[1], v[2], v[3], alpha_); break;
    case Named:
        coder.encodeString(named_->catalog);
        coder.encodeString(named_->name);
        coder.encodeObject(named_->color);
        break;
    }
}

void Color::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    char kind = 0;
    coder.decodeValues("c", &kind);
    // Slots 0 to 3 are the components and slot 4 is alpha, whatever the kind; white therefore
    // fills only slots 0 and 4.
    float c[5] = {0, 0, 0, 0, 1};
    switch (kind) {
    case CalibratedRGB:
    case DeviceRGB: coder.decodeValues("ffff", &c[0], &c[1], &c[2], &c[4]); break;
    case CalibratedWhite:
    case DeviceWhite: coder.decodeValues("ff", &c[0], &c[4]); break;
    case DeviceCMYK: coder.decodeValues("fffff", &c[0], &c[1], &c[2], &c[3], &c[4]); break;
    case Named: {
        auto parts = std::make_unique<NamedParts>();
        parts->catalog = coder.decodeString();
        parts->name = coder.decodeString();
        parts->color = coder.decodeObjectOfClass<Color>();
        // A null colour becomes black, as in named(), which keeps the rule that a named colour's
        // parts never hold null.
        if (!parts->color)
            parts->color = black();
        // This colour adds one to the chain, so the one it stands for may be at most 7 deep;
        // unlike named(), a deeper chain is not shortened.
        if (parts->color->namedDepth() >= MaxNamedDepth)
            coder.raiseDamaged(QStringLiteral("named colours stand for one another deeper than %1").arg(MaxNamedDepth));
        // The archive holds no alpha for a named colour itself; it is taken from the colour stood
        // for.
        c[4] = parts->color->alphaComponent();
        named_ = std::move(parts);
        break;
    }
    default: coder.raiseDamaged(QStringLiteral("unknown colour kind %1").arg(int(kind)));
    }
    // Set after the switch, when named_ is already in place for a named colour.
    kind_ = Kind(kind);
    for (int i = 0; i < 4; ++i)
        components_[i] = pinned(c[i]);
    alpha_ = pinned(c[4]);
}
