#pragma once
#include "platform/appkit/controls/Control.h"
#include "platform/appkit/controls/SliderCell.h"

class QSlider;

// A horizontal slider on a QSlider, its value in its cell. While the knob is dragged each movement goes
// through the cell's tracking hook, with the modifier keys of the mouse event, and the action is sent
// after each movement; a subclass hears the end of tracking.
class Slider : public Control {
    QUILLO_CLASS(Slider)
public:
    // Steps of the Qt slider over the range.
    static constexpr int Resolution = 10000;

    Slider() = default;
    explicit Slider(NSRect frame);

    SliderCell* cell();
    const SliderCell* cell() const { return const_cast<Slider*>(this)->cell(); }
    void setCell(Ref<SliderCell> cell);
    QSlider* slider() const;

    virtual float floatValue() const { return cell()->floatValue(); }
    virtual void setFloatValue(float value);
    // The value as a whole number; 0 when it does not fit an int.
    int intValue() const;
    float minValue() const { return cell()->minValue(); }
    float maxValue() const { return cell()->maxValue(); }
    void setMinValue(float value);
    void setMaxValue(float value);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool flag) { continuous_ = flag; }

    // Tracking, as the Qt slider drives it (tests drive it the same way).
    void beginTracking();
    void trackMovement(float proposed, unsigned modifierFlags);
    void endTracking();
    bool isTracking() const { return tracking_; }
    // The value the knob stands for at a position of the Qt slider, and back.
    float valueForPosition(int position) const;
    int positionForValue(float value) const;
    // Brings the Qt slider to the cell's value.
    void updateWidget();

    void encodeWithCoder(Archiver& coder) const override;
    void initWithCoder(Unarchiver& coder) override;

protected:
    virtual Ref<SliderCell> makeCell();
    virtual void trackingEnded() {}
    QWidget* makeWidget() override;

private:
    Ref<SliderCell> cell_;
    bool continuous_ = true;
    bool tracking_ = false;
    bool updating_ = false;
    unsigned trackingFlags_ = 0;
};
