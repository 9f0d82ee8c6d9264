/*
 * Passes the colours picked in a Qt colour dialog to one active well. Each currentColorChanged
 * that setColor did not cause goes to userChangedColor, which holds the colour back while a mouse
 * button is down. The application-wide event filter then sees the release and settles the last
 * held colour, so a drag through twenty colours reaches the well once.
 */
#include "platform/appkit/controls/ColorPanel.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/ColorWell.h"
#include <QApplication>
#include <QColorDialog>
#include <QMouseEvent>

ColorPanel& ColorPanel::shared()
{
    static ColorPanel* panel = new ColorPanel;  // kept for the run
    return *panel;
}

ColorPanel::ColorPanel() = default;

ColorPanel::~ColorPanel() = default;

QColorDialog* ColorPanel::dialog()
{
    if (!dialog_) {
        dialog_ = std::make_unique<QColorDialog>();
        dialog_->setOption(QColorDialog::DontUseNativeDialog, true);
        dialog_->setOption(QColorDialog::NoButtons, true);
        dialog_->setWindowTitle(QObject::tr("Colors"));
        connect(dialog_.get(), &QColorDialog::currentColorChanged, this, [this](const QColor& c) {
            if (!settingColor_) userChangedColor(c, QApplication::mouseButtons() != Qt::NoButton);
        });
        // Releases go to the dialog's child widgets rather than the dialog itself, so the filter
        // sits on the application and checks ancestry.
        qApp->installEventFilter(this);
    }
    return dialog_.get();
}

void ColorPanel::orderFront(bool showsAlpha)
{
    QColorDialog* d = dialog();
    d->setOption(QColorDialog::ShowAlphaChannel, showsAlpha);
    d->show();
    d->raise();
}

void ColorPanel::orderOut()
{
    if (dialog_) dialog_->hide();
}

bool ColorPanel::isVisible() const
{
    return dialog_ && dialog_->isVisible();
}

bool ColorPanel::showsAlpha() const
{
    return dialog_ && dialog_->testOption(QColorDialog::ShowAlphaChannel);
}

Ref<Color> ColorPanel::color() const
{
    const QColor c = dialog_ ? dialog_->currentColor() : QColor(Qt::white);
    return Color::calibratedRGB(float(c.redF()), float(c.greenF()), float(c.blueF()), float(c.alphaF()));
}

void ColorPanel::setColor(const Color* color)
{
    if (!color) return;
    settingColor_ = true;
    dialog()->setCurrentColor(color->toQColor());
    settingColor_ = false;
    // Forgets a colour held from a drag, which the next release would otherwise send to the well.
    pending_ = false;
}

void ColorPanel::wellActivated(ColorWell* well)
{
    // The old well calls back into wellDeactivated, which clears activeWell_, so the new well is
    // stored only afterwards.
    if (activeWell_ && activeWell_ != well) activeWell_->deactivate();
    activeWell_ = well;
    setColor(well->color().get());
}

void ColorPanel::wellDeactivated(ColorWell* well)
{
    // A well that is not the active one may call this too, as its destructor does, without
    // disconnecting another.
    if (activeWell_ == well) activeWell_ = nullptr;
}

void ColorPanel::userChangedColor(const QColor& color, bool dragging)
{
    if (dragging) {
        pending_ = true;
        pendingColor_ = color;
        return;
    }
    settle(color);
}

void ColorPanel::userEndedDrag()
{
    if (!pending_) return;
    settle(pendingColor_);
}

void ColorPanel::settle(const QColor& c)
{
    pending_ = false;
    // With the alpha control hidden the well gets an opaque colour, whatever alpha the dialog
    // carries.
    const float alpha = showsAlpha() ? float(c.alphaF()) : 1.0f;
    if (activeWell_)
        activeWell_->takeColor(Color::calibratedRGB(float(c.redF()), float(c.greenF()), float(c.blueF()), alpha));
}

bool ColorPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease && pending_ && dialog_) {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (widget && (widget == dialog_.get() || dialog_->isAncestorOf(widget))) userEndedDrag();
    }
    return false;
}
