#pragma once
#include "trace/TracerOwner.h"
#include <QImage>
#include <QList>
#include <functional>
#include <string>
#include <vector>

// The panel's angle settings as the tracer takes them, in radians.
inline const float fifteenDegrees = float(15 * 0.017453277777777776);
inline const float fortyFiveDegrees = float(45 * 0.017453277777777776);

// Records what the tracer reports, one outline a record; the progress answer can stop the trace.
class RecordingTracerOwner : public TracerOwner {
public:
    struct Step {
        char op;  // 'm', 'l' or 'c'
        std::vector<float> values;
    };
    struct Outline {
        std::vector<Step> steps;
        std::string end;  // "fill", "close" or "stroke"
        float strokeGray = -1, fillGray = -1;
        int count(char op) const
        {
            int n = 0;
            for (const Step& step : steps)
                n += step.op == op;
            return n;
        }
    };

    std::vector<Outline> outlines;
    std::vector<float> fractions;
    std::function<bool(float)> answer = [](float) { return true; };

    bool percentageDone(float fraction) override
    {
        fractions.push_back(fraction);
        return answer(fraction);
    }
    void moveTo(float x, float y) override
    {
        outlines.push_back({});
        outlines.back().steps.push_back({'m', {x, y}});
    }
    void lineTo(float x, float y) override { outlines.back().steps.push_back({'l', {x, y}}); }
    void curveTo(float x1, float y1, float x2, float y2, float x3, float y3) override
    {
        outlines.back().steps.push_back({'c', {x1, y1, x2, y2, x3, y3}});
    }
    void closePathAndStrokeWithGray(float strokeGray, float fillGray) override
    {
        outlines.back().end = "fill";
        outlines.back().strokeGray = strokeGray;
        outlines.back().fillGray = fillGray;
    }
    void closePathAndStroke() override { outlines.back().end = "close"; }
    void stroke() override { outlines.back().end = "stroke"; }
};

// A white 8-bit grey bitmap with the pixels the predicate makes black.
inline QImage greyBitmap(int width, int height, const std::function<bool(int, int)>& black)
{
    QImage image(width, height, QImage::Format_Grayscale8);
    image.fill(255);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (black(x, y))
                image.scanLine(y)[x] = 0;
    return image;
}

inline bool inBox(int x, int y, int left, int top, int right, int bottom)
{
    return x >= left && x <= right && y >= top && y <= bottom;
}
