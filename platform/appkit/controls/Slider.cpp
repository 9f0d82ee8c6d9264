/*
 * Couples a cell, which holds the value and its limits, to a Qt slider that knows only whole
 * positions from 0 to Resolution. A drag turns the position into a proposed value, lets the cell
 * decide with the modifier keys what to make of it, and writes the cell's value back to the
 * slider. Changes to the value, limits or cell made in code end in the same updateWidget.
 */
#include "platform/appkit/controls/Slider.h"
#include "platform/appkit/views/ViewArchive.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/TypedNumber.h"
#include "platform/foundation/Unarchiver.h"
#include <QMouseEvent>
#include <QSlider>
#include <cmath>

QUILLO_DEFINE_CLASS(Slider, Control)
QUILLO_ARCHIVABLE(Slider, 0)

namespace {

// Remembers the modifier keys of the mouse events that drive a Qt slider.
class ModifierWatcher : public QObject {
public:
    ModifierWatcher(QSlider* slider, unsigned* flags) : QObject(slider), flags_(flags) { slider->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        // The filter runs before the slider handles the event, so the flags are current when
        // sliderMoved fires.
        if (type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease)
            *flags_ = Event::modifierFlagsFromQt(static_cast<QMouseEvent*>(event)->modifiers());
        return false;
    }

private:
    unsigned* flags_;
};

}

Slider::Slider(NSRect frame) : Control(frame)
{
    ensureWidget();
}

SliderCell* Slider::cell()
{
    if (!cell_) setCell(makeCell());
    return cell_.get();
}

void Slider::setCell(Ref<SliderCell> cell)
{
    if (!cell) return;
    // Others may still hold the old cell, so its link to this view is cut before the new one is
    // linked.
    if (cell_) cell_->setControlView(nullptr);
    cell_ = std::move(cell);
    cell_->setControlView(this);
    updateWidget();
}

Ref<SliderCell> Slider::makeCell()
{
    return makeRef<SliderCell>();
}

QWidget* Slider::makeWidget()
{
    auto* slider = new QSlider(Qt::Horizontal);
    slider->setRange(0, Resolution);
    slider->setTracking(true);
    new ModifierWatcher(slider, &trackingFlags_);
    QObject::connect(slider, &QSlider::sliderPressed, slider, [this] { beginTracking(); });
    QObject::connect(slider, &QSlider::sliderMoved, slider, [this](int position) {
        if (!updating_) trackMovement(valueForPosition(position), trackingFlags_);
    });
    QObject::connect(slider, &QSlider::sliderReleased, slider, [this] { endTracking(); });
    return slider;
}

QSlider* Slider::slider() const
{
    return qobject_cast<QSlider*>(widget());
}

int Slider::intValue() const
{
    return fittingInt(floatValue()).value_or(0);
}

void Slider::setFloatValue(float value)
{
    cell()->setFloatValue(value);
    updateWidget();
}

void Slider::setMinValue(float value)
{
    cell()->setMinValue(value);
    updateWidget();
}

void Slider::setMaxValue(float value)
{
    cell()->setMaxValue(value);
    updateWidget();
}

float Slider::valueForPosition(int position) const
{
    const float min = minValue(), max = maxValue();
    // With limits 0 and 10, a position a quarter of the way along gives 2.5; positions outside the
    // range count as its ends.
    return min + (max - min) * float(std::clamp(position, 0, Resolution)) / float(Resolution);
}

int Slider::positionForValue(float value) const
{
    const float min = minValue(), max = maxValue();
    // Written as a negation so that a NaN limit is caught along with an empty or reversed range,
    // before the division below.
    if (!(max > min)) return 0;
    // With limits 2 and 10, the value 4 lands at a quarter of Resolution, rounded to the nearest
    // position.
    return int(std::lround(double(value - min) / double(max - min) * Resolution));
}

void Slider::updateWidget()
{
    QSlider* s = slider();
    if (!s || !cell_) return;
    // While the slider is held down, setSliderPosition emits sliderMoved; without the flag the
    // write-back would start trackMovement again.
    updating_ = true;
    s->setSliderPosition(positionForValue(cell_->floatValue()));
    updating_ = false;
}

void Slider::beginTracking()
{
    tracking_ = true;
}

void Slider::trackMovement(float proposed, unsigned modifierFlags)
{
    cell()->continueTracking(proposed, modifierFlags);
    // The cell may settle on another value than the one proposed, so the knob is moved to it
    // before the action is sent.
    updateWidget();
    if (continuous_) sendAction();
}

void Slider::endTracking()
{
    // A release without a matching press does nothing, and clearing the flag first makes a nested
    // call return here.
    if (!tracking_) return;
    tracking_ = false;
    updateWidget();
    trackingEnded();
}

void Slider::encodeWithCoder(Archiver& coder) const
{
    // The view part comes first and the cell second; initWithCoder must read them in the same
    // order.
    ViewArchive::encodeViewPart(coder, *this);
    coder.encodeObject(cell_);
}

void Slider::initWithCoder(Unarchiver& coder)
{
    ViewArchive::decodeViewPart(coder, *this);
    Ref<SliderCell> cell = coder.decodeObjectOfClass<SliderCell>();
    // A slider takes its value from its cell, so an archive without one is reported as damaged.
    if (!cell) coder.raiseDamaged(QStringLiteral("a slider without its cell"));
    setCell(cell);
}
