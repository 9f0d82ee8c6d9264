#pragma once
#include "bench/BenchSupport.h"
#include "graphics/PSOperations.h"
#include "platform/dps/DrawContext.h"
#include <algorithm>
#include <cmath>

// The benchmarks' busy page: 1,000 mixed shapes of the procedure set on a US Letter page, each as a
// graphic draws it: parameters and a saved state, colour, the shape, the restore.
namespace thousandShapes {

constexpr int pageWidth = 612, pageHeight = 792, shapeCount = 1000;

inline void drawPage()
{
    DrawContext& c = *DrawContext::current();
    BenchNumbers n(42);
    for (int i = 0; i < shapeCount; ++i) {
        float x = n.next(0, pageWidth - 60), y = n.next(0, pageHeight - 60);
        float w = n.next(4, 60), h = n.next(4, 60), angle = n.next(0, 360), gray = n.next(0, 1);
        PSSetNewParameters(i % 3, i % 3, n.next(0, 4), 1, 10);
        c.setrgbcolor(n.next(0, 1), n.next(0, 1), n.next(0, 1));
        switch (i % 10) {
        case 0: PSOval2(gray, x, y, w, h); break;
        case 1: PSFilledOval(x, y, w, h); break;
        case 2: PSRectangle2(gray, x, y, w, h); break;
        case 3: PSFramedRectangle(x, y, w, h); break;
        case 4: PSRoundBox(gray, std::min(w, h) / 4, x, y, w, h); break;
        case 5: PSFramedRoundBox(std::min(w, h) / 4, x, y, w, h); break;
        case 6: PSrRectangle(gray, angle, x, y, w, h); break;
        case 7: PSrOval(gray, angle, x, y, w, h); break;
        case 8: PSrRoundBox(gray, angle, std::min(w, h) / 4, x, y, w, h); break;
        case 9:
            PSLine(x, y, w, h);
            PSArrow(x + w, y + h, std::atan2(h, w) * 180 / float(M_PI));
            break;
        }
        c.grestore();
    }
}

} // namespace thousandShapes
