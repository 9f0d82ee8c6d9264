#pragma once
#include "platform/appkit/controls/Control.h"
#include <optional>

class QLineEdit;
class TextEditingDelegate;

// A one-line text field on a QLineEdit. Numbers show in its floating-point format and are read back
// with the program's one typed-number reader. Editing ends with Return or keypad Enter (which also
// send the action), Tab, Shift-Tab or the loss of focus; the delegate hears which.
class TextField : public Control {
    QUILLO_CLASS(TextField)
public:
    TextField() = default;
    explicit TextField(NSRect frame);

    QLineEdit* lineEdit() const;
    QString stringValue() const;
    void setStringValue(const QString& text);
    // The typed number, or none when the text is not exactly one finite number or the number does not
    // fit a float (every field's value goes into one); the typed whole number, or none when it does not
    // fit an int. Without a value, floatValue and intValue answer 0.
    std::optional<float> numberValue() const;
    std::optional<int> intNumberValue() const;
    float floatValue() const;
    int intValue() const;
    void setFloatValue(float value);
    void setIntValue(int value);
    // Numbers show with `right` digits after the point (none: a whole number); the other two are kept
    // for the controls that ask for them.
    void setFloatingPointFormat(bool autoRange, int leftDigits, int rightDigits);
    bool hasFloatingPointFormat() const { return hasFormat_; }
    int rightDigits() const { return rightDigits_; }
    QString formatted(double value) const;
    void selectText();

    TextEditingDelegate* delegate() const { return delegate_; }
    void setDelegate(TextEditingDelegate* delegate) { delegate_ = delegate; }
    // Ends editing with a movement, as the keys and the focus do. The action is sent by Return, and,
    // when the field sends it on every end of editing, by any end after the text was edited (Tab, a
    // click elsewhere, the field going out of sight).
    void textDidEndEditing(int movement);
    bool sendsActionOnEndEditing() const { return sendsActionOnEndEditing_; }
    void setSendsActionOnEndEditing(bool flag) { sendsActionOnEndEditing_ = flag; }

    void awakeFromInterface(QWidget* widget) override;

protected:
    QWidget* makeWidget() override;

private:
    void watch(QLineEdit* edit);

    TextEditingDelegate* delegate_ = nullptr;
    bool hasFormat_ = false;
    bool sendsActionOnEndEditing_ = false;
    bool autoRange_ = false;
    int leftDigits_ = 0;
    int rightDigits_ = 0;
    std::optional<double> shownNumber_;
    QString shownText_;
};
