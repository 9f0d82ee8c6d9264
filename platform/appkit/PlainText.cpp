/*
 * Wraps a QPlainTextEdit as a view and tells its delegate when editing ends. An event filter on
 * the editor decides which keys end it and calls textDidEndEditing() with the movement, which
 * passes on as a notification.
 */
#include "platform/appkit/PlainText.h"
#include "platform/appkit/TextEditingDelegate.h"
#include "platform/appkit/TextEditingEnd.h"
#include <QKeyEvent>
#include <QPlainTextEdit>

QUILLO_DEFINE_CLASS(PlainText, WidgetView)

namespace {

// Lets keys through to the editor unless the text is a field editor, in which case they end editing.
class PlainTextEnd : public TextEditingEnd {
public:
    PlainTextEnd(QPlainTextEdit* edit, PlainText* text)
        : TextEditingEnd(edit, [text](int movement) { text->textDidEndEditing(movement); }), text_(text)
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Only key presses are held back from the base filter; other events, such as focus
        // changes, still reach it. Returning false lets the editor handle the key.
        if (!text_->isFieldEditor() && event->type() == QEvent::KeyPress) return false;
        return TextEditingEnd::eventFilter(watched, event);
    }

private:
    PlainText* text_;
};

}

PlainText::PlainText(NSRect frame) : WidgetView(frame)
{
    auto* edit = new QPlainTextEdit;
    new PlainTextEnd(edit, this);
    setWidget(edit);
}

QPlainTextEdit* PlainText::textEdit() const
{
    // Null when the view has no widget or one of another class, hence the checks in string() and
    // setString().
    return qobject_cast<QPlainTextEdit*>(widget());
}

QString PlainText::string() const
{
    return textEdit() ? textEdit()->toPlainText() : QString();
}

void PlainText::setString(const QString& text)
{
    if (textEdit()) textEdit()->setPlainText(text);
}

void PlainText::textDidEndEditing(int movement)
{
    if (!delegate_) return;
    Notification notice{QString::fromLatin1(NSTextDidEndEditingNotification), this,
                        {{QString::fromLatin1(NSTextMovementKey), movement}}};
    delegate_->textDidEndEditing(notice);
}
