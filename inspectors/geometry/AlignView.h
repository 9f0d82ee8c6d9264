#pragma once
#include "platform/appkit/views/View.h"

// The preview of the align and distribute inspector: three sample shapes (a large square, a circle and
// a small square) placed as the chosen alignment or distribution would place them, on a grid of
// quarters of the view. Flipped: y grows downward.
class AlignView : public View {
    QUILLO_CLASS(AlignView)
public:
    AlignView() = default;
    explicit AlignView(NSRect frame) : View(frame) {}

    bool isFlipped() const override { return true; }
    void setLeftRightTopBottom(int leftRight, int topBottom, bool isDistribute);
    int leftRight() const { return leftRight_; }
    int topBottom() const { return topBottom_; }
    bool isDistribute() const { return isDistribute_; }

    void drawRect(NSRect rect) override;

private:
    void drawAlign(float p, float q) const;
    void drawDistribute(float p, float q) const;
    void drawVerticalRuler(float p, float q) const;
    void drawHorizontalRuler(float p, float q) const;

    int leftRight_ = 0;
    int topBottom_ = 0;
    bool isDistribute_ = false;
};
