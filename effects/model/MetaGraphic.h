#pragma once
#include "effects/model/EffectAttributes.h"
#include "platform/appkit/images/BudgetedImage.h"
#include "platform/dps/PSMatrix.h"
#include <QImage>
#include <QPointF>
#include <QSize>

class DrawContext;

// The effect-capable graphic: the base of every editable shape and of the text-effects graphic. Its
// effect settings (EffectAttributes) are drawn through an offscreen image cache; a subclass supplies only
// its path (drawPath, drawPathAndStroke, drawPathAndFill) laid out in a box of drawRect's size.
class MetaGraphic : public EffectAttributes {
    QUILLO_CLASS(MetaGraphic)
public:
    static constexpr int ClassVersion = 420;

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

    // ---- Geometry and kind
    const NSRect& drawRect() const { return drawRect_; }
    void setDrawRect(const NSRect& rect) { drawRect_ = rect; }
    NSPoint translate() const { return translate_; }
    const NSRect& copyRect() const { return copyRect_; }

    // ---- Ramps (they use none of the graphic's fields)
    void fillColorsArray(Ref<Color>* colors, int n, const Ref<Color>& start, const Ref<Color>& end, int method) const;
    void fillFloatArray(float* values, int n, float start, float end, int method) const;

    // ---- Cache
    const QImage& cache() const { return cache_.image(); }
    void freeCache() override;
    Object* freeCache(const float* zoom) override;
    void freeCaches() { freeCache(); }
    bool isCacheable() const override { return !gx2Flags_.test(DontCache); }
    void setCacheable(bool flag) override;
    void disposeOfPointers() override;

    // ---- Rendering: every effect drawn through the three path hooks into the current context.
    // Counts bounded by the limits of EffectAttributes.
    int drawnCopies() const;
    int drawnFillSteps() const;
    int drawnRings() const;
    // Note, line parameters (saving the graphics state the caller restores), anti-aliasing and dash.
    void setGraphicsState() override;
    // The dash array and phase of the dash style; style 0 sets nothing.
    void setDash();
    using EffectAttributes::setDash;
    // Shadow, then the copies from the farthest to the top one, each with its fill and outline rings.
    virtual void emitPS();
    // The renderer's hooks where a kind draws its effects otherwise: the step from one copy to the next,
    // whether the frame steps on past the top copy, and the shadow under the copies.
    virtual NSPoint copyStep() const;
    virtual bool stepsPastTopCopy() const { return true; }
    virtual void prepAndDrawShadow(int copies, float dx, float dy);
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
    // Composites the offscreen cache, making it when the graphic is drawn on screen a second time
    // and the cache budget has room; the first screen drawing, prints and uncached screens go
    // straight through emitPS. False only for a graphic smaller than a device pixel.
    bool draw() override;
    // The cache image's size in pixels at a zoom.
    QSize cacheSizeFor(float zoom) const;
    void getReadyToDisplay() override;
    void recalcOuterBounds() override { outerBounds_ = bounds_; }
    NSRect extendedBounds() const override;
    // copyRect: the area the transformed path with outline, shadow and copies covers.
    virtual void getCopyRect();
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
    // Counts read from an archive are bounded as the renderer bounds them.
    void boundCounts();

    NSRect drawRect_;
    NSPoint translate_;
    NSRect copyRect_;
    NSRect oldRect_;
    BudgetedImage cache_;
    // Run-time: set by the first drawing on screen, which draws directly; the next one makes the cache.
    bool shownOnScreen_ = false;
    // Run-time: the draw in progress paints into the cache, whose origin is bounds' origin; the cache's
    // offset from the device pixel grid it was drawn for.
    bool drawingIntoCache_ = false;
    QPointF cachePhase_;

private:
    friend class MetaGraphicRenderer;
    friend class MetaGraphicDisplay;
    friend class MetaGraphicResize;
    friend class MetaGraphicArchive;
};
