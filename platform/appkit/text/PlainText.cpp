/*
 * Wraps a QPlainTextEdit as a view and reports its editing to a delegate. An event filter sees key
 * presses and focus loss before the editor does: a key that would edit asks shouldBeginEditing
 * first, and the editor's textChanged signal then drives the begin and change notices. When
 * editing ends, textDidEndEditing clears the state, so the next edit asks again. Of the shared
 * flags, editing_ rises with permission or a change, began_ with the first reported change, and
 * settingText_ only while setString replaces the text.
 */
#include "platform/appkit/text/PlainText.h"
#include "platform/appkit/text/Font.h"
#include "platform/appkit/text/TextEditingDelegate.h"
#include "platform/appkit/text/TextEditingEnd.h"
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>

QUILLO_DEFINE_CLASS(PlainText, WidgetView)

namespace {

// Lets keys through to the editor unless the text is a field editor, in which case they end editing.
// A key that would edit asks the delegate first, when editing has not begun.
class PlainTextEnd : public TextEditingEnd {
public:
    PlainTextEnd(QPlainTextEdit* edit, PlainText* text)
        : TextEditingEnd(edit, [text](int movement) { text->textDidEndEditing(movement); }), text_(text)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Losing the focus before any edit ends nothing, so the delegate gets no end notice for a
        // text the user merely passed through.
        if (event->type() == QEvent::FocusOut && !text_->isEditing()) return false;
        if (event->type() == QEvent::KeyPress) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (!text_->isFieldEditor() && !isEditingKey(*key)) return false;
            // Returning true swallows the key, so a refusal by the delegate leaves the text as it
            // was.
            if (isEditingKey(*key) && !text_->shouldBeginEditing()) return true;
            if (!text_->isFieldEditor()) return false;
        }
        return TextEditingEnd::eventFilter(watched, event);
    }

private:
    static bool isEditingKey(const QKeyEvent& key)
    {
        switch (key.key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;
        case Qt::Key_Backspace:
        case Qt::Key_Delete: return true;
        // Arrow keys carry no text and Ctrl combinations usually carry a control character, so
        // neither counts as typing.
        default: return !key.text().isEmpty() && key.text().at(0).isPrint();
        }
    }

    PlainText* text_;
};

Notification notice(const char* name, PlainText* text, QVariantMap info = {})
{
    return Notification{QString::fromLatin1(name), text, std::move(info)};
}

}

PlainText::PlainText(NSRect frame) : WidgetView(frame)
{
    auto* edit = new QPlainTextEdit;
    new PlainTextEnd(edit, this);
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [this] { textChanged(); });
    setWidget(edit);
}

QPlainTextEdit* PlainText::textEdit() const
{
    return qobject_cast<QPlainTextEdit*>(widget());
}

QString PlainText::string() const
{
    return textEdit() ? textEdit()->toPlainText() : QString();
}

void PlainText::setString(const QString& text)
{
    if (!textEdit()) return;
    // setPlainText emits textChanged before it returns; with the flag up, that call neither marks
    // the text as edited nor reaches the delegate.
    settingText_ = true;
    textEdit()->setPlainText(text);
    settingText_ = false;
}

int PlainText::selectedLocation() const
{
    return textEdit() ? textEdit()->textCursor().selectionStart() : 0;
}

int PlainText::selectedLength() const
{
    if (!textEdit()) return 0;
    const QTextCursor cursor = textEdit()->textCursor();
    return cursor.selectionEnd() - cursor.selectionStart();
}

void PlainText::setSelectedRange(int location, int length)
{
    if (!textEdit()) return;
    const int size = int(string().size());
    // The location is clamped first, so the upper bound for the length cannot be negative. In a
    // text of 10 units, location 8 with length 5 selects the last 2, and location 12 gives an
    // insertion point at 10.
    location = std::clamp(location, 0, size);
    length = std::clamp(length, 0, size - location);
    QTextCursor cursor = textEdit()->textCursor();
    cursor.setPosition(location);
    cursor.setPosition(location + length, QTextCursor::KeepAnchor);
    textEdit()->setTextCursor(cursor);
}

void PlainText::selectAll()
{
    setSelectedRange(0, int(string().size()));
}

void PlainText::setCentered(bool centered)
{
    QPlainTextEdit* edit = textEdit();
    if (!edit) return;
    QTextOption option = edit->document()->defaultTextOption();
    option.setAlignment(centered ? Qt::AlignHCenter : Qt::AlignLeft);
    edit->document()->setDefaultTextOption(option);
}

void PlainText::setFont(const Font& font)
{
    if (!textEdit()) return;
    QFont qfont = textEdit()->font();
    qfont.setFamily(font.familyName());
    // The hint steers Qt to a fixed-width substitute when the family itself is not available.
    qfont.setStyleHint(font.fontName().startsWith(QLatin1String("Courier")) ? QFont::Monospace : QFont::AnyStyle);
    qfont.setPointSizeF(font.pointSize());
    textEdit()->setFont(qfont);
}

void PlainText::setDrawsWhiteBackground(bool white)
{
    if (!textEdit()) return;
    QPalette palette = textEdit()->palette();
    if (white) palette.setColor(QPalette::Base, Qt::white);
    textEdit()->setPalette(palette);
}

bool PlainText::shouldBeginEditing()
{
    if (editing_) return true;
    if (delegate_ && !delegate_->textShouldBeginEditing(this)) return false;
    editing_ = true;
    return true;
}

void PlainText::textChanged()
{
    if (settingText_) return;
    editing_ = true;
    if (!delegate_) return;
    if (!began_) {
        began_ = true;
        delegate_->textDidBeginEditing(notice(NSTextDidBeginEditingNotification, this));
    }
    delegate_->textDidChange(notice(NSTextDidChangeNotification, this));
}

void PlainText::textDidEndEditing(int movement)
{
    // Both flags drop before the delegate is called, so it already sees isEditing() false, and the
    // next edit asks permission and reports a beginning again.
    editing_ = false;
    began_ = false;
    if (!delegate_) return;
    delegate_->textDidEndEditing(
        notice(NSTextDidEndEditingNotification, this, {{QString::fromLatin1(NSTextMovementKey), movement}}));
}
