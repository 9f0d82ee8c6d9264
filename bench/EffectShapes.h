/*
 * Builds one test shape: the index alone settles its kind and effects, while place, size and
 * colours come from the caller's generator, which is shared by reference, so adding or moving a
 * draw changes the shapes made after it too.
 */
#pragma once
#include "effects/shapes/MCircle.h"
#include "effects/shapes/MRectangle.h"
#include "effects/shapes/MRoundBox.h"
#include "bench/BenchSupport.h"

// Every shape has its outline; in turn copies, a graduated fill (each direction), neon rings and a
// shadow, and every fifth one a shadow as well.
inline Ref<MetaGraphic> makeEffectShape(int i, BenchNumbers& n, float pageWidth, float pageHeight)
{
    Ref<MetaGraphic> g;
    switch (i % 3) {
    case 0: g = Graphic::make<MRectangle>(); break;
    case 1: g = Graphic::make<MCircle>(); break;
    default: g = Graphic::make<MRoundBox>(); break;
    }
    g->deselect();
    g->setDrawRect(NSMakeRect(n.next(10, pageWidth - 80), n.next(10, pageHeight - 80), n.next(8, 60), n.next(8, 60)));
    auto colour = [&n] { return Color::calibratedRGB(n.next(0, 1), n.next(0, 1), n.next(0, 1)); };
    g->changeColor(colour());
    g->changeOutColor(colour());
    g->changeOutEndColor(colour());
    g->changeMultipleStartColor(colour());
    g->changeMultipleEndColor(colour());
    g->changeFillStartColor(colour());
    g->changeFillEndColor(colour());
    g->changeShadColor(Color::calibratedRGB(0.6f, 0.55f, 0.5f));
    const NSPoint slant = NSMakePoint(0.4f, 0.5f);
    g->changeShadXandY(&slant);
    g->changeFillIfNeeded(true);
    switch (i % 4) {
    case 0: g->changeUseMultiple(true); g->changeNumber(4 + i % 5); break;
    // The index is 1, 5, 9 or 13 modulo 16 here, so the direction takes 0, 1, 2, 3 in turn: shape
    // 21 gets 5 / 4 = 1, and 20 + 0 = 20 steps.
    case 1: g->changeUseFill(true); g->changeFillDirection(i % 16 / 4); g->changeNumFillSteps(20 + i % 21); break;
    case 2: g->changeUseNeon(true); break;
    default: g->changeUseShadow(true); break;
    }
    // Shape 5 so has both a fill and a shadow; for shape 15 the default case has already set it.
    if (i % 5 == 0)
        g->changeUseShadow(true);
    g->getReadyToDisplay();
    return g;
}
