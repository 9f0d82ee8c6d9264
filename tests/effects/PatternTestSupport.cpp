/*
 * Builds an unframed square with fill 2 whose fill colour step sets the named pattern instead of a
 * plain colour.
 */
#include "tests/effects/PatternTestSupport.h"

QUILLO_DEFINE_CLASS(PatternFilledSquare, Rectangle)

Ref<Graphic> PatternFilledSquare::at(const NSRect& box, const QString& pattern)
{
    Ref<PatternFilledSquare> square = Graphic::make<PatternFilledSquare>();
    square->setBounds(box);
    square->setFramed(false);
    square->setFill(2);
    square->pattern_ = pattern;
    return square;
}

void PatternFilledSquare::setFillColor() { Pattern::setPatternNamed(pattern_); }
