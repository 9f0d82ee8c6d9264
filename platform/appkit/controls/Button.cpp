#include "platform/appkit/controls/Button.h"
#include <QPushButton>

QUILLO_DEFINE_CLASS(Button, Control)

Button::Button(NSRect frame, const QString& title) : Control(frame)
{
    ensureWidget();
    setTitle(title);
}

QWidget* Button::makeWidget()
{
    auto* button = new QPushButton;
    connectButton(button);
    return button;
}

void Button::awakeFromInterface(QWidget* widget)
{
    if (auto* b = qobject_cast<QAbstractButton*>(widget); b && !b->property("quilloConnected").toBool()) connectButton(b);
}

void Button::connectButton(QAbstractButton* button)
{
    button->setProperty("quilloConnected", true);
    QObject::connect(button, &QAbstractButton::clicked, button, [this] { sendAction(); });
}

QAbstractButton* Button::button() const
{
    return qobject_cast<QAbstractButton*>(widget());
}

int Button::widthToShowTitle(const QWidget* widget, const QString& title, int margin)
{
    return widget->fontMetrics().horizontalAdvance(QString(title).remove(QLatin1Char('&'))) + 2 * margin;
}

QString Button::title() const
{
    return button() ? button()->text() : QString();
}

void Button::setTitle(const QString& title)
{
    if (button()) button()->setText(title);
}

void Button::performClick()
{
    if (button()) button()->click();
}

int Button::state() const
{
    return button() && button()->isChecked() ? 1 : 0;
}

void Button::setState(int state)
{
    if (QAbstractButton* b = button()) {
        b->setCheckable(true);
        b->setChecked(state != 0);
    }
}
