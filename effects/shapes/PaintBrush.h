#pragma once
#include "effects/shapes/MScribble.h"
#include <vector>

class Event;

// A freehand stroke whose width changes from point to point, drawn segment by segment with round caps
// and joins. The width follows a simulated pressure that rises and falls by a fixed step per point
// between the minimum and maximum widths of the user's settings. With "BrushIsBlobby" off the stroke
// becomes, right after drawing, a filled freehand outline of its widths. The stroke extent, by which the
// stroke reaches past its point box, is kept in the effect field, which point paths do not otherwise use.
class PaintBrush : public MScribble {
    QUILLO_CLASS(PaintBrush)
public:
    QString title() const override;
    void init() override;

    // One width a point, index for index with the points.
    const std::vector<float>& weights() const { return weights_; }
    float weightAt(int index) const;
    // Takes length + 1 widths from the array.
    void setWeights(const float* weights);
    // The widths as an edit of the points and its undo carry them: length + 1 of them.
    std::vector<float> pointWidths() const override;
    void setPointWidths(const std::vector<float>& widths) override;
    int strokeExtent() const { return effect(); }
    void scaleWeights(float factor);

    // The shared pressure: reset from the settings at the start of each stroke; the next width.
    static void resetPressure();
    static float pressureForEvent(Event* event);

    // ---- Drawing
    // Its round ends and joins and the width of its body reach past the point box a cache would hold,
    // so a brush is drawn directly on screen, as a printer gets it.
    bool isCacheable() const override { return false; }
    void drawPath() override;
    void drawPathAndStroke() override;
    void drawWhileCreating(Object* sender) override;
    NSRect extendedBounds() const override;
    void addPointToRect(NSPoint point, NSRect* rect, int code) override;

    // ---- Points and their widths
    void allocateChunk() override;
    void changeXscaleAndYscale(float x, float y) override;
    void afterSetLength(MPoly* first, MPoly* second, int firstLength) override;
    void reversePath() override;
    void addPoint();
    void deletePoint();

    // The filled outline (with "BrushIsBlobby" off and Command up), or the brush itself.
    Ref<Graphic> smoothAndReplace() override;
    // Fills the freehand line with the outline of the stroke's widths; false for a stroke under three
    // points, whose outline would have fewer than three.
    bool transformIntoScribble(MScribble& outline) const;
    int whatWillBeColoredAt(NSPoint point) override;
    void acceptColor(Ref<Color> color, NSPoint point) override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

    static void registerAttributes();

protected:
    void beginStroke(NSPoint origin) override;
    void strokePointAdded() override;
    void endStroke() override;

private:
    std::vector<float> weights_;
};
