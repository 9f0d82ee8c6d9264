#pragma once
#include "graphics/Graphic.h"
#include "platform/dps/PSMatrix.h"
#include <QImage>
#include <QPointF>
#include <QSize>

class DrawContext;

// The effect-capable graphic: the base of every editable shape and of the text-effects graphic. It holds
// one set of effect parameters (multiple copies, neon outline rings, graduated or pattern fill, skew,
// shadow, rose and radial repeats), two flag words of effect switches and cache state, the effect colours
// and an offscreen image cache. A subclass supplies only its path (drawPath, drawPathAndStroke,
// drawPathAndFill) laid out in a box of drawRect's size.
//
// Every change setter leaves one of two cache flags for the next draw: mustResizeCache (make the cache
// image again at a new size) or mustRedrawCache (draw it again). Each setter either sets its flag or
// assigns it whether the effect the value belongs to is on, so changing a value of an effect that is
// off leaves the cache alone (and clears a pending request of that flag).
class MetaGraphic : public Graphic {
    QUILLO_CLASS(MetaGraphic)
public:
    static constexpr int ClassVersion = 420;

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
    // Effect kinds: 0 none, 1 rose, 2 to 4 radial.
    enum EffectKind { NoEffect = 0, RoseEffect = 1 };

    // ---- Creation and set-up
    // Graphic's init, the defaults, the inspector's current settings; the outline is on when
    // noSpecialEffects answers YES (MetaGraphic always does).
    void init() override;
    virtual void getDefaultValues();
    // The initial colours from the Initial...Color settings.
    void getMetaColors();
    // The colours of the effects that are off, given after reading (only the others are archived).
    void getDefaultColors();
    virtual bool noSpecialEffects() const { return true; }
    // Copies the effect settings of another effect graphic (not its rose, radius or effect kind); of a
    // plain graphic only what Graphic copies. Asks for a new cache size.
    void takeEffectsFrom(Graphic* other) override;
    void becomeLike(Graphic* other) override;
    // Valid when drawRect is at least 4 screen pixels wide or high.
    bool isValid() override;
    Object* firstInspector() override;
    Object* secondInspector() override;
    virtual void finalInit() {}
    virtual void resetDefaults() {}
    virtual void resetDefaultsAndDisplay(bool display);
    void resetDefaults(bool display) { resetDefaultsAndDisplay(display); }
    // Brings bounds up to date for the next redraw of the graphic where it stands.
    virtual void niceDisplay() { getReadyToDisplay(); }
    float naturalAspectRatio() const override { return 1; }
    virtual bool scaleWhenCornerMoved() const { return true; }
    virtual bool okToNotScale() const { return true; }
    float rotateOffsetX() const override { return 0; }
    float rotateOffsetY() const override { return 0; }
    virtual bool useCacheWithDepth(int) const { return true; }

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

    // ---- Geometry and kind
    const NSRect& drawRect() const { return drawRect_; }
    void setDrawRect(const NSRect& rect) { drawRect_ = rect; }
    int effect() const override { return effect_; }
    void setEffect(int kind) override { effect_ = kind; }
    bool isRadialEffect() const { return effect_ >= 2 && effect_ <= 4; }
    NSPoint translate() const { return translate_; }
    const NSRect& copyRect() const { return copyRect_; }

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
    int number() const override { return numCopies_; }
    // Stored as given, even 0 or negative.
    void changeNumber(int count) override;
    float deltaX() const override { return deltaX_; }
    float deltaY() const override { return deltaY_; }
    const float* deltaXPtr() const { return &deltaX_; }
    const float* deltaYPtr() const { return &deltaY_; }
    // A pair shared by all graphics, set again at each call.
    const NSPoint* deltaXAndY() const;
    void changeDeltaX(const float* value) override;
    void changeDeltaY(const float* value) override;
    void changeDeltaXandY(const NSPoint* value) override;
    float multipleReduction() const override { return multipleReduction_; }
    const float* multipleReductionPtr() const { return &multipleReduction_; }
    void changeMultipleReduction(const float* value) override;
    Ref<Color> multipleStartColor() const override { return multipleStartColor_; }
    Ref<Color> multipleEndColor() const override { return multipleEndColor_; }
    void changeMultipleStartColor(Ref<Color> color) override;
    void changeMultipleEndColor(Ref<Color> color) override;
    int multipleStepMethod() const override { return multipleStepMethod_; }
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
    float outEndWidth() const override { return outEndWidth_; }
    const float* outEndWidthPtr() const { return &outEndWidth_; }
    void changeOutEndWidth(const float* value) override;
    int outlineNeonNumber() const override { return outlineNeonNumber_; }
    void changeOutlineNeonNumber(int count) override;
    Ref<Color> outEndColor() const override { return outEndColor_; }
    void changeOutEndColor(Ref<Color> color) override;
    int outlineNeonStepMethod() const override { return outlineNeonStepMethod_; }
    void changeOutlineNeonStepMethod(int method) override;
    int outStepMethod() const override { return outStepMethod_; }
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
    int fillMethod() const override { return fillMethod_; }
    void changeFillMethod(int method) override;
    int fillDirection() const override { return fillDirection_; }
    void changeFillDirection(int direction) override;
    int numFillSteps() const override { return numFillSteps_; }
    void changeNumFillSteps(int count) override;
    float fillLineWidth() const override { return fillLineWidth_; }
    const float* fillLineWidthPtr() const { return &fillLineWidth_; }
    void changeFillLineWidth(const float* value) override;
    Ref<Color> fillStartColor() const override { return fillStartColor_; }
    Ref<Color> fillEndColor() const override { return fillEndColor_; }
    Ref<Color> fillUnderLineColor() const override { return fillUnderLineColor_; }
    void changeFillStartColor(Ref<Color> color) override;
    void changeFillEndColor(Ref<Color> color) override;
    void changeFillUnderLineColor(Ref<Color> color) override;
    // The address of the graphic's own pair.
    const NSPoint* fillOffset() const override { return &fillOffset_; }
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
    float xShear() const override { return xShear_; }
    float yShear() const override { return yShear_; }
    const float* xShearPtr() const { return &xShear_; }
    const float* yShearPtr() const { return &yShear_; }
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
    float shadX() const override { return shadX_; }
    float shadY() const override { return shadY_; }
    float shadOff() const override { return shadOff_; }
    const float* shadXPtr() const { return &shadX_; }
    const float* shadYPtr() const { return &shadY_; }
    const float* shadOffPtr() const { return &shadOff_; }
    const NSPoint* xAndYShadPtr() const;
    void changeShadX(const float* value) override;
    void changeShadY(const float* value) override;
    void changeShadXandY(const NSPoint* value) override;
    void changeShadOff(const float* value) override;
    Ref<Color> shadColor() const override { return shadColor_; }
    void changeShadColor(Ref<Color> color) override;

    // ---- Rose
    int roseStepMethod() const override { return roseStepMethod_; }
    void changeRoseStepMethod(int method) override;
    int numberRoseCopies() const override { return numRoseCopies_; }
    void changeNumberRoseCopies(int count) override;
    float roseAngle() const override { return roseAngle_; }
    const float* roseAnglePtr() const { return &roseAngle_; }
    void changeRoseAngle(const float* value) override;
    Ref<Color> roseStartColor() const override { return roseStartColor_; }
    Ref<Color> roseEndColor() const override { return roseEndColor_; }
    void changeRoseStartColor(Ref<Color> color) override;
    void changeRoseEndColor(Ref<Color> color) override;

    // ---- Radius (also the arc radius and the round box's corner radius)
    float radius() const override { return radius_; }
    // The address of the graphic's own radius.
    const float* radiusPtr() const override { return &radius_; }
    void changeRadius(const float* value) override;
    bool useDefaultRadius() const override { return gxFlags_.test(UseDefaultRadius); }
    void changeUseDefaultRadius(bool flag) override;
    bool autoCenter() const override { return gxFlags_.test(AutoCenter); }
    void changeAutoCenter(bool flag) override;
    bool radiusIsRelative() const override { return gx2Flags_.test(RadiusIsRelative); }

    // ---- Ramps (they use none of the graphic's fields)
    void fillColorsArray(Ref<Color>* colors, int n, const Ref<Color>& start, const Ref<Color>& end, int method) const;
    void fillFloatArray(float* values, int n, float start, float end, int method) const;

    // ---- Cache
    const QImage& cache() const { return cache_; }
    void freeCache() override;
    Object* freeCache(const float* zoom) override;
    void freeCaches() { freeCache(); }
    bool isCacheable() const override { return !gx2Flags_.test(DontCache); }
    void setCacheable(bool flag) override;
    void disposeOfPointers() override;

    // ---- Rendering: every effect drawn through the three path hooks into the current context.
    // The loops draw at most these many copies (and petals), fill steps and rings; counts set or read
    // are kept between 0 and these.
    static constexpr int MaxDrawnCopies = 1000;
    static constexpr int MaxDrawnFillSteps = 1000;
    static constexpr int MaxDrawnRings = 256;
    // Shear and shadow factors, and offsets in points, past these draw nothing a page can show: a
    // setter keeps its old value for them, as for values that are not finite.
    static constexpr float MaxFactor = 1000;
    static constexpr float MaxOffset = 1.0e6f;
    int drawnCopies() const;
    int drawnFillSteps() const;
    int drawnRings() const;
    // Note, line parameters (saving the graphics state the caller restores), anti-aliasing and dash.
    void setGraphicsState() override;
    // The dash array and phase of the dash style; style 0 sets nothing.
    void setDash();
    // Shadow, then the copies from the farthest to the top one, each with its fill and outline rings.
    virtual void emitPS();
    void prepAndDrawShadow(int copies, float dx, float dy);
    void drawShadow();
    virtual void getFillRect(NSRect* rect);
    // Clips to the current path and paints the graduated fill of numFillSteps colours in the rectangle.
    void clipAndFillRect(const NSRect& rect, const Ref<Color>* colors);
    void setPatternNamed(const QString& name);
    void setPatternNamedAndFill(const QString& name, bool fill);

    // ---- Display and geometry
    using Graphic::draw;
    // The drawing carries the rotation inside its own transform, so handles are drawn after it.
    bool drawsHandlesInItsFrame() const override { return false; }
    // Composites the offscreen cache, making it first when needed; prints and uncached screens go
    // straight through emitPS. False only for a graphic smaller than a device pixel.
    bool draw() override;
    // The cache image's size in pixels at a zoom.
    QSize cacheSizeFor(float zoom) const;
    void getReadyToDisplay() override;
    void recalcOuterBounds() override { outerBounds_ = bounds_; }
    NSRect extendedBounds() const override;
    // copyRect: the area the transformed path with outline, shadow and copies covers.
    void getCopyRect();
    void getTransformedRect(NSRect* rect, float cx, float cy) const;
    // The centre of drawRect.
    void getCenter(NSPoint* center) const;
    void getShadowRect(NSRect* rect, float a, float b, float angle, float capHeight, float yoffset) const;
    // The graphic's transform, with the frame moved to the copy at factor times two copy steps.
    virtual void doTransforms(float factor);
    virtual void inverseTransforms(float factor);
    void doTransforms() override { doTransforms(0); }
    void inverseTransforms() override { inverseTransforms(0); }
    void doHandleTransforms();
    void doInvHandleTransforms() {}
    void drawHandles() override;
    void drawAbnormalHandles();
    // A page point in the local frame centred on drawRect's centre.
    NSPoint convertPointFromView(NSPoint point) const;
    bool pointInDrawRect(const NSPoint* point) const;
    bool hit(NSPoint point) override;
    int knobHit(NSPoint point) override;
    int checkIfKnobHit(NSPoint point) override;
    // Colour drops: 1 shadow, 2 neon end, 3 outline, 4 main colour, 5 and 6 copy end and start, 7 and 8
    // fill start and end; 0 outside or when the graphic takes no colour.
    int whatWillBeColoredAt(NSPoint point) override;
    void acceptColor(Ref<Color> color, NSPoint point) override;
    bool inShadow(const NSPoint* point) const;
    bool nearMultiple(const NSPoint* point) const;
    bool fillStart(const NSPoint* point) const;
    int quad(const NSPoint* point) const;
    bool nearOffset(const NSPoint* point) const;

    // ---- Subclass hooks: the path in the local frame, whose origin is the corner of a box of drawRect's size.
    void drawPath() override;
    void drawPathAndStroke() override;
    virtual void drawPathAndFill();

    // ---- Creation and resizing. An effect graphic resizes by its scale factors (path, copies, shadow and
    // skew stretch together); an unscaled, unrotated one without copies, shadow or skew changes its bounds.
    // The deltas of the step in progress are kept for the whole file: one resize runs at a time.
    void setInitialBounds();
    // The bounds with drawRect and the scales, restored together and with a new cache.
    Geometry geometry() const override { return {bounds_, drawRect_, xscale_, yscale_}; }
    void setGeometry(const Geometry& geometry) override;
    // The creation loop: answers whether the new graphic is large enough to keep.
    bool create(Event* event, PageViewServices* view) override;
    // The modal resize loop; code 32 is a creation.
    void resize(Event* event, int code, PageViewServices* view) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    int reallyMoveCorner(int code, NSPoint point, bool constrain) override;
    // The width and height change and the centre shift of a knob moved to the offset from the centre of
    // a box of the half sizes; constrain keeps the box's ratio.
    void setDeltasForCorner(int code, float halfWidth, float halfHeight, NSPoint offset, bool constrain);
    virtual void updateScaleAfterResize();
    void afterResize() override;
    virtual void nonScaledTweak();
    // Whether a resize may change bounds directly: unit scale, no rotation, copies, shadow or skew.
    bool resizesWithoutScale() const;
    // A factor of 0 or one that is not finite leaves the old one.
    void changeXscaleAndYscale(float x, float y) override;
    void sizeTo(float width, float height) override;
    void sizeToNaturalAspectRatio() override;
    void moveBy(const NSPoint* offset) override;
    virtual void unscale(Object* view);
    // The rubber outline of the resize loops.
    virtual void drawResizing();
    virtual float drawResizingLineWidth() const;

    // ---- Archive
    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
    void writeinfo(Archiver& coder) const;
    void readinfo(Unarchiver& coder);
    void writeMetaFlags(Archiver& coder) const;
    void readMetaFlags(Unarchiver& coder);
    // The stored version of the graphic's own class, else of Graphic, else 420.
    int versionForStream(const Unarchiver& coder) const;
    // Longest pattern name a stream may hold.
    static constexpr int MaxPatternNameLength = 1024;

    static void registerAttributes();

protected:
    // The cache flag a setter leaves: set, or assigned the condition.
    void resizeIf(bool condition) { gx2Flags_.set(MustResizeCache, condition); }
    void redrawIf(bool condition) { gx2Flags_.set(MustRedrawCache, condition); }
    bool isKindNamed(const char* className) const;
    // Counts read from an archive are bounded as the renderer bounds them.
    void boundCounts();

    NSRect drawRect_;
    int effect_ = 0;
    float miterLimit_ = 0;
    float flat_ = 0;
    Ref<Color> textColor_;
    Ref<Color> bgColor_;
    int numCopies_ = 0;
    int multipleStepMethod_ = 0;
    float deltaX_ = 0;
    float deltaY_ = 0;
    float multipleReduction_ = 0;
    Ref<Color> multipleEndColor_;
    Ref<Color> multipleStartColor_;
    int outStepMethod_ = 0;
    int outlineNeonNumber_ = 0;
    int outlineNeonStepMethod_ = 0;
    float outEndWidth_ = 0;
    Ref<Color> outEndColor_;
    int fillMethod_ = 0;
    int fillDirection_ = 0;
    int numFillSteps_ = 0;
    NSPoint fillOffset_;
    float fillLineWidth_ = 0;
    Ref<Color> fillStartColor_;
    Ref<Color> fillEndColor_;
    Ref<Color> fillUnderLineColor_;
    float xShear_ = 0;
    float yShear_ = 0;
    Ref<Color> shadColor_;
    float shadOff_ = 0;
    float shadX_ = 0;
    float shadY_ = 0;
    int numRoseCopies_ = 0;
    int roseStepMethod_ = 0;
    float roseAngle_ = 0;
    Ref<Color> roseStartColor_;
    Ref<Color> roseEndColor_;
    float radius_ = 0;
    QString patternName_;
    FlagWord gxFlags_;
    FlagWord gx2Flags_;
    NSPoint translate_;
    NSRect copyRect_;
    NSRect oldRect_;
    QImage cache_;
    // Run-time: the draw in progress paints into the cache, whose origin is bounds' origin; the cache's
    // offset from the device pixel grid it was drawn for.
    bool drawingIntoCache_ = false;
    QPointF cachePhase_;

private:
    PSMatrix transformMatrix(float factor, NSPoint translation) const;
    PSMatrix drawingMatrix(float factor) const;
    NSRect shadowRect(const NSRect& outlined) const;
    float outlineMargin() const;
    bool cacheSuits(const DrawContext& context, float zoom) const;
    void drawIntoCache(float zoom, QPointF phase);
    void compositeCache(DrawContext& context, QPoint devicePixel);
    void drawFillRings(const NSRect& rect, const Ref<Color>* colors, int steps);
    void drawFillWedges(const NSRect& rect, const Ref<Color>* colors, int steps, double step);
    void drawFillBands(const NSRect& rect, const Ref<Color>* colors, int steps, double step);
    void drawOutlineRings(const Ref<Color>* colors, const float* widths, int rings, bool protectedAntialias);
    void readCrucial(Unarchiver& coder, int version);
    void writeCrucial(Archiver& coder) const;
    void writeOutline(Archiver& coder) const;
    void readOutline(Unarchiver& coder, int version);
    void writeFill(Archiver& coder) const;
    void readFill(Unarchiver& coder, int version);
    void writeMultiple(Archiver& coder) const;
    void readMultiple(Unarchiver& coder, int version);
    void writeShadow(Archiver& coder) const;
    void readShadow(Unarchiver& coder, int version);
    void writeRadius(Archiver& coder) const;
    void readRadius(Unarchiver& coder);
    void writeRose(Archiver& coder) const;
    void readRose(Unarchiver& coder, int version);
    // A colour of the archive: the old colour form below version 400; nil gives the fallback.
    static Ref<Color> readColor(Unarchiver& coder, int version, const Ref<Color>& fallback);
    // Row 6 floats that would put infinities into the geometry, or factors and offsets past their
    // largest, read as their neutral values.
    void mendTransformRow();
};
