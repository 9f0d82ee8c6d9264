/*
 * Sends a control's action from a Qt button and, on request, takes files dropped on it. A widget
 * made in code and one handed over by an interface file both end in connectButton, which marks the
 * widget so that it is not connected twice. The accessors look the button up through the widget at
 * each call, and give an empty title or state 0 while there is none.
 */
#include "platform/appkit/controls/Button.h"
#include <QDropEvent>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

QUILLO_DEFINE_CLASS(Button, Control)

namespace {

QStringList localFiles(const QMimeData* data)
{
    QStringList files;
    if (data)
        for (const QUrl& url : data->urls())
            if (url.isLocalFile()) files << url.toLocalFile();
    return files;
}

// Takes drags of local files over the button it watches and hands the dropped names on.
class FileDropFilter : public QObject {
public:
    FileDropFilter(QObject* parent, std::function<void(const QStringList&)> handler)
        : QObject(parent), handler_(std::move(handler))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDropEvent*>(event);
            // A drag without local files is left to the button's own handling.
            if (localFiles(drag->mimeData()).isEmpty()) return false;
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            const QStringList files = localFiles(drop->mimeData());
            if (files.isEmpty()) return false;
            // The action is set before accept, so that the drag's source is told of a copy even if
            // it proposed a move.
            drop->setDropAction(Qt::CopyAction);
            drop->accept();
            handler_(files);
            return true;
        }
        default:
            return QObject::eventFilter(watched, event);
        }
    }

private:
    std::function<void(const QStringList&)> handler_;
};

}

Button::Button(NSRect frame, const QString& title) : Control(frame)
{
    // The widget must exist first, since setTitle drops the title when there is no button.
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
    // With the default margin, "&Open" is measured as "Open" plus 16 pixels.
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
        // Qt ignores setChecked on a button that is not checkable. The change emits toggled but
        // not clicked, so no action goes out.
        b->setCheckable(true);
        b->setChecked(state != 0);
    }
}

void Button::setFileDropHandler(std::function<void(const QStringList&)> handler)
{
    QWidget* widget = ensureWidget();
    if (!widget || !handler) return;
    widget->setAcceptDrops(true);
    // The widget owns the filter. A further call adds another filter, and Qt asks the newest
    // first, so its handler gets the files.
    widget->installEventFilter(new FileDropFilter(widget, std::move(handler)));
}
