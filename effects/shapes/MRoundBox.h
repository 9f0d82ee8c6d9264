#pragma once
#include "effects/model/MetaGraphic.h"

// The effect box with rounded corners. Its corner radius is MetaGraphic's radius (10 for a new box); the
// radiusIsRelative bit remembers that the inspector shows it as a fraction of half the smaller side.
class MRoundBox : public MetaGraphic {
    QUILLO_CLASS(MRoundBox)
public:
    static constexpr float DefaultRadius = 10;

    void init() override;
    QString title() const override;

    void drawPath() override;
    void drawPathAndStroke() override;
    void drawPathAndFill() override;

    // Stores the radius and asks for a redraw, whatever the effect kind.
    void changeRadius(const float* value) override;
    // fraction * min(bounds width, bounds height) / 2.
    float relativeToRadius(float fraction) const;
    // The radius over half the smaller bounds side, 0 for an empty box.
    float radiusToRelative() const override;
    void changeRelativeRadius(const float* value) override;
    // A float shared by all round boxes, set to radiusToRelative at each call.
    const float* relativeRadiusPtr() const override;
    void changeRadiusIsRelative(bool flag) override;

    // Clamps the radius to half the smaller side of drawRect, then MetaGraphic's test.
    bool isValid() override;

    Object* firstInspector() override;
    Object* defaultInspector() override;

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;
};
