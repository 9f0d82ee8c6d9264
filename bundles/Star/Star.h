#pragma once
#include "effects/paths/MPolyLine.h"
#include <QImage>

class Inspector;

// A regular polygon, star polygon or web of diagonals inscribed in its box, with every effect of the
// point paths. Its n vertices lie on a circle (an ellipse once scaled unevenly), vertex 0 at the top (at
// the bottom when flipped vertically), counter-clockwise; each vertex is joined to the one `step` places
// on. Step 0 draws the polygon alone, step 1 every diagonal. The point arrays hold the n vertices and one
// spare point (0, 0) after them, which nothing reads. Knobs and corner drags are those of a box; a
// resize scales the vertices once the drag ends.
class Star : public MPolyLine {
    QUILLO_CLASS(Star)
public:
    static constexpr int ClassVersion = 420;
    static constexpr int MinSides = 3;
    // Step 1 joins n(n - 3) / 2 pairs: a thousand sides draw half a million lines.
    static constexpr int MaxSides = 1000;
    static constexpr int DefaultSides = 8;

    // The class's own attribute rows; registered by the bundle's entry together with the class.
    static void registerAttributes();
    // The cell image of the tool: the TIFF named after the class beside the bundle's library.
    static QImage image();
    // The star inspector, made on first use through the inspector panel; null before there is one.
    static Inspector* inspector();
    // The inspector when it was made already, else null: a new star takes its values only then.
    static Inspector* existingInspector();
    // The sides a new star starts with, from the "GeoSides" setting.
    static int sidesSetting();
    // The step a new star of n sides starts with when no star inspector gives one.
    static int initialStep(int sides);
    // The separate closed lines of step k on n vertices: 0 for the polygon, else gcd(n, k mod n).
    static int closedLines(int sides, int step);

    QString title() const override;
    void init() override;
    Object* defaultInspector() override;
    Object* firstInspector() override;

    // ---- Sides, step and perimeter
    int numberSides() const { return length_; }
    // Below 3 gives 3 and above 1,000 gives 1,000; lowers a step above (n - 1) / 2 to it.
    void setNumberSides(int sides);
    int nextVertexConnected() const { return step_; }
    // A negative step is 0; step 0 turns the perimeter on. The step is used modulo the sides.
    void connectToVertex(int step);
    bool connectOutside() const { return connectOutside_; }
    void setConnectOutside(bool on) { connectOutside_ = on; }
    int numPaths() const { return numPaths_; }
    // A star's vertices are its sides' number on its circle: the path commands add, delete and split
    // none of them.
    void keepVertices() {}
    bool editsVertices() const { return false; }
    // The step as it is drawn: modulo the sides.
    int effectiveStep() const;

    // ---- Vertices and rectangles
    // The vertices, on the circle through the present ones (a new star's: half its box high, at the path
    // origin), in the present rotation and flip.
    void insertPoints();
    int numPoints() const override { return length_; }
    int lastPointIndex() const override { return length_ - 1; }
    void getReadyToDisplay() override;
    bool isValid() override;
    // The point list of the n vertices (last index n - 1); taking one back rebuilds the spare point.
    void copyLength(int* length, std::vector<float>* points, std::vector<std::uint8_t>* ops) const override;
    void setLength(int length, const std::vector<float>& points, const std::vector<std::uint8_t>& ops) override;
    using MPolyLine::setLength;
    // The vertices in the other order, the spare point kept last.
    void reversePoints(std::vector<float>* points, std::vector<std::uint8_t>* ops) const override;

    // ---- Knobs, creation and resizing: the box's
    bool handledByGraphic(int operation) const override;
    bool handledByMetaGraphic(int operation) const override;
    int cornerMask() const override;
    int knobHit(NSPoint point) override;
    float naturalAspectRatio() const override { return 1; }
    bool constrainByDefault() const override { return true; }
    void constrainCorner(int code, float ratio) override;
    bool scaleWhenCornerMoved() const override { return false; }
    bool okToNotScale() const override { return false; }
    int moveCorner(int code, NSPoint point, bool constrain) override;
    bool create(Event* event, PageViewServices* view) override;
    void resize(Event* event, int code, PageViewServices* view) override;
    void afterConstrainInResize() override;
    void afterResize() override;

    // ---- Drawing
    void drawPath() override;
    void drawWhileCreating(Object* sender) override;
    void drawHandles() override;
    void drawArrow() override {}
    NSRect extendedBounds() const override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    // Room for n vertices and the spare point, every operator lineto after the first moveto.
    void allocateVertices(int sides);
    void recountPaths() { numPaths_ = closedLines(length_, step_); }
    // The circle's centre and radius (unscaled) through the present vertices.
    void currentCircle(NSPoint* centre, float* radius) const;
    // The n vertices on the circle (unscaled radius r), then the box over them.
    void placeVertices(NSPoint centre, float r);
    NSPoint vertex(int index) const { return anchor(index % length_); }
    void drawPolygon();
    void drawDiagonals();
    void drawClosedLines();

    bool connectOutside_ = false;
    int step_ = 0;
    int numPaths_ = 0;
    // During a resize: the box's size against the one at its start, and the path origin's offset from it.
    float sx_ = 1, sy_ = 1;
    NSPoint oldTrans_ = NSMakePoint(0, 0);
};
