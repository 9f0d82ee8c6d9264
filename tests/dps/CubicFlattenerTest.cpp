/*
 * Compares the chords made for a cubic with the curve worked out independently from its Bernstein
 * form. The first test ties chord i to the parameter range from i/count to (i+1)/count, so it
 * knows which stretch of curve to measure against which chord. The second gives a control point
 * that is not a number, where no distance can be measured.
 */
#include "platform/dps/CubicFlattener.h"
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

QPointF pointAt(const QPointF (&c)[4], double t)
{
    const double u = 1 - t;
    return u * u * u * c[0] + 3 * u * u * t * c[1] + 3 * u * t * t * c[2] + t * t * t * c[3];
}

// The parameter is clamped to 0..1, so a curve that overshoots a chord's end is measured to that
// end, not to the endless line. A chord of no length takes parameter 0, which avoids a division by
// zero.
double distanceToChord(QPointF p, QPointF a, QPointF b)
{
    const QPointF ab = b - a, ap = p - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(ap, ab) / length2, 0.0, 1.0) : 0;
    const QPointF off = ap - t * ab;
    return std::hypot(off.x(), off.y());
}

// The curve between the ends of each chord (found by its parameter steps) stays within a quarter
// pixel of that chord, the last chord ends on the curve's end, and no more chords are made than a
// quarter pixel needs: a quarter circle of radius 16 takes five.
TEST(CubicFlattenerTest, ChordsStayWithinAQuarterPixelOfTheCurve)
{
    const double k = 0.5522847498;
    struct Case {
        const char* what;
        QPointF c[4];
        int mostChords;
    };
    const Case cases[] = {
        {"quarter circle of radius 16", {{16, 0}, {16, 16 * k}, {16 * k, 16}, {0, 16}}, 5},
        {"quarter circle of radius 400", {{400, 0}, {400, 400 * k}, {400 * k, 400}, {0, 400}}, 25},
        {"an S", {{0, 0}, {60, -40}, {-20, 80}, {50, 30}}, 30},
        {"a loop", {{0, 0}, {90, 60}, {-30, 60}, {60, 0}}, 30},
        {"a straight curve", {{0, 0}, {10, 10}, {20, 20}, {30, 30}}, 1},
    };
    for (const Case& test : cases) {
        std::vector<QPointF> chords;
        CubicFlattener::flatten(test.c[0], test.c[1], test.c[2], test.c[3], chords);
        ASSERT_FALSE(chords.empty()) << test.what;
        EXPECT_LE(int(chords.size()), test.mostChords) << test.what;
        EXPECT_EQ(chords.back(), test.c[3]) << test.what;
        const int count = int(chords.size());
        QPointF from = test.c[0];
        for (int i = 0; i < count; ++i) {
            EXPECT_LT(std::hypot(chords[i].x() - pointAt(test.c, double(i + 1) / count).x(),
                                 chords[i].y() - pointAt(test.c, double(i + 1) / count).y()),
                      1e-9)
                << test.what << ", chord " << i;
            // Fifteen samples inside the chord: with five chords, i = 1 and s = 8 give the
            // parameter (1 + 0.5) / 5 = 0.3.
            for (int s = 1; s < 16; ++s)
                EXPECT_LE(distanceToChord(pointAt(test.c, (i + s / 16.0) / count), from, chords[i]), 0.25)
                    << test.what << ", chord " << i;
            // The chord list leaves out the curve's start, so each chord begins where the one
            // before it ended.
            from = chords[i];
        }
    }
}

TEST(CubicFlattenerTest, ACurveThroughAPointThatIsNotANumberIsOneChord)
{
    std::vector<QPointF> chords;
    CubicFlattener::flatten({0, 0}, {qQNaN(), 0}, {5, 5}, {10, 0}, chords);
    ASSERT_EQ(chords.size(), 1u);
    EXPECT_EQ(chords[0], QPointF(10, 0));
}

} // namespace
