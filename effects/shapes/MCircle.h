#pragma once
#include "effects/model/MetaGraphic.h"

// The effect oval: a MetaGraphic whose path is the oval inscribed in the box of drawRect's size.
class MCircle : public MetaGraphic {
    QUILLO_CLASS(MCircle)
public:
    QString title() const override;

    void drawPath() override;
    // Under an unequal scale the stroke keeps the width of the smaller scale all round.
    void drawPathAndStroke() override;
    void drawPathAndFill() override;
    // An unrotated oval shows the oval inscribed in its bounds while it is resized.
    void drawResizing() override;
};
