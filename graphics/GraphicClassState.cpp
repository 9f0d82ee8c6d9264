/*
 * Holds the knob size, handle colour, screen depth and graphic counter in variables shared by the
 * whole process, without locking. The colour and the depth are looked up on first use and then
 * kept.
 */
#include "graphics/GraphicClassState.h"
#include "graphics/ApplicationServices.h"
#include "graphics/VDDefaults.h"
#include <algorithm>

namespace {

float knobWidth_ = 7;
float knobHeight_ = 7;
Ref<Color> handleColor_;
int screenDepth_ = -1;
int currentGraphicIdentifier_ = 1;

}

float GraphicClassState::knobWidth() { return std::max(knobWidth_, 3.0f); }
float GraphicClassState::knobHeight() { return knobHeight_; }

void GraphicClassState::setKnobWidth(int n)
{
    // Halving and doubling makes the size odd: 9 gives half 4 and size 9, while 1 gives half 0,
    // raised to 2, and size 5.
    int half = std::max(n / 2, 2);
    int size = std::min(2 * half + 1, 19);
    knobWidth_ = knobHeight_ = float(size);
}

Ref<Color> GraphicClassState::handleColor()
{
    if (!handleColor_)
        handleColor_ = VDGetDefaultColorValue(QStringLiteral("SelectionHandleColor"));
    return handleColor_;
}

void GraphicClassState::setHandleColor(const Ref<Color>& color) { handleColor_ = color; }

void GraphicClassState::getScreenDepth()
{
    screenDepth_ = VDGetDefaultBoolValue(QStringLiteral("NeverAntialias")) ? 0 : ApplicationServices::shared().screenDepth();
}

int GraphicClassState::screenDepth()
{
    // Below 0 means not looked up yet; the 0 that NeverAntialias gives is an answer and is kept.
    if (screenDepth_ < 0)
        getScreenDepth();
    return screenDepth_;
}

bool GraphicClassState::canDoAntialias() { return screenDepth() > 8; }
bool GraphicClassState::canDoEPSAntialias() { return screenDepth() > 8; }
Ref<Object> GraphicClassState::cursor() { return ApplicationServices::shared().crossCursor(); }

int GraphicClassState::currentGraphicIdentifier() { return currentGraphicIdentifier_; }
// Returns the number before counting up, so after a raise to 12 the next graphic gets 12 itself.
int GraphicClassState::nextCurrentGraphicIdentifier() { return currentGraphicIdentifier_++; }

void GraphicClassState::updateCurrentGraphicIdentifier(int n)
{
    if (n > currentGraphicIdentifier_)
        currentGraphicIdentifier_ = n;
}

