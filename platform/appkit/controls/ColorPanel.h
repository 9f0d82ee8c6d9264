#pragma once
#include "platform/foundation/Ref.h"
#include <QColor>
#include <QObject>
#include <QPointer>
#include <memory>

class Color;
class ColorWell;
class QColorDialog;

// The shared colour panel, on Qt's own colour dialog (never the desktop's native one). Its alpha control
// shows exactly when alpha is allowed. The active well takes each colour the user settles on: a change
// made with no mouse button down (a swatch click, a typed value) at once, a drag in the panel once,
// at its end.
class ColorPanel : public QObject {
    Q_OBJECT
public:
    static ColorPanel& shared();
    ~ColorPanel() override;

    void orderFront(bool showsAlpha);
    void orderOut();
    bool isVisible() const;
    bool showsAlpha() const;
    QColorDialog* dialog();

    Ref<Color> color() const;
    // Shows a colour without sending it to a well.
    void setColor(const Color* color);

    ColorWell* activeWell() const { return activeWell_; }
    // Wells connect and disconnect themselves through these.
    void wellActivated(ColorWell* well);
    void wellDeactivated(ColorWell* well);

    // The user changed the colour in the panel; `dragging` while a mouse button is down in it.
    void userChangedColor(const QColor& color, bool dragging);
    // The user let go of the mouse in the panel.
    void userEndedDrag();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ColorPanel();
    void settle(const QColor& color);

    std::unique_ptr<QColorDialog> dialog_;
    ColorWell* activeWell_ = nullptr;
    bool settingColor_ = false;
    bool pending_ = false;
    QColor pendingColor_;
};
