#pragma once
#include "platform/appkit/WidgetView.h"

class QPlainTextEdit;
class TextEditingDelegate;

// A plain text on a QPlainTextEdit. As a field editor, Return, keypad Enter, Tab and Shift-Tab end its
// editing instead of typing; otherwise only the loss of focus does. The delegate hears how it ended.
class PlainText : public WidgetView {
    QUILLO_CLASS(PlainText)
public:
    PlainText() : PlainText(NSRect()) {}
    explicit PlainText(NSRect frame);

    QPlainTextEdit* textEdit() const;
    QString string() const;
    void setString(const QString& text);
    bool isFieldEditor() const { return fieldEditor_; }
    void setFieldEditor(bool flag) { fieldEditor_ = flag; }
    TextEditingDelegate* delegate() const { return delegate_; }
    void setDelegate(TextEditingDelegate* delegate) { delegate_ = delegate; }

    void textDidEndEditing(int movement);

private:
    TextEditingDelegate* delegate_ = nullptr;
    bool fieldEditor_ = false;
};
