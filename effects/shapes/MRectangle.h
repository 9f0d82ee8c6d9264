#pragma once
#include "effects/model/MetaGraphic.h"

// The effect rectangle: a MetaGraphic whose path is the box of drawRect's size.
class MRectangle : public MetaGraphic {
    QUILLO_CLASS(MRectangle)
public:
    QString title() const override;

    void drawPath() override;
    void drawPathAndStroke() override;
    void drawPathAndFill() override;

    // Anti-aliasing is refused for an unrotated rectangle drawn only with a thin outline: its edges lie
    // on whole pixels, where smoothing would only blur them.
    void changeOverSample(bool flag) override;
};
