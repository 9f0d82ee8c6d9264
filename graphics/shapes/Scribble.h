#pragma once
#include "graphics/Graphic.h"
#include <cstdint>
#include <vector>

// A freehand stroke: the points recorded while the mouse was dragged, kept in the coordinates they were
// drawn in and mapped into the bounds when drawn, so that resizing stretches the stroke. The first
// point is absolute, each later one the offset from the one before; each has a user-path operator
// (moveto for the first, rlineto for the others).
class Scribble : public Graphic {
    QUILLO_CLASS(Scribble)
public:
    // Storage grows by this many points.
    static constexpr int ChunkPoints = 64;

    // The box of the points in drawing coordinates.
    struct BBox {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const BBox&) const = default;
    };
    // How a stored point is drawn inside the bounds: (tx + sx * x, ty + sy * y).
    struct Mapping {
        float sx = 1, sy = 1, tx = 0, ty = 0;
        bool isIdentity() const { return sx == 1 && sy == 1 && tx == 0 && ty == 0; }
    };

    // The application's pencil cursor, which the application registers (the cross until it does).
    static Ref<Object> cursor();

    // The number of segments; there are length + 1 points.
    int length() const { return length_; }
    const BBox& bbox() const { return bbox_; }
    // Two floats per point, at least length + 1 points (the storage may hold more).
    const std::vector<float>& points() const { return points_; }
    const std::vector<std::uint8_t>& userPathOps() const { return ops_; }
    // The points as absolute drawing coordinates, and mapped into the bounds.
    std::vector<NSPoint> absolutePoints() const;
    std::vector<NSPoint> pointsInBounds() const;
    // A span of 0 maps with scale 1, so that a straight stroke keeps finite coordinates.
    Mapping mapping() const;

    float naturalAspectRatio() const override;
    // Before the stroke is complete, records the point; afterwards the base corner move.
    int moveCorner(int code, NSPoint point, bool constrain) override;
    void constrainCorner(int code, float ratio) override;
    bool create(Event* event, PageViewServices* view) override;

    using Graphic::draw;
    bool draw() override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    // The rectangle with its origin at the smaller coordinates and the spans as size.
    static NSRect rectFromBBox(float left, float bottom, float right, float top);

protected:
    // The first point of a new stroke: storage for one chunk, the point as a moveto, bbox and bounds on it.
    void startStroke(NSPoint point);
    // Adds the point as the offset from the last one; bbox and bounds grow to hold it.
    void addPoint(NSPoint point);
    void allocateChunk();
    NSPoint lastRecordedPoint() const { return last_; }
    void shrinkToLength();
    void releasePoints();
    bool isFilled() const;

private:
    enum class Paint { Fill, EOFill, Stroke };
    void sendUserPath(Paint paint) const;
    void drawArrowHead(const std::vector<NSPoint>& mapped, bool atStart) const;

    std::vector<float> points_;
    std::vector<std::uint8_t> ops_;
    int length_ = 0;
    BBox bbox_;
    NSPoint last_ = NSMakePoint(0, 0);
};

// The classic name of Scribble::rectFromBBox.
inline NSRect NSRectFromBBox(float left, float bottom, float right, float top)
{
    return Scribble::rectFromBBox(left, bottom, right, top);
}
