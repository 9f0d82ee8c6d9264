/*
 * Shows and reads text through a QLineEdit and reports the end of editing. The line edit holds the
 * text itself; number reads parse it anew at each call, and number writes format into it. The last
 * float written is remembered with its text, so that a new format can be applied to it. A
 * TextEditingEnd on the line edit calls textDidEndEditing, which tells the delegate and then
 * decides whether to send the action.
 */
#include "platform/appkit/controls/TextField.h"
#include "platform/appkit/text/TextEditingDelegate.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include "platform/foundation/TypedNumber.h"
#include <QLineEdit>

QUILLO_DEFINE_CLASS(TextField, Control)

TextField::TextField(NSRect frame) : Control(frame)
{
    ensureWidget();
}

QWidget* TextField::makeWidget()
{
    auto* edit = new QLineEdit;
    watch(edit);
    return edit;
}

void TextField::awakeFromInterface(QWidget* widget)
{
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // A line edit that already has a watcher as a direct child keeps just that one; a second would
    // report the same end of editing twice.
    if (edit && !edit->findChild<TextEditingEnd*>(QString(), Qt::FindDirectChildrenOnly)) watch(edit);
}

void TextField::watch(QLineEdit* edit)
{
    new TextEditingEnd(edit, [this](int movement) { textDidEndEditing(movement); });
}

QLineEdit* TextField::lineEdit() const
{
    return qobject_cast<QLineEdit*>(widget());
}

QString TextField::stringValue() const
{
    QLineEdit* edit = lineEdit();
    return edit ? edit->text() : QString();
}

void TextField::setStringValue(const QString& text)
{
    if (QLineEdit* edit = lineEdit()) edit->setText(text);
}

std::optional<float> TextField::numberValue() const
{
    const std::optional<double> typed = parseTypedNumber(stringValue());
    return typed ? fittingFloat(*typed) : std::nullopt;
}

std::optional<int> TextField::intNumberValue() const
{
    const std::optional<double> typed = parseTypedNumber(stringValue());
    return typed ? fittingInt(*typed) : std::nullopt;
}

float TextField::floatValue() const
{
    return numberValue().value_or(0);
}

int TextField::intValue() const
{
    return intNumberValue().value_or(0);
}

QString TextField::formatted(double value) const
{
    // With two digits 3.14159 shows as 3.14. Without a format, seven significant digits hide float
    // noise, so 0.1f shows as 0.1.
    if (hasFormat_) return QString::number(value, 'f', rightDigits_);
    return QString::number(float(value), 'g', 7);
}

void TextField::setFloatValue(float value)
{
    setStringValue(formatted(value));
    shownNumber_ = value;
    // The text is read back from the line edit, so the later comparison is with what the field
    // really holds.
    shownText_ = stringValue();
}

void TextField::setIntValue(int value)
{
    setStringValue(QString::number(value));
}

// The full number is kept, not its rounded text: 3.14159 shown as 3.1 becomes 3.142 when three
// digits are set. Text that differs from shownText_ is left alone.
void TextField::setFloatingPointFormat(bool autoRange, int leftDigits, int rightDigits)
{
    hasFormat_ = true;
    autoRange_ = autoRange;
    leftDigits_ = std::max(0, leftDigits);
    rightDigits_ = std::clamp(rightDigits, 0, 10);
    // A number shown and not edited since shows again in the new format.
    if (shownNumber_ && stringValue() == shownText_) setFloatValue(float(*shownNumber_));
}

void TextField::selectText()
{
    if (QLineEdit* edit = lineEdit()) edit->selectAll();
}

void TextField::textDidEndEditing(int movement)
{
    // The delegate is told before the edited flag is read and before the action goes out, so its
    // changes to the text are already in place by then.
    if (delegate_) {
        Notification notice{QString::fromLatin1(NSControlTextDidEndEditingNotification), this,
                            {{QString::fromLatin1(NSTextMovementKey), movement}}};
        delegate_->controlTextDidEndEditing(notice);
    }
    QLineEdit* edit = lineEdit();
    const bool edited = edit && edit->isModified();
    if (movement != NSReturnTextMovement && !(sendsActionOnEndEditing_ && edited)) return;
    // Clearing the flag keeps a later loss of focus, with nothing typed in between, from sending
    // the action again.
    if (edit) edit->setModified(false);
    sendAction();
}
