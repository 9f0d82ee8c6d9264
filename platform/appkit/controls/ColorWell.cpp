/*
 * Shows a colour and trades it with the shared colour panel. A click on the widget toggles the
 * well; activating it makes the panel drop the previous well, load this one's colour and come to
 * the front. Colours settled in the panel and colours dropped on the widget both pass through
 * takeColor, which stores, repaints and then sends the action, while setColor alone stays silent.
 */
#include "platform/appkit/controls/ColorWell.h"
#include "platform/appkit/Color.h"
#include "platform/appkit/controls/ColorPanel.h"
#include "platform/appkit/pasteboard/ColorPasteboard.h"
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QPainter>
#include <QWidget>

QUILLO_DEFINE_CLASS(ColorWell, Control)

namespace {

// Paints the well's colour in a sunken frame; a click toggles the well, a dropped colour goes into it.
class ColorWellWidget : public QWidget {
public:
    explicit ColorWellWidget(ColorWell* well) : well_(well) { setAcceptDrops(true); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect r = rect().adjusted(3, 3, -3, -3);
        // The highlight shows as a ring three pixels wide: in a 40 by 20 widget the colour itself
        // fills 34 by 14.
        painter.fillRect(rect(), well_->isActive() ? palette().highlight() : palette().button());
        painter.fillRect(r, well_->color() ? well_->color()->toQColor() : QColor(Qt::white));
        painter.setPen(palette().dark().color());
        // A one-pixel outline reaches one pixel past the rectangle's width and height, so the
        // rectangle is shrunk to keep it on the colour's edge.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    }
    void mousePressEvent(QMouseEvent*) override
    {
        if (!well_->isEnabled()) return;
        if (well_->isActive())
            well_->deactivate();
        else
            well_->activate();
    }
    void dragEnterEvent(QDragEnterEvent* event) override
    {
        if (well_->isEnabled() && event->mimeData()->hasColor()) event->acceptProposedAction();
    }
    void dropEvent(QDropEvent* event) override
    {
        if (well_->takeDroppedColor(*event->mimeData())) event->acceptProposedAction();
    }

private:
    ColorWell* well_;
};

}

ColorWell::ColorWell() : color_(Color::white()) {}

ColorWell::ColorWell(NSRect frame) : Control(frame), color_(Color::white())
{
    ensureWidget();
}

Ref<Color> ColorWell::color() const
{
    return color_;
}

ColorWell::~ColorWell()
{
    // The panel holds a plain pointer to its active well, which would dangle if the well went away
    // without this call.
    ColorPanel::shared().wellDeactivated(this);
}

QWidget* ColorWell::makeWidget()
{
    return new ColorWellWidget(this);
}

void ColorWell::setColor(Ref<Color> color)
{
    // A null colour leaves the present one in place.
    if (!color) return;
    color_ = std::move(color);
    if (widget()) widget()->update();
}

void ColorWell::takeColor(Ref<Color> color)
{
    if (!color) return;
    // The colour is stored before the action goes out, so the receiver can already read it from
    // the sender.
    setColor(std::move(color));
    sendAction();
}

bool ColorWell::takeDroppedColor(const QMimeData& data)
{
    Ref<Color> color = ColorPasteboard::colorFromQColor(qvariant_cast<QColor>(data.colorData()));
    if (!isEnabled() || !color) return false;
    takeColor(std::move(color));
    return true;
}

// The colour panel comes to the front with the well's colour, as a click on a well opens it.
void ColorWell::activate()
{
    active_ = true;
    ColorPanel::shared().wellActivated(this);
    ColorPanel::shared().orderFront(!Color::ignoresAlpha());
    if (widget()) widget()->update();
}

void ColorWell::deactivate()
{
    // The panel also calls this when another well takes over; a well that is already inactive has
    // nothing to undo or repaint.
    if (!active_) return;
    active_ = false;
    ColorPanel::shared().wellDeactivated(this);
    if (widget()) widget()->update();
}

void ColorWell::deactivateAllWells(View* tree)
{
    if (!tree) return;
    // The root counts as well as its subviews, and the search goes on below a well.
    if (auto* well = dynamic_cast<ColorWell*>(tree)) well->deactivate();
    for (const Ref<View>& sub : tree->subviews())
        deactivateAllWells(sub.get());
}
