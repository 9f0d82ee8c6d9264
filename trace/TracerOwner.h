#pragma once

// What the outline tracer reports to: each outline as path messages in the output space (x to the right,
// y up, one unit a pixel), and the progress of the scan.
class TracerOwner {
public:
    virtual ~TracerOwner() = default;

    // The fraction of the bitmap scanned; NO at an outline start stops the trace.
    virtual bool percentageDone(float fraction) = 0;
    virtual void moveTo(float x, float y) = 0;
    virtual void lineTo(float x, float y) = 0;
    virtual void curveTo(float x1, float y1, float x2, float y2, float x3, float y3) = 0;
    // The outline came back to its start: with fill, its greys (0 black to 1 white).
    virtual void closePathAndStrokeWithGray(float strokeGray, float fillGray) = 0;
    virtual void closePathAndStroke() = 0;
    // The outline ended without coming back to its start.
    virtual void stroke() = 0;
};
