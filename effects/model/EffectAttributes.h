#pragma once
#include "effects/model/EffectCopies.h"
#include "effects/model/EffectFill.h"
#include "effects/model/EffectOutline.h"
#include "effects/model/EffectRadius.h"
#include "effects/model/EffectRose.h"
#include "effects/model/EffectShadow.h"
#include "effects/model/EffectSkew.h"
#include "graphics/GeometryBound.h"
#include "graphics/Graphic.h"

// The effect settings of an effect graphic and the attribute messages that read and change them: the
// two flag words of effect switches and cache state, stroke details, the effect colours, one value of
// each effect (outline rings, graduated fill, copies, shadow, skew, rose, radius) and the pattern name.
// MetaGraphic is the one subclass; its class record answers these messages.
//
// Every change setter leaves one of two cache flags for the next draw: mustResizeCache (make the cache
// image again at a new size) or mustRedrawCache (draw it again). Each setter either sets its flag or
// assigns it whether the effect the value belongs to is on, so changing a value of an effect that is
// off leaves the cache alone (and clears a pending request of that flag).
class EffectAttributes : public Graphic {
public:
    // Not a class of the registry: registering a message of this class goes through MetaGraphic's record.
    static Class& staticClass() = delete;

    // gxFlags bits: the effect switches.
    enum GxFlag {
        FontNameInNote = 0, UseOutline = 1, UseFill = 2, UseMultiple = 3, UseSkew = 4, UseShadow = 5,
        UseShadowOffset = 6, ShadowTopCopy = 7, UseKern = 8, UseNeon = 9, FillIfNeeded = 10,
        OutlineTopCopy = 11, FillTopCopy = 12, ReadAnotherStruct = 13, UseDefaultRadius = 14, AutoCenter = 15,
    };
    // gx2Flags bits: cache state and further switches; the dash style is a 3-bit field.
    enum Gx2Flag {
        ClipWithLines = 0, FillUnderLines = 1, MustResizeCache = 2, MustRedrawCache = 3, UseLittle = 4,
        WasResized = 5, UseBgColor = 6, RadiusIsRelative = 7, DontCache = 8, DashShift = 9, UsePattern = 12,
        Creating = 13,
    };
    static constexpr int DashWidth = 3;
    static constexpr int MaxDash = 7;
    // The renderer's loops draw at most these many copies (and petals), fill steps and rings; counts set or read
    // are kept between 0 and these.
    static constexpr int MaxDrawnCopies = 1000;
    static constexpr int MaxDrawnFillSteps = 1000;
    static constexpr int MaxDrawnRings = 256;
    // Shear and shadow factors past MaxFactor draw nothing a page can show, and offsets in points are
    // held to the one geometry bound: a setter keeps its old value for them, as for values that are not finite.
    static constexpr float MaxFactor = 1000;
    static constexpr float MaxOffset = GeometryBound::MaxCoordinate;
    // Effect kinds: 0 none, 1 rose, 2 to 4 radial.
    enum EffectKind { NoEffect = 0, RoseEffect = 1 };

    // ---- Flag words, read and stored whole
    int gxFlags() const { return gxFlags_.bits; }
    int gx2Flags() const { return gx2Flags_.bits; }
    void setGxFlags(int flags) { gxFlags_.bits = std::uint16_t(flags); }
    void setGx2Flags(int flags) { gx2Flags_.bits = std::uint16_t(flags); }
    bool gxFlag(GxFlag bit) const { return gxFlags_.test(bit); }
    bool gx2Flag(Gx2Flag bit) const { return gx2Flags_.test(bit); }
    bool mustResizeCache() const { return gx2Flags_.test(MustResizeCache); }
    bool mustRedrawCache() const { return gx2Flags_.test(MustRedrawCache); }
    void setMustResizeCache(bool flag) { gx2Flags_.set(MustResizeCache, flag); }
    bool wasResized() const { return gx2Flags_.test(WasResized); }
    bool creating() const { return gx2Flags_.test(Creating); }

    // ---- Kind
    int effect() const override { return effect_; }
    void setEffect(int kind) override { effect_ = kind; }
    bool isRadialEffect() const { return effect_ >= 2 && effect_ <= 4; }

    // ---- Stroke details
    float flat() const override { return flat_; }
    const float* flatPtr() const { return &flat_; }
    void changeFlat(const float* value) override;
    float miterLimit() const override { return miterLimit_; }
    const float* miterLimitPtr() const { return &miterLimit_; }
    void changeMiterLimit(const float* value) override;
    int dash() const override { return int(gx2Flags_.field(DashShift, DashWidth)); }
    // Clamped to 0-7.
    void setDash(int style) override;
    void changeClosePath(bool flag) override;

    // ---- Transform (Graphic's values; each asks for a new cache size)
    void setRotation(float angle) override;
    void changeXscale(const float* x) override;
    void changeYscale(const float* y) override;
    // Multiplies both scales; a null pointer or a factor of 0 leaves them alone.
    void scaleBy(const float* factor) override;
    void revertToDefaultMatrix() override;
    void flipH() override;
    void flipV() override;
    void setLineJoin(int join) override;
    void setLineCap(int cap) override;
    void changeOverSample(bool flag) override;

    // ---- Colours of the graphic and of the text-effects graphic
    void changeColor(Ref<Color> color) override;
    Ref<Color> textColor() const override { return textColor_; }
    void setTextColor(Ref<Color> color) override;
    Ref<Color> bgColor() const override { return bgColor_; }
    void changeBgColor(Ref<Color> color) override;
    bool useBgColor() const override { return gx2Flags_.test(UseBgColor); }
    void changeUseBgColor(bool flag) override;
    bool fontNameInNote() const override { return gxFlags_.test(FontNameInNote); }
    void changeFontNameInNote(bool flag) override { gxFlags_.set(FontNameInNote, flag); }
    bool useKern() const override { return gxFlags_.test(UseKern); }

    // ---- Multiple copies
    int number() const override { return copies_.number; }
    // Kept between 0 and MaxDrawnCopies.
    void changeNumber(int count) override;
    float deltaX() const override { return copies_.deltaX; }
    float deltaY() const override { return copies_.deltaY; }
    virtual const float* deltaXPtr() const { return &copies_.deltaX; }
    virtual const float* deltaYPtr() const { return &copies_.deltaY; }
    // A pair shared by all graphics, set again at each call.
    virtual const NSPoint* deltaXAndY() const;
    void changeDeltaX(const float* value) override;
    void changeDeltaY(const float* value) override;
    void changeDeltaXandY(const NSPoint* value) override;
    float multipleReduction() const override { return copies_.reduction; }
    const float* multipleReductionPtr() const { return &copies_.reduction; }
    void changeMultipleReduction(const float* value) override;
    Ref<Color> multipleStartColor() const override { return copies_.startColor; }
    Ref<Color> multipleEndColor() const override { return copies_.endColor; }
    void changeMultipleStartColor(Ref<Color> color) override;
    void changeMultipleEndColor(Ref<Color> color) override;
    int multipleStepMethod() const override { return copies_.stepMethod; }
    void changeMultipleStepMethod(int method) override;
    bool useMultiple() const override { return gxFlags_.test(UseMultiple); }
    void changeUseMultiple(bool flag) override;
    bool outlineTopCopy() const override { return gxFlags_.test(OutlineTopCopy); }
    void changeOutlineTopCopy(bool flag) override;
    bool fillTopCopy() const override { return gxFlags_.test(FillTopCopy); }
    void changeFillTopCopy(bool flag) override;
    bool useLittle() const override { return gx2Flags_.test(UseLittle); }
    void changeUseLittle(bool flag) override;
    bool readAnotherStruct() const { return gxFlags_.test(ReadAnotherStruct); }

    // ---- Outline and neon rings. The outline width is Graphic's line width, its colour the border colour.
    float linewidth() const { return linewidth_; }
    void setLineWidth(const float* width) override;
    void changeBorderColor(Ref<Color> color) override;
    bool useOutline() const override { return gxFlags_.test(UseOutline); }
    void changeUseOutline(bool flag) override;
    bool useNeon() const override { return gxFlags_.test(UseNeon); }
    void changeUseNeon(bool flag) override;
    float outEndWidth() const override { return outline_.endWidth; }
    const float* outEndWidthPtr() const { return &outline_.endWidth; }
    void changeOutEndWidth(const float* value) override;
    int outlineNeonNumber() const override { return outline_.neonNumber; }
    void changeOutlineNeonNumber(int count) override;
    Ref<Color> outEndColor() const override { return outline_.endColor; }
    void changeOutEndColor(Ref<Color> color) override;
    int outlineNeonStepMethod() const override { return outline_.neonStepMethod; }
    void changeOutlineNeonStepMethod(int method) override;
    int outStepMethod() const override { return outline_.stepMethod; }
    void changeOutStepMethod(int method) override;
    bool fillIfNeeded() const override { return gxFlags_.test(FillIfNeeded); }
    void changeFillIfNeeded(bool flag) override;

    // ---- Fill kind: 1 even-odd, 2 non-zero (also when only fillIfNeeded is on), 0 none.
    int fill() const override;
    // 0 clears fillIfNeeded, fill and eofill; 1 and 2 set fillIfNeeded and the one rule; others change no bit.
    void setFill(int mode) override;

    // ---- Graduated fill
    bool useFill() const override { return gxFlags_.test(UseFill); }
    void changeUseFill(bool flag) override;
    int fillMethod() const override { return fill_.method; }
    void changeFillMethod(int method) override;
    int fillDirection() const override { return fill_.direction; }
    void changeFillDirection(int direction) override;
    int numFillSteps() const override { return fill_.numSteps; }
    void changeNumFillSteps(int count) override;
    float fillLineWidth() const override { return fill_.lineWidth; }
    const float* fillLineWidthPtr() const { return &fill_.lineWidth; }
    void changeFillLineWidth(const float* value) override;
    Ref<Color> fillStartColor() const override { return fill_.startColor; }
    Ref<Color> fillEndColor() const override { return fill_.endColor; }
    Ref<Color> fillUnderLineColor() const override { return fill_.underLineColor; }
    void changeFillStartColor(Ref<Color> color) override;
    void changeFillEndColor(Ref<Color> color) override;
    void changeFillUnderLineColor(Ref<Color> color) override;
    // The address of the graphic's own pair.
    const NSPoint* fillOffset() const override { return &fill_.offset; }
    void changeFillOffset(const NSPoint* value) override;
    bool clipWithLines() const override { return gx2Flags_.test(ClipWithLines); }
    void changeClipWithLines(bool flag) override;
    bool fillUnderLines() const override { return gx2Flags_.test(FillUnderLines); }
    void changeFillUnderLines(bool flag) override;

    // ---- Pattern fill. The name is kept as the C string archives hold.
    bool usePattern() const override { return gx2Flags_.test(UsePattern); }
    void changeUsePattern(bool flag) override;
    // The stored name, or "Default_Pattern" when none is stored.
    QString patternName() const override;
    bool hasPatternName() const override { return !patternName_.isNull(); }
    // A null name clears it (and with adjust turns the pattern off); another name is stored (and with
    // adjust turns the fill and the pattern on).
    void setPatternName(const QString& name, bool adjust);
    void setPatternName(const QString& name) override { setPatternName(name, true); }
    void setPatternNameOnly(const QString& name) override { setPatternName(name, false); }
    void patternWillBeRemoved(const QString& name) override;
    bool acceptPattern(Object* pattern, NSPoint point) override;
    Graphic* patternAcceptorAt(NSPoint point) override;

    // ---- Skew
    bool useSkew() const override { return gxFlags_.test(UseSkew); }
    void changeUseSkew(bool flag) override;
    float xShear() const override { return skew_.xShear; }
    float yShear() const override { return skew_.yShear; }
    const float* xShearPtr() const { return &skew_.xShear; }
    const float* yShearPtr() const { return &skew_.yShear; }
    const NSPoint* xAndYShearPtr() const;
    void changeXShear(const float* value) override;
    void changeYShear(const float* value) override;
    void changeXShearAndY(const NSPoint* value) override;

    // ---- Shadow
    bool useShadow() const override { return gxFlags_.test(UseShadow); }
    void changeUseShadow(bool flag) override;
    bool useShadowOffset() const override { return gxFlags_.test(UseShadowOffset); }
    void changeUseShadowOffset(bool flag) override;
    bool shadowTopCopy() const override { return gxFlags_.test(ShadowTopCopy); }
    void changeShadowTopCopy(bool flag) override;
    float shadX() const override { return shadow_.x; }
    float shadY() const override { return shadow_.y; }
    float shadOff() const override { return shadow_.offset; }
    const float* shadXPtr() const { return &shadow_.x; }
    const float* shadYPtr() const { return &shadow_.y; }
    const float* shadOffPtr() const { return &shadow_.offset; }
    const NSPoint* xAndYShadPtr() const;
    void changeShadX(const float* value) override;
    void changeShadY(const float* value) override;
    void changeShadXandY(const NSPoint* value) override;
    void changeShadOff(const float* value) override;
    Ref<Color> shadColor() const override { return shadow_.color; }
    void changeShadColor(Ref<Color> color) override;

    // ---- Rose
    int roseStepMethod() const override { return rose_.stepMethod; }
    void changeRoseStepMethod(int method) override;
    int numberRoseCopies() const override { return rose_.number; }
    void changeNumberRoseCopies(int count) override;
    float roseAngle() const override { return rose_.angle; }
    const float* roseAnglePtr() const { return &rose_.angle; }
    void changeRoseAngle(const float* value) override;
    Ref<Color> roseStartColor() const override { return rose_.startColor; }
    Ref<Color> roseEndColor() const override { return rose_.endColor; }
    void changeRoseStartColor(Ref<Color> color) override;
    void changeRoseEndColor(Ref<Color> color) override;

    // ---- Radius (also the arc radius and the round box's corner radius)
    float radius() const override { return radial_.radius; }
    // The address of the graphic's own radius.
    const float* radiusPtr() const override { return &radial_.radius; }
    void changeRadius(const float* value) override;
    bool useDefaultRadius() const override { return gxFlags_.test(UseDefaultRadius); }
    void changeUseDefaultRadius(bool flag) override;
    bool autoCenter() const override { return gxFlags_.test(AutoCenter); }
    void changeAutoCenter(bool flag) override;
    bool radiusIsRelative() const override { return gx2Flags_.test(RadiusIsRelative); }

protected:
    // The cache flag a setter leaves: set, or assigned the condition.
    void resizeIf(bool condition) { gx2Flags_.set(MustResizeCache, condition); }
    void redrawIf(bool condition) { gx2Flags_.set(MustRedrawCache, condition); }
    // What a change asks of the cache: a new size, or drawing again at the same size. The change stores
    // the value, then assigns the request whether the change shows (the effect it belongs to is on); a
    // null pointer or colour changes nothing.
    enum CacheRequest { ResizeCache, RedrawCache };
    void request(CacheRequest what, bool shows);
    void change(float& field, const float* value, CacheRequest what, bool shows);
    void change(NSPoint& field, const NSPoint* value, CacheRequest what, bool shows);
    void change(Ref<Color>& field, Ref<Color> color, CacheRequest what, bool shows);
    void change(int& field, int value, CacheRequest what, bool shows);
    void changeFlag(FlagWord& word, int bit, bool flag, CacheRequest what, bool shows);
    bool isKindNamed(const char* className) const;

    int effect_ = 0;
    float miterLimit_ = 0;
    float flat_ = 0;
    Ref<Color> textColor_;
    Ref<Color> bgColor_;
    EffectOutline outline_;
    EffectFill fill_;
    EffectCopies copies_;
    EffectShadow shadow_;
    EffectSkew skew_;
    EffectRose rose_;
    EffectRadius radial_;
    QString patternName_;
    FlagWord gxFlags_;
    FlagWord gx2Flags_;
};
