/*
 * Joins a fine-stepping slider cell, a text field and an owner that is told of complete changes.
 * The cell does the range checks and the stepping, while this control passes settings on to it and
 * refreshes the widget. A value set or typed goes through setFloatValue, which has the cell check
 * it before the slider takes it. Typed numbers and single steps then end in sendIt, which sends
 * the up action. The field must be bound before finalInit runs, since that hands it to the cell.
 */
#include "app/controls/SliderDualActing.h"
#include "platform/appkit/views/Matrix.h"
#include "platform/appkit/controls/TextField.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/TypedNumber.h"
#include "platform/foundation/Unarchiver.h"
#include <QWidget>

QUILLO_DEFINE_CLASS(SliderDualActing, Slider)
QUILLO_ARCHIVABLE(SliderDualActing, 0)

SliderDualActing::SliderDualActing()
{
    registerActions();
}

SliderDualActing::SliderDualActing(NSRect frame) : Slider(frame)
{
    registerActions();
}

void SliderDualActing::registerActions()
{
    addOutlet(QStringLiteral("textPal"), &textPal_);
    addAction(QStringLiteral("sendTextAction"), [this](Object* sender) { sendTextAction(sender); });
    addAction(QStringLiteral("increment"), [this](Object* sender) { increment(sender); });
    addAction(QStringLiteral("decrement"), [this](Object* sender) { decrement(sender); });
    addAction(QStringLiteral("incrementDecrement"), [this](Object* sender) { incrementDecrement(sender); });
    addAction(QStringLiteral("setLastThing"), [this](Object* sender) { setLastThing(sender); });
}

// fineCell() casts the cell without a check, so what is made here must be a SliderCellFine or a
// class derived from it.
Ref<SliderCell> SliderDualActing::makeCell()
{
    return makeRef<SliderCellFine>();
}

void SliderDualActing::finalInit()
{
    fineCell()->setTextPal(textPal_.get());
    fineCell()->finalInit();
    if (textPal_) {
        textPal_->setFloatingPointFormat(false, 4, 0);
        textPal_->setIntValue(0);
        // The field reports back to this control, so a typed number passes the range check in
        // sendTextAction before the owner hears of it.
        textPal_->setTarget(this);
        textPal_->setAction(QStringLiteral("sendTextAction"));
    }
    updateWidget();
}

void SliderDualActing::setMax(float max, bool allowHigher, float min, bool allowLower)
{
    fineCell()->setMax(max, allowHigher, min, allowLower);
    updateWidget();
}

void SliderDualActing::setAltStep(float step, bool whole, float defaultValue)
{
    fineCell()->setAltStep(step, whole, defaultValue);
    // Until setLastThing stores another value, undo goes back to the default.
    lastValue_ = defaultValue;
    updateWidget();
}

void SliderDualActing::setFormat(bool autoRange, int leftDigits, int rightDigits)
{
    if (textPal_) textPal_->setFloatingPointFormat(autoRange, leftDigits, rightDigits);
}

// This form also turns continuous sending off, even if an earlier call had turned it on.
void SliderDualActing::setUpTarget(Responder* target, const QString& action)
{
    upTarget_ = target;
    upAction_ = action;
    fineCell()->setSendsContinuously(false);
}

void SliderDualActing::setUpTarget(Responder* target, const QString& action, bool isContinuous)
{
    upTarget_ = target;
    upAction_ = action;
    fineCell()->setSendsContinuously(isContinuous);
}

void SliderDualActing::setUndoTarg(Responder* target, int position)
{
    undoTarget_ = target;
    undoPosition_ = position;
}

void SliderDualActing::setFloatValue(float value)
{
    // checkValue may widen the range to admit the value, or answer with the current one. Showing
    // the value afterwards therefore also replaces a refused number in the field.
    const float checked = fineCell()->checkValue(value);
    Slider::setFloatValue(checked);
    fineCell()->showValue();
}

void SliderDualActing::sendTextAction(Object*)
{
    // A whole-number slider gives its value as an int: a typed number past the int range has no value.
    const std::optional<float> typed = textPal_ ? textPal_->numberValue() : std::nullopt;
    if (!typed || (fineCell()->isWhole() && !fittingInt(*typed))) {
        fineCell()->showValue();
        return;
    }
    setFloatValue(*typed);
    sendIt();
}

// The cell's answer is not used: a step refused at the end of the range still sends the up action.
void SliderDualActing::increment(Object*)
{
    fineCell()->increment();
    displayAndSend();
}

void SliderDualActing::decrement(Object*)
{
    fineCell()->decrement();
    displayAndSend();
}

void SliderDualActing::incrementDecrement(Object* sender)
{
    // A sender that is not a Matrix gives null here and counts as a step up.
    auto* matrix = dynamic_cast<Matrix*>(sender);
    if (matrix && matrix->selectedTag() == 0)
        decrement(sender);
    else
        increment(sender);
}

void SliderDualActing::displayAndSend()
{
    sendIt();
    displayAll();
}

void SliderDualActing::displayAll()
{
    updateWidget();
    if (widget()) widget()->update();
    if (textPal_ && textPal_->widget()) textPal_->widget()->update();
}

void SliderDualActing::setLastThing(Object*)
{
    lastValue_ = floatValue();
}

// Swaps the current and the kept value, so a second undo redoes: with 5 kept and 8 shown, the
// first call sets 5 and keeps 8, the next sets 8 again. The current value must be read before
// setFloatValue replaces it.
void SliderDualActing::undo()
{
    const double current = floatValue();
    setFloatValue(float(lastValue_));
    lastValue_ = current;
}

void SliderDualActing::sendSetLastThing()
{
    // The position travels in the sender's place, as a Number, so the receiver can tell which
    // control is meant.
    if (undoTarget_) undoTarget_->performAction(QStringLiteral("setLastThing"), Number::numberWithInt(undoPosition_).get());
}

void SliderDualActing::sendIt()
{
    sendActionTo(upAction_, upTarget_);
}

// The connections (field, targets, action) are bound by name when an interface loads, so the archive
// carries none of them: nil in the object slots and 0 for the action.
void SliderDualActing::encodeWithCoder(Archiver& coder) const
{
    Slider::encodeWithCoder(coder);
    const Object* none = nullptr;
    coder.encodeValues("@@@ii", none, none, none, 0, undoPosition_);
}

void SliderDualActing::initWithCoder(Unarchiver& coder)
{
    Slider::initWithCoder(coder);
    // This test must come before the first fineCell() below, whose unchecked cast relies on it.
    if (!cell()->isKindOf<SliderCellFine>()) coder.raiseDamaged(QStringLiteral("a dual-acting slider without its fine cell"));
    Ref<TextField> field = coder.decodeObjectOfClass<TextField>();
    // Both targets and the action are read just to keep in step with the order written by
    // encodeWithCoder; their values are dropped.
    Ref<Responder> upTarget = coder.decodeObjectOfClass<Responder>();
    Ref<Responder> undoTarget = coder.decodeObjectOfClass<Responder>();
    int action = 0;
    coder.decodeValues("ii", &action, &undoPosition_);
    // An archive written above holds nil here, so a field that is already bound stays. The cell
    // keeps a plain pointer and is given the field again.
    if (field) textPal_ = field;
    fineCell()->setTextPal(textPal_.get());
}
