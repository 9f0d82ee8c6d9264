#pragma once
#include "platform/appkit/views/WidgetView.h"

class Font;
class QPlainTextEdit;
class TextEditingDelegate;

// A plain text on a QPlainTextEdit. As a field editor, Return, keypad Enter, Tab and Shift-Tab end its
// editing instead of typing; otherwise only the loss of focus does, and only once the text was edited.
// The delegate is asked before the first edit, hears of the first and of every edit, and hears how
// editing ended.
class PlainText : public WidgetView {
    QUILLO_CLASS(PlainText)
public:
    PlainText() : PlainText(NSRect()) {}
    explicit PlainText(NSRect frame);

    QPlainTextEdit* textEdit() const;
    QString string() const;
    // Replaces the text; the delegate hears nothing of it.
    void setString(const QString& text);
    bool isFieldEditor() const { return fieldEditor_; }
    void setFieldEditor(bool flag) { fieldEditor_ = flag; }
    TextEditingDelegate* delegate() const { return delegate_; }
    void setDelegate(TextEditingDelegate* delegate) { delegate_ = delegate; }

    // The selection in UTF-16 units: where it starts and how long it is (0 for an insertion point).
    int selectedLocation() const;
    int selectedLength() const;
    void setSelectedRange(int location, int length);
    void selectAll();

    // Presentation: a plain text is never rich; centred or natural alignment; the font; a white ground.
    void setRichText(bool) {}
    void setCentered(bool centered);
    void setFont(const Font& font);
    void setDrawsWhiteBackground(bool white);

    // Asks the delegate before the first edit; false keeps the text as it is.
    bool shouldBeginEditing();
    void textDidEndEditing(int movement);
    bool isEditing() const { return editing_; }

private:
    void textChanged();

    TextEditingDelegate* delegate_ = nullptr;
    bool fieldEditor_ = false;
    bool editing_ = false;
    bool began_ = false;
    bool settingText_ = false;
};
