#pragma once
#include "effects/paths/MPoly.h"

class MLine;
class PointThinning;

// The Bezier controls of the uniform Catmull-Rom segment from p1 to p2: c1 = p1 + (p2 - p0) / 6 and
// c2 = p2 - (p3 - p1) / 6.
void ToBezier(NSPoint p0, NSPoint p1, NSPoint p2, NSPoint p3, float* c1x, float* c1y, float* c2x, float* c2y);

// The editable Bezier path: a chain of cubic curves through anchors, each with an incoming and an
// outgoing control point. Six floats a point (incoming x, y, anchor x, y, outgoing x, y); the code of
// point i is 6i + 2, the float index of its anchor's x. Dragging one control turns its partner to stay
// opposite unless Alternate is held.
class MBezier : public MPoly {
    QUILLO_CLASS(MBezier)
public:
    QString title() const override;

    // What a drag of the selected point moves: the anchor with its controls (0), the incoming (-2) or the
    // outgoing control (2); the offset from the anchor's float index.
    int whichPortion() const { return whichPortion_; }

    // ---- Layout
    int floatsPerSegment() const override { return 6; }
    int numPoints() const override { return 3 * (length_ + 1); }
    int codeForPoint(int index) const override { return 6 * index + 2; }
    int cornerForPoint(int code) const override { return (code - 2) / 6; }
    int anchorIndex(int index) const override { return 6 * index + 2; }
    NSPoint incoming(int index) const;
    NSPoint outgoing(int index) const;
    // Room for length + 65 points and length + 64 operators; new operators are curveto.
    void allocateChunk() override;
    // Exactly length + 1 points; operators curveto but the first.
    void allocateFresh();
    // The anchor and both controls of point index on one path point.
    void setAllThree(int index, NSPoint point);

    // ---- Drawing and handles
    void drawPath() override;
    void drawFirstPoint() const;
    float arrowAngle(int which) const override;
    // The point the curve heads for as it leaves end (step +1 for the start, -1 for the last anchor).
    NSPoint endTangentFrom(int end, int step) const;
    void drawHandles() override;
    void drawHandle(int index, float zoom) const;
    static void drawCreationHandle(NSPoint point);
    void connectHandles(int code) const;

    // ---- Geometry and selection
    void updateBboxOfThree(int code);
    NSRect getEndPointsRect() const;
    int checkIfKnobHit(NSPoint point) override;
    int moveCorner(int code, NSPoint point, bool constrain) override;
    void addPointToRect(NSPoint point, NSRect* rect, int code) override;
    void doWhatYouNeedToInResize(int code) override;
    void getHotPointAndIndex(NSPoint* point, int* index) const override;
    void getHotPointOfIndex(NSPoint* point, int index) const override;
    // Moves the anchor at the index and both of its controls with it.
    void movePoint(NSPoint point, int index) override;
    void getHotPointsAndIndex(float* handles, int* index) const override;
    void getHotPointsOfIndex(float* handles, int index) const override;
    void movePoints(const float* handles, int index) override;
    bool handleMoved() const override { return whichPortion_ != 0; }

    // ---- Editing
    void addPoint();
    void deletePoint();
    void collapse() override;
    void tighten() override;
    void loosen() override;
    // The Bezier outline of a rectangle, oval or round box, or the fitted curve of a polyline; false for
    // another kind.
    bool initFromGraphic(Graphic* graphic);
    bool initFromLine(const MLine& line);

    // ---- Curve fitting of two-float paths (polylines and freehand lines)
    // Interior points bending the line by at most this angle (8 degrees) are thinned away.
    static float cutOffAngle() { return 0.13962634f; }
    // The thinned points of the path with a phantom point mirrored through each end.
    static std::vector<NSPoint> buildReducedPointsList(const MPoly& path);
    static void reduceList(PointThinning& list);
    // Removes the least bending interior point when it bends at most the cut-off angle; true when
    // nothing was removed.
    static bool minimizePoints(PointThinning& list);
    // Becomes the smooth curve through the path's thinned points, each of them an anchor; nullptr (and
    // the receiver unchanged) when fewer than two points are kept.
    MBezier* interpolateBezierFrom(const MPoly& path);
    MBezier* fillPointsFromPolyLine(const MPoly& path) { return interpolateBezierFrom(path); }
    void becomeLike(Graphic* other) override;
    void reversePoints(std::vector<float>* points, std::vector<std::uint8_t>* ops) const override;
    virtual void adjustFirstPointsHandles(Object*) {}
    bool create(Event* event, PageViewServices* view) override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    class Creation;
    // The segment from point index - 1 to point index, and the one that closes a closed path.
    virtual void drawSegment(int index);
    virtual void drawClosingSegment();
    // Creation: where the path starts, whether a drag from the pressed point pulls its controls, the
    // operator a counted point takes, and whether a double click drops the point of its first click.
    virtual NSPoint snapCreationStart(PageViewServices* view, NSPoint point);
    virtual void startCreation(NSPoint) {}
    virtual bool pullsControls(NSPoint, NSPoint) const { return true; }
    virtual std::uint8_t countedOperator(bool) const { return CurveTo; }
    virtual bool dropsDoubleClickPoint() const { return false; }
    // Whether point index shows and moves its control points (every point here).
    virtual bool isCurvePoint(int) const { return true; }
    // Whether the segment that ends at point index is drawn as a curve; index 0 is the one that closes a
    // closed path (every segment here).
    virtual bool isCurveSegment(int) const { return true; }
    virtual float knobHalfSize(float zoom) const;
    // The points an edit acts on: the selected one, or every point when none is.
    template <class F>
    void forEditedPoints(F&& edit);
    void adjustPartnerOf(int code);
    void collapsePoints();
    void tightenPoints();
    void loosenPoints();
    void replacePoints(int length, std::vector<float> points, std::vector<std::uint8_t> ops);

    int whichPortion_ = 0;
};
