/*
 * Carries animation parameters between the panel's fields and switches and a Parameters value,
 * keeping no state of its own. The read functions are handed the value to fall back on, so a
 * refused entry beeps, is overwritten in its field and leaves the parameter as it was. Box cells
 * are floats in the parameters but ints in the panel, so showing or stepping one first goes
 * through wholeNumber. fits and sanityCheck touch no control: the first only judges the
 * parameters, the second changes them in place.
 */
#include "animation/AnimatorFields.h"
#include "platform/appkit/Application.h"
#include "platform/appkit/controls/Button.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/views/Matrix.h"
#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// The index is a button's position in the lists given to readFlags and showFlags, so this order
// and those lists must change together. Past the last flag the result is null and the surplus
// button is skipped.
bool* flagsOf(AnimationRecord::Parameters& p, size_t index)
{
    bool* flags[] = {&p.useAlpha, &p.loopXScale, &p.loopYScale, &p.loopXTrans, &p.loopYTrans, &p.loopRot, &p.clockWise};
    return index < std::size(flags) ? flags[index] : nullptr;
}

int refusedInt(TextField& field, int kept)
{
    Application::beep();
    field.setIntValue(kept);
    return kept;
}

// A cell's whole number, for a value from a selection's box or a record: cut to the ints.
int wholeNumber(float value)
{
    // Converting NaN to int is undefined and clamp would let it through; infinities also give 0,
    // not the nearest limit.
    if (!std::isfinite(value))
        return 0;
    // Clamped as double because float cannot hold 2147483647: it would round up to 2147483648,
    // which overflows int.
    return int(std::clamp(double(value), -2147483648.0, 2147483647.0));
}

}

float AnimatorFields::readNumber(TextField& field, float kept)
{
    if (const std::optional<float> value = field.numberValue())
        return *value;
    Application::beep();
    field.setFloatValue(kept);
    return kept;
}

float AnimatorFields::readPercent(TextField& field, float kept)
{
    if (const std::optional<float> value = field.numberValue())
        return *value / 100;
    Application::beep();
    // The kept value is a factor, so 0.25 has to reappear as 25.
    showPercent(field, kept);
    return kept;
}

void AnimatorFields::showPercent(TextField& field, float factor)
{
    field.setFloatValue(factor * 100);
}

int AnimatorFields::readFrameCount(TextField& field, int kept)
{
    const std::optional<int> value = field.intNumberValue();
    // A number out of range is clamped without a beep, so 0 gives 1, and the field is not
    // rewritten here.
    return value ? std::clamp(*value, 1, AnimationRecord::MaxFrames) : refusedInt(field, kept);
}

int AnimatorFields::readStartNumber(TextField& field, int kept)
{
    const std::optional<int> value = field.intNumberValue();
    return value && *value >= 0 && *value <= MaxStartNumber ? *value : refusedInt(field, kept);
}

NSRect AnimatorFields::readBox(const std::array<Ref<TextField>, 4>& cells, const NSRect& kept)
{
    const float old[] = {kept.origin.x, kept.origin.y, kept.size.width, kept.size.height};
    float read[4];
    for (size_t i = 0; i < 4; ++i) {
        const std::optional<int> value = cells[i]->intNumberValue();
        // Each cell is refused on its own, so valid neighbours still count. A kept 10.7 comes back
        // as 10, the number its cell then shows.
        read[i] = value ? float(*value) : float(refusedInt(*cells[i], wholeNumber(old[i])));
    }
    return NSMakeRect(read[0], read[1], read[2], read[3]);
}

void AnimatorFields::showBox(const std::array<Ref<TextField>, 4>& cells, const NSRect& box)
{
    const float values[] = {box.origin.x, box.origin.y, box.size.width, box.size.height};
    for (size_t i = 0; i < 4; ++i)
        cells[i]->setIntValue(wholeNumber(values[i]));
}

bool AnimatorFields::stepBoxCell(NSRect& box, int cell, int by)
{
    float* values[] = {&box.origin.x, &box.origin.y, &box.size.width, &box.size.height};
    if (cell < 0 || cell > 3)
        return false;
    // The fraction goes before the step, so 10.7 raised by 1 gives 11. Adding in double keeps a
    // step at the int limits from overflowing before the range test.
    const double stepped = double(wholeNumber(*values[cell])) + by;
    if ((cell >= 2 && stepped < 0) || stepped < -2147483648.0 || stepped > 2147483647.0)
        return false;
    *values[cell] = float(stepped);
    return true;
}

int AnimatorFields::method(const Matrix& matrix)
{
    return std::max(0, matrix.selectedTag());
}

void AnimatorFields::readFlags(Parameters& parameters, std::initializer_list<Ref<Button>> switches)
{
    size_t i = 0;
    // The index advances for a null button too, which keeps the later buttons matched to their
    // flags.
    for (const Ref<Button>& button : switches)
        if (bool* flag = flagsOf(parameters, i++); flag && button)
            *flag = button->state() != 0;
}

void AnimatorFields::showFlags(const Parameters& parameters, std::initializer_list<Ref<Button>> switches)
{
    Parameters copy = parameters;
    size_t i = 0;
    for (const Ref<Button>& button : switches)
        if (bool* flag = flagsOf(copy, i++); flag && button)
            button->setState(*flag ? 1 : 0);
}

void AnimatorFields::sanityCheck(Parameters& parameters)
{
    for (float* scale : {&parameters.sxStart, &parameters.syStart, &parameters.sxEnd, &parameters.syEnd})
        if (*scale == 0)
            *scale = 0.1f;
    parameters.numFrames = std::clamp(parameters.numFrames, 1, AnimationRecord::MaxFrames);
}

bool AnimatorFields::fits(const Parameters& p)
{
    const float numbers[] = {p.sxStart, p.syStart, p.sxEnd, p.syEnd, p.txStart, p.tyStart, p.txEnd, p.tyEnd,
                             p.rotStart, p.rotEnd};
    const float box[] = {p.bbox.origin.x, p.bbox.origin.y, p.bbox.size.width, p.bbox.size.height};
    auto finite = [](float value) { return std::isfinite(value); };
    // The bound is the largest float below 2 to the 31st, so a passing value converts to int.
    // Fractions pass as well.
    auto whole = [](float value) { return std::isfinite(value) && std::fabs(value) <= 2147483520.0f; };
    return std::all_of(std::begin(numbers), std::end(numbers), finite) && std::all_of(std::begin(box), std::end(box), whole)
        && p.startFrame >= 0 && p.startFrame <= MaxStartNumber && p.numFrames <= AnimationRecord::MaxFrames;
}
