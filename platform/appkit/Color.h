#pragma once
#include "platform/foundation/Object.h"
#include "platform/foundation/Ref.h"
#include <QString>
#include <array>
#include <memory>

class QColor;

// An immutable colour: calibrated or device white, calibrated or device RGB, device CMYK, or a named
// colour (a catalogue entry standing for another colour), each with an alpha. Components are pinned to
// [0, 1] when made. Colours are shared through Ref<Color>; archives hold them as "NSColor" objects.
class Color : public Object {
    QUILLO_CLASS(Color)
public:
    // The kind codes are the ones archives store.
    enum Kind { CalibratedRGB = 1, DeviceRGB = 2, CalibratedWhite = 3, DeviceWhite = 4, DeviceCMYK = 5, Named = 6 };

    // Black: calibrated white 0, alpha 1.
    Color();

    static Ref<Color> calibratedWhite(float white, float alpha = 1);
    static Ref<Color> deviceWhite(float white, float alpha = 1);
    static Ref<Color> calibratedRGB(float red, float green, float blue, float alpha = 1);
    static Ref<Color> deviceRGB(float red, float green, float blue, float alpha = 1);
    static Ref<Color> deviceCMYK(float cyan, float magenta, float yellow, float black, float alpha = 1);
    // A catalogue colour; a null colour stands for black.
    static Ref<Color> named(const QString& catalog, const QString& name, const Ref<Color>& color);

    // The standard colours, shared instances.
    static Ref<Color> black();      // calibrated white 0
    static Ref<Color> darkGray();   // calibrated white 1/3
    static Ref<Color> gray();       // calibrated white 0.5
    static Ref<Color> lightGray();  // calibrated white 2/3
    static Ref<Color> white();      // calibrated white 1
    static Ref<Color> clear();      // calibrated white 0, alpha 0
    static Ref<Color> red();        // calibrated RGB 1 0 0
    static Ref<Color> green();      // calibrated RGB 0 1 0
    static Ref<Color> blue();       // calibrated RGB 0 0 1
    static Ref<Color> cyan();       // calibrated RGB 0 1 1
    static Ref<Color> magenta();    // calibrated RGB 1 0 1
    static Ref<Color> yellow();     // calibrated RGB 1 1 0
    static Ref<Color> orange();     // calibrated RGB 1 0.5 0
    static Ref<Color> purple();     // calibrated RGB 0.5 0 0.5
    static Ref<Color> brown();      // calibrated RGB 0.6 0.4 0.2

    Kind kind() const { return kind_; }
    // "NSCalibratedWhiteColorSpace", "NSDeviceRGBColorSpace", "NSDeviceCMYKColorSpace", "NSNamedColorSpace"...
    QString colorSpaceName() const;
    static QString colorSpaceName(Kind kind);

    // The colour's own components without alpha (1 for white, 3 for RGB, 4 for CMYK, 0 for named).
    int numberOfComponents() const;
    float component(int index) const { return components_[index]; }
    float alphaComponent() const { return alpha_; }

    // Components of the colour converted to the space the name says, whatever the colour's own space.
    float whiteComponent() const;
    float redComponent() const;
    float greenComponent() const;
    float blueComponent() const;
    float cyanComponent() const;
    float magentaComponent() const;
    float yellowComponent() const;
    float blackComponent() const;
    void getWhite(float* white, float* alpha) const;
    void getRed(float* red, float* green, float* blue, float* alpha) const;
    void getCyan(float* cyan, float* magenta, float* yellow, float* black, float* alpha) const;

    // Named colours: the catalogue, the name and the colour they stand for (empty or null otherwise).
    const QString& catalogName() const;
    const QString& colorName() const;
    Ref<Color> namedColor() const { return named_ ? named_->color : Ref<Color>(); }
    // A named colour may stand for another named colour, at most this many deep: a longer chain
    // made in the program stands for the colour it resolves to, and one read from an archive is damage.
    static constexpr int MaxNamedDepth = 8;

    // The colour in another space: the colour itself when it is in that space already, null when the
    // space is unknown or is the named space (which no other colour converts to).
    Ref<Color> colorUsingColorSpaceName(const QString& spaceName) const;
    Ref<Color> colorUsingKind(Kind kind) const;
    Ref<Color> toRGB() const { return colorUsingKind(CalibratedRGB); }
    Ref<Color> toCMYK() const { return colorUsingKind(DeviceCMYK); }
    Ref<Color> toGray() const { return colorUsingKind(CalibratedWhite); }
    Ref<Color> colorWithAlphaComponent(float alpha) const;

    // Same space and the same components, alpha included (named colours: same catalogue, name and colour).
    bool isEqual(const Object* other) const override;
    bool operator==(const Color& other) const { return isEqual(&other); }
    QString description() const override;

    // For drawing with Qt: the colour as sRGB through the RGB conversion.
    QColor toQColor() const;

    // Whether the program supports alpha in colours it takes in (the colour panel and wells consult it).
    static void setIgnoresAlpha(bool ignores);
    static bool ignoresAlpha();

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    Color(Kind kind, std::array<float, 4> components, float alpha);
    // The colour this one draws as: itself, or the colour at the end of a named colour's chain.
    const Color& resolved() const;
    // How many named colours stand in a row from this one: 0 for a colour of another kind.
    int namedDepth() const;
    std::array<float, 4> rgbValues() const;
    std::array<float, 4> cmykValues() const;
    float grayLevel() const;

    // What only a named colour has. Kept apart so that the colours of other kinds, which documents
    // hold by the hundred thousand, are half the size.
    struct NamedParts {
        QString catalog;
        QString name;
        Ref<Color> color;  // never null
    };

    Kind kind_ = CalibratedWhite;
    std::array<float, 4> components_{0, 0, 0, 0};
    float alpha_ = 1;
    std::unique_ptr<const NamedParts> named_;  // null unless the colour is named
};
