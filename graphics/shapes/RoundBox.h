#pragma once
#include "graphics/Graphic.h"

// A plain rectangle with rounded corners, without effects: the plain twin of the effect rounded box, and
// read from older documents. The corner radius is a percentage of the smaller side.
class RoundBox : public Graphic {
    QUILLO_CLASS(RoundBox)
public:
    // Half the smaller side: fully rounded ends.
    static constexpr float DefaultRadius = 50;

    void init() override;

    float radius() const override { return radius_; }
    void setRadius(float percentage) override { radius_ = percentage; }
    // The corner radius in units: radius / 100 of the smaller side.
    float cornerRadius() const;

    using Graphic::draw;
    // Nothing for a box narrower or lower than one unit (and NO).
    bool draw() override;
    float naturalAspectRatio() const override { return 1; }

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

private:
    float radius_ = DefaultRadius;
};
