#pragma once
#include "platform/appkit/controls/Control.h"
#include <QStringList>
#include <functional>

class QAbstractButton;

// A push button on a QPushButton (or whatever button an interface file gave it): a click sends the action.
class Button : public Control {
    QUILLO_CLASS(Button)
public:
    Button() = default;
    Button(NSRect frame, const QString& title);

    QAbstractButton* button() const;
    QString title() const;
    void setTitle(const QString& title);
    // Clicks the button as the user would.
    void performClick();
    // A switch's state: 1 on, 0 off. Setting it sends no action.
    int state() const;
    void setState(int state);

    void awakeFromInterface(QWidget* widget) override;
    // Makes the button a target for dropped files: the handler hears the local file names of each drop,
    // which is always taken as a copy.
    void setFileDropHandler(std::function<void(const QStringList&)> handler);
    // How wide a push button in the widget's font must be to show the title whole: the text (without its
    // mnemonic marks) and the margin either side, which holds the button's frame.
    static int widthToShowTitle(const QWidget* widget, const QString& title, int margin = 8);

protected:
    QWidget* makeWidget() override;

private:
    void connectButton(QAbstractButton* button);
};
