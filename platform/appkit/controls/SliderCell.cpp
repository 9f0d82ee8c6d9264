/*
 * Keeps a slider's number between its two bounds and turns knob movements into new values. A
 * movement enters through continueTracking and ends in setFloatValue, so stepped and direct
 * movements obey the same limit.
 */
#include "platform/appkit/controls/SliderCell.h"
#include "platform/appkit/events/Event.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

QUILLO_DEFINE_CLASS(SliderCell, Object)
QUILLO_ARCHIVABLE(SliderCell, 0)

void SliderCell::setFloatValue(float value)
{
    // Neither NaN nor infinity is stored; std::clamp would let NaN through, because its
    // comparisons with it are false.
    if (!std::isfinite(value)) return;
    // The bounds are sorted first because std::clamp needs low before high: with minimum 10 and
    // maximum 0, a value of 12 becomes 10.
    value_ = std::clamp(value, std::min(min_, max_), std::max(min_, max_));
}

void SliderCell::setMinValue(float value)
{
    if (std::isfinite(value)) min_ = value;
}

void SliderCell::setMaxValue(float value)
{
    if (std::isfinite(value)) max_ = value;
}

bool SliderCell::continueTracking(float proposed, unsigned modifierFlags)
{
    // With value 0.5, increment 0.1 and the pointer at 0.9, one movement gives 0.6; a pointer
    // exactly on the value moves nothing.
    if ((modifierFlags & NSAlternateKeyMask) && altIncrement_ > 0) {
        if (proposed > value_)
            setFloatValue(value_ + altIncrement_);
        else if (proposed < value_)
            setFloatValue(value_ - altIncrement_);
    } else {
        setFloatValue(proposed);
    }
    return true;
}

void SliderCell::encodeWithCoder(Archiver& coder) const
{
    coder.encodeValues("ffff", value_, min_, max_, altIncrement_);
}

void SliderCell::initWithCoder(Unarchiver& coder)
{
    float value = 0, min = 0, max = 0, step = 0;
    coder.decodeValues("ffff", &value, &min, &max, &step);
    if (!std::isfinite(value) || !std::isfinite(min) || !std::isfinite(max) || !std::isfinite(step))
        coder.raiseDamaged(QStringLiteral("a slider's numbers are not finite"));
    min_ = min;
    max_ = max;
    altIncrement_ = step;
    value_ = value;
}
