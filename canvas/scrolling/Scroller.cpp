/*
 * Keeps a scroll position in step with a Qt scroll bar, reporting the user's moves through the
 * action but not those made by reflect.
 */
#include "canvas/scrolling/Scroller.h"
#include <QApplication>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

QUILLO_DEFINE_CLASS(Scroller, WidgetView)

Scroller::Scroller(bool horizontal) : horizontal_(horizontal)
{
    // A Qt widget can't be created without a QApplication; reflect then updates position_ alone.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    auto* bar = new QScrollBar(horizontal ? Qt::Horizontal : Qt::Vertical);
    bar->setFocusPolicy(Qt::NoFocus);
    QObject::connect(bar, &QScrollBar::valueChanged, bar, [this](int value) {
        if (reflecting_) return;
        position_ = float(value);
        if (action_) action_(position_);
    });
    setWidget(bar);
}

QScrollBar* Scroller::scrollBar() const
{
    return qobject_cast<QScrollBar*>(widget());
}

void Scroller::reflect(float position, float visibleLength, float documentLength)
{
    float maximum = std::max(0.0f, documentLength - visibleLength);
    position_ = std::clamp(position, 0.0f, maximum);
    QScrollBar* bar = scrollBar();
    if (!bar) return;
    // setRange and setValue can both emit valueChanged. Without this flag the action would scroll
    // the document to a rounded position during the update.
    reflecting_ = true;
    // Rounded up so that a fractional end stays reachable: 300.4 gives 301.
    bar->setRange(0, int(std::ceil(maximum)));
    bar->setPageStep(std::max(1, int(visibleLength)));
    bar->setSingleStep(10);
    bar->setValue(int(std::lround(position_)));
    bar->setEnabled(maximum > 0);
    reflecting_ = false;
}
