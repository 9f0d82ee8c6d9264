/*
 * Maps a fraction onto a progress bar of 10000 steps, so 0.25 is shown as 2500.
 */
#include "app/controls/GaugeView.h"
#include <algorithm>
#include <cmath>

GaugeView::GaugeView(QWidget* parent) : QProgressBar(parent)
{
    setRange(0, Steps);
    setValue(0);
    setTextVisible(false);
}

void GaugeView::setPercentage(float fraction)
{
    // NaN would pass through clamp, so it becomes 0 first.
    percentage_ = std::isnan(fraction) ? 0 : std::clamp(fraction, 0.0f, 1.0f);
    setValue(int(std::lround(percentage_ * Steps)));
    repaint();
}

void GaugeView::setBorderStyle(int type)
{
    borderType_ = type;
    update();
}

void GaugeView::setIndeterminate(bool flag)
{
    indeterminate_ = flag;
    if (flag)
        setRange(0, 0);
    else
        setRange(0, Steps);
    // setRange may reset the value, so it is set again from percentage_.
    setValue(int(std::lround(percentage_ * Steps)));
    repaint();
}
