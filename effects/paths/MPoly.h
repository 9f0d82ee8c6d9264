#pragma once
#include "effects/model/MetaGraphic.h"
#include "graphics/shapes/PathEndPoints.h"
#include <cstdint>
#include <vector>

// The editable path whose shape is a list of points, with every effect of MetaGraphic. Rotation, scaling
// and flips are applied to the stored points when they change, so the path is drawn with a plain
// translation to its origin. Points are stored relative to that origin (translate2), floatsPerSegment
// floats a point, with one user-path operator a point (1 moveto, 3 lineto, 5 curveto). Subclasses supply
// the path, its handles, creation and the archiving of the points.
class MPoly : public MetaGraphic, public PathEndPoints {
    QUILLO_CLASS(MPoly)
public:
    static constexpr int ClassVersion = 420;
    // Storage grows by this many points.
    static constexpr int ChunkPoints = 64;
    // The most points an archive may hold.
    static constexpr int MaxArchivedPoints = 1 << 22;
    enum Operator : std::uint8_t { MoveTo = 1, LineTo = 3, CurveTo = 5 };

    // ---- Set-up and kind
    void getDefaultValues() override;
    Object* defaultInspector() override;
    Object* firstInspector() override;
    float naturalAspectRatio() const override;
    bool isValid() override;
    // The point box is wider or taller than 1 and has no side of 0.
    bool bigEnough() const;

    // ---- Points
    int length() const { return length_; }
    const std::vector<float>& points() const { return points_; }
    const std::vector<std::uint8_t>& userPathOps() const { return ops_; }
    NSPoint translation() const { return translate2_; }
    void getTranslation(NSPoint* point) const;
    void setTranslation(NSPoint point) { translate2_ = point; }
    const float* bbox() const { return bbox_; }
    int activePoint() const { return activePoint_; }
    void setActivePoint(int code) { activePoint_ = code; }
    virtual int floatsPerSegment() const { return 2; }
    // The (x, y) pairs stored: every whole-path transformation moves this many.
    virtual int numPoints() const { return length_ + 1; }
    // The index of the last point that the path commands (Join Paths, Make Spline) take: the length,
    // unless a kind keeps points past its path.
    virtual int lastPointIndex() const { return length_; }
    // Knob codes of points: the float index of the point's y here (2i + 1).
    virtual int codeForPoint(int index) const { return 2 * index + 1; }
    virtual int cornerForPoint(int code) const { return (code - 1) / 2; }
    // The float index of a point's x as drawn (the anchor of a Bezier point).
    virtual int anchorIndex(int index) const { return floatsPerSegment() * index; }
    NSPoint anchor(int index) const;
    // The points a curve fit runs through when the path becomes a Bezier path (Make Spline): the anchors
    // up to lastPointIndex, so that a path with a spare point (a star's) gives only its own.
    std::vector<NSPoint> fitAnchors() const;
    // How many points the storage has room for.
    int room() const { return int(ops_.size()); }
    // Room for length + ChunkPoints points; new operators are lineto.
    virtual void allocateChunk();
    // Grows the storage until it has room for the point at index, keeping what it holds.
    void makeRoomFor(int index);
    void freePoints();
    bool canAddPoint() const { return true; }
    bool canDeletePoint() const;
    bool canBeSplit() const;
    // Whether Add Point and Delete Point act at the end: no point is selected, the last one is, or the
    // selected code names no point of the path (one kept from a longer path).
    bool selectsLastPoint() const;
    void deselect() override;

    // ---- Whole path
    void setLength(int length, const float* points, const std::uint8_t* ops, bool andFree);
    void setLength(int length, const std::vector<float>& points, const std::vector<std::uint8_t>& ops) override;
    void copyLength(int* length, std::vector<float>* points, std::vector<std::uint8_t>* ops) const override;
    virtual void afterSetLength(MPoly* first, MPoly* second, int firstLength);
    // Two new paths of this class with its effects, split at the selected point; the receiver is left alone.
    bool splitIntoList(QList<Ref<Graphic>>* list);
    // Reversed copies: point k of the copy is point length - k.
    virtual void reversePoints(std::vector<float>* points, std::vector<std::uint8_t>* ops) const;
    void reversePath() override;

    // ---- Rectangles
    virtual void getDrawRect();
    void updateBbox(int index);
    void updateRects();
    void updateAllRects();
    void getReadyToDisplay() override;
    void getCopyRect() override;
    void getFillRect(NSRect* rect) override;
    void getCenter(NSPoint* center) const;
    void setBounds(const NSRect& rect) override;
    NSPoint convertPointFromView(NSPoint point) const;
    NSPoint convertPointToView(NSPoint point) const;
    // Grows rect (each coordinate on its own) to the point box placed on the page.
    void updateDirty(NSRect* rect) const;

    // ---- Transforms, applied to the points
    void moveBy(const NSPoint* offset) override;
    void setRotation(float angle) override;
    // A factor of 0 or one that is not finite is refused; an old factor of 0 or not finite (read from a
    // file) is replaced without touching the points, which it cannot scale.
    void changeXscaleAndYscale(float x, float y) override;
    void changeXscale(const float* x) override;
    void changeYscale(const float* y) override;
    void setXscale(float x, float y) override;
    void scaleBy(const float* factor) override;
    void unscale(Object* view) override;
    void flipH() override;
    void flipV() override;
    void doTransforms(float factor) override;
    void inverseTransforms(float factor) override;
    // Where the frame of the copy at factor times two copy steps starts in the current context.
    NSPoint frameOrigin(float factor) const;

    // ---- Stored effect values: the shadow's x shear is kept negated, and skew does not apply.
    float shadX() const override;
    const float* shadXPtr() const;
    const NSPoint* xAndYShadPtr() const;
    void changeShadX(const float* value) override;
    void changeShadXandY(const NSPoint* value) override;
    bool useSkew() const override { return false; }
    void changeUseSkew(bool) override {}
    void changeXShear(const float*) override {}
    void changeYShear(const float*) override {}
    void changeXShearAndY(const NSPoint*) override {}

    // ---- Knobs and point editing
    // A hit lies on what the path draws: its box with the outline, its copies and its shadow, not the
    // larger area its bounds reserve for them.
    bool hit(NSPoint point) override;
    NSRect drawnExtent() const;
    int knobHit(NSPoint point) override;
    int checkIfKnobHit(NSPoint point) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    virtual void addPointToRect(NSPoint point, NSRect* rect, int code);
    virtual void doWhatYouNeedToInResize(int code);
    // The interactive drag of the selected point.
    void resize(Event* event, int code, PageViewServices* view) override;
    void getHotPointAndIndex(NSPoint* point, int* index) const override;
    // Only indices 0 to 2 x length name a whole point; others are left alone.
    void getHotPointOfIndex(NSPoint* point, int index) const override;
    void movePoint(NSPoint point, int index) override;

    // ---- End points, which a legacy path keeps together with its neighbours'
    NSPoint firstPoint() const override;
    NSPoint lastPoint() const override;
    void setFirstPoint(NSPoint point) override;
    void setLastPoint(NSPoint point) override;
    bool isFirstPoint(int code) const override { return code == codeForPoint(0); }
    bool isLastPoint(int code) const override { return code == codeForPoint(length_); }

    // ---- Drawing
    using MetaGraphic::draw;
    bool draw() override;
    // The plain outline drawn while a point is dragged or the path is made.
    virtual void drawWhileCreating(Object* sender);
    void drawResizing() override { drawWhileCreating(nullptr); }
    // Arrow heads reach past the bounds the cache is made for: a path with them draws directly.
    bool isCacheable() const override { return MetaGraphic::isCacheable() && (lineArrow() == 0 || closePath()); }
    void drawPathAndStroke() override;
    void drawPathAndFill() override;
    void drawPath() override;
    // An arrow head at the start unless the arrow field is 2 (end only), at the end unless it is 1.
    virtual void drawArrow();
    // The direction of the arrow at the start (0) or the end (any other value), in degrees; 0 here.
    virtual float arrowAngle(int which) const;
    // The angle of the direction from a point to an end point: 90 - atan2(dx, dy) in degrees.
    static float arrowAngleFrom(NSPoint from, NSPoint to);
    void drawSegKnobFilled(int index, float halfWidth, float halfHeight) const;
    // The button bevel of a box graphic, centred on the point.
    void drawSegKnob(int index, float halfWidth, float halfHeight) const;
    void drawBoxedSegKnob(int index, float zoom) const;
    NSPoint copyStep() const override;
    bool stepsPastTopCopy() const override { return false; }
    void prepAndDrawShadow(int copies, float dx, float dy) override;

    // ---- Archive: the points are written by each concrete kind after MetaGraphic's part.
    void initWithCoder(Unarchiver& coder) override;

    static void registerAttributes();

protected:
    // The shared part of the subclasses' archives: "iffffff" (length, point box, origin), then the floats
    // one value each. Reading checks the length against the bytes left before allocating.
    void writePoints(Archiver& coder) const;
    void readPoints(Unarchiver& coder, std::uint8_t defaultOp);
    // Versions 2 and 3 stored unscaled points beside their scale factors.
    void scaleReadPoints(int storedVersion);
    void transformAllPoints(float sx, float sy, float angle);
    float pointAt(int index) const { return points_[std::size_t(index)]; }
    bool holdsFloat(int index) const { return index >= 0 && std::size_t(index) < points_.size(); }
    // The float index of a whole point's x: 0 to floats - 2.
    bool holdsPointAt(int index) const;
    void setPointAt(int index, NSPoint point);

    NSPoint translate2_ = NSMakePoint(0, 0);
    std::vector<float> points_;
    std::vector<std::uint8_t> ops_;
    int length_ = 0;
    float bbox_[4] = {0, 0, 0, 0};
    int activePoint_ = 0;
};
