#pragma once
#include "canvas/page/GraphicViewVorlanDesign.h"
#include <functional>
#include <utility>

// Pages ask one process-wide query whether a ruler shows. A test that answers it itself for a while
// gives the scroll view's answer back when it ends, so later tests in the process see real rulers.
class RulerVisibilityOverride {
public:
    explicit RulerVisibilityOverride(std::function<bool(View*)> query)
        : previous_(GraphicViewVorlanDesign::setRulerVisibilityQuery(std::move(query)))
    {
    }
    ~RulerVisibilityOverride() { GraphicViewVorlanDesign::setRulerVisibilityQuery(std::move(previous_)); }
    RulerVisibilityOverride(const RulerVisibilityOverride&) = delete;
    RulerVisibilityOverride& operator=(const RulerVisibilityOverride&) = delete;

private:
    std::function<bool(View*)> previous_;
};
