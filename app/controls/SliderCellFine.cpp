/*
 * Extends a slider cell with limits that can give way, single steps, and finer dragging under
 * modifier keys. The current limits start as the defaults and are widened by increment, decrement
 * and checkValue where allowHigher_ or allowLower_ permits. Methods that move the value finish
 * with showValue, which copies it to the text field textPal_ if there is one. The settings are
 * archived after those of the base cell.
 */
#include "app/controls/SliderCellFine.h"
#include "graphics/SwapBits.h"
#include "platform/appkit/events/Event.h"
#include "platform/appkit/controls/Slider.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"
#include <cmath>

QUILLO_DEFINE_CLASS(SliderCellFine, SliderCell)
QUILLO_ARCHIVABLE(SliderCellFine, SliderCellFine::ClassVersion)

namespace {
enum FlagBit { WholeBit = 1, DecimalBit = 2, LowerBit = 4, HigherBit = 8, ContinuousBit = 16 };
}

void SliderCellFine::finalInit()
{
    setMax(100, true, 0, true);
    setAltStep(1, true, 50);
}

void SliderCellFine::setMax(float max, bool allowHigher, float min, bool allowLower)
{
    // Kept apart from the current limits, which may be widened later; the defaults are what a
    // Command drag and the archive go by.
    defaultMax_ = max;
    defaultMin_ = min;
    setMinValue(min);
    setMaxValue(max);
    allowHigher_ = allowHigher;
    allowLower_ = allowLower;
}

void SliderCellFine::setAltStep(float step, bool whole, float defaultValue)
{
    isWhole_ = whole;
    isDecimal_ = !whole;
    setFloatValue(defaultValue);
    if (whole) useWholeFormat();
    setAltIncrementValue(step);
    altStep_ = step;
    defaultValue_ = defaultValue;
}

bool SliderCellFine::increment()
{
    // At 100 with a maximum of 100 and a step of 1, x is 101: the maximum becomes 101 if higher
    // values are allowed, otherwise nothing changes and the answer is false.
    const float x = floatValue() + altStep_;
    if (x > maxValue()) {
        if (!allowHigher_) return false;
        setMaxValue(x);
    }
    setFloatValue(x);
    showValue();
    return true;
}

bool SliderCellFine::decrement()
{
    const float x = floatValue() - altStep_;
    if (x < minValue()) {
        if (!allowLower_) return false;
        setMinValue(x);
    }
    setFloatValue(x);
    showValue();
    return true;
}

float SliderCellFine::checkValue(float v)
{
    // Infinities and NaN are refused first, as they must never become a limit.
    if (!std::isfinite(v)) return floatValue();
    if (v >= minValue() && v <= maxValue()) return v;
    if (v < minValue() && allowLower_) {
        setMinValue(v);
        return v;
    }
    // With limits 0 to 100, 120 raises the maximum to 120 and is accepted if higher values are
    // allowed; otherwise the current value is the answer.
    if (v > maxValue() && allowHigher_) {
        setMaxValue(v);
        return v;
    }
    return floatValue();
}

bool SliderCellFine::continueTracking(float proposed, unsigned modifierFlags)
{
    // Command restores the default value; the proposed one is ignored and the base tracking is not
    // run.
    if (modifierFlags & NSCommandKeyMask) {
        if (defaultMax_ != 0) setMaxValue(defaultMax_);
        if (defaultMin_ != 0) setMinValue(defaultMin_);
        setFloatValue(defaultValue_);
        useWholeFormat();
        isDecimal_ = false;
        showValue();
        return true;
    }
    if (modifierFlags & NSAlternateKeyMask) {
        float step = altStep_;
        // With an altStep_ of 1, Alternate gives 1, with Shift 0.5, and with Shift and Control
        // 0.25. Control without Shift changes nothing, and altStep_ itself is left alone.
        if (modifierFlags & NSShiftKeyMask) step /= (modifierFlags & NSControlKeyMask) ? 4 : 2;
        useDecimalFormat();
        isDecimal_ = true;
        setAltIncrementValue(step);
    }
    const bool goesOn = SliderCell::continueTracking(proposed, modifierFlags);
    showValue();
    return goesOn;
}

void SliderCellFine::showValue()
{
    if (textPal_) textPal_->setFloatValue(floatValue());
}

void SliderCellFine::useWholeFormat()
{
    if (textPal_) textPal_->setFloatingPointFormat(false, 4, 0);
}

void SliderCellFine::useDecimalFormat()
{
    if (textPal_) textPal_->setFloatingPointFormat(true, 2, 2);
}

void SliderCellFine::encodeWithCoder(Archiver& coder) const
{
    SliderCell::encodeWithCoder(coder);
    // The type codes and their order must match what initWithCoder reads; a change of layout needs
    // a new class version there.
    coder.encodeValues("CCCCC", isWhole_, isDecimal_, allowLower_, allowHigher_, sendContinuously_);
    coder.encodeValues("ffff", altStep_, defaultValue_, defaultMax_, defaultMin_);
}

void SliderCellFine::initWithCoder(Unarchiver& coder)
{
    SliderCell::initWithCoder(coder);
    // Archives before FlagWordVersion hold the five flags as bits of one short, whose bit order is
    // swapped before the FlagBit masks apply.
    if (coder.versionForClassName(QStringLiteral("SliderCellFine")) < FlagWordVersion) {
        short word = 0;
        coder.decodeValues("s", &word);
        const unsigned flags = VDSwapShortBitFields(std::uint16_t(word));
        isWhole_ = flags & WholeBit;
        isDecimal_ = flags & DecimalBit;
        allowLower_ = flags & LowerBit;
        allowHigher_ = flags & HigherBit;
        sendContinuously_ = flags & ContinuousBit;
    } else {
        unsigned char whole = 0, decimal = 0, lower = 0, higher = 0, continuous = 0;
        coder.decodeValues("CCCCC", &whole, &decimal, &lower, &higher, &continuous);
        isWhole_ = whole;
        isDecimal_ = decimal;
        allowLower_ = lower;
        allowHigher_ = higher;
        sendContinuously_ = continuous;
    }
    float values[4];
    coder.decodeValues("ffff", &values[0], &values[1], &values[2], &values[3]);
    // Checked before the numbers are taken over, so that no NaN or infinity becomes a step or a
    // limit.
    for (float v : values)
        if (!std::isfinite(v)) coder.raiseDamaged(QStringLiteral("a fine slider's numbers are not finite"));
    altStep_ = values[0];
    defaultValue_ = values[1];
    defaultMax_ = values[2];
    defaultMin_ = values[3];
    // The current limits restart from the defaults, so widening done before the cell was archived
    // is not kept.
    setMinValue(defaultMin_);
    setMaxValue(defaultMax_);
}
