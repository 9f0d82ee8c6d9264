#pragma once
#include "inspectors/effects/EffectInspector.h"

class Button;
class SliderDualActing;

// The radius inspector: the circle of a text effect in one of the circle layouts: its radius, and whether
// the default radius and automatic centring are used.
class RadiusInspector : public EffectInspector {
    QUILLO_CLASS(RadiusInspector)
public:
    RadiusInspector();

    // Keeps the slider and sets it up: its up action is setRadius, 10 to 250 either way, default 100.
    void setRadiusSlider(SliderDualActing* slider);
    void finalInit() override;
    void takeValuesFromGXG(Graphic* graphic) override;
    void loadValuesIntoGXG(Graphic* graphic) override;
    void resetDefaults() override;
    // The inspector's values go to the controller's current graphic without a record.
    void updateGXG();
    void displayChangesAfterBlit();

    void setRadius(Object* sender);
    void setUseDefaultRadius(Object* sender);
    void setAutoCenter(Object* sender);

    SliderDualActing* radiusSlider() const { return radiusSlider_.get(); }
    Button* useDefaultRadiusSwitch() const { return useDefaultRadiusSwitch_.get(); }
    Button* autoCenterSwitch() const { return autoCenterSwitch_.get(); }

private:
    Ref<SliderDualActing> radiusSlider_;
    Ref<Button> useDefaultRadiusSwitch_;
    Ref<Button> autoCenterSwitch_;
};
