/*
 * Works out where a top-level window's client area may lie so that its frame stays on the primary
 * screen too. Frame sizes are learned from visible windows and kept in one shared value, which
 * stands in for windows not framed yet.
 */
#include "platform/appkit/views/ScreenArea.h"
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>

namespace {

QMargins& lastFrame()
{
    static QMargins margins;
    return margins;
}

QMargins ownFrame(const QWidget* topLevel)
{
    if (!topLevel || !topLevel->isVisible()) return {};
    const QRect outer = topLevel->frameGeometry();
    const QRect inner = topLevel->geometry();
    // Each side is a difference of edges: outer left 100 and inner left 104 give a left margin of
    // 4.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

// One side's start: the rectangle's start moved so that [start - before, start + length + after]
// lies within [low, high] where it can, its leading edge first.
int keptStart(int start, int length, int before, int after, int low, int high)
{
    // QRect's right and bottom are the last pixel inside, hence the + 1. With high 1919, after 4
    // and length 400, a start of 1800 becomes 1516, and the frame ends on 1919.
    start = std::min(start, high - after - length + 1);
    return std::max(start, low + before);
}

}

QRect ScreenArea::available()
{
    QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr;
    return screen ? screen->availableGeometry() : QRect();
}

QMargins ScreenArea::frameMargins(const QWidget* topLevel)
{
    const QMargins own = ownFrame(topLevel);
    return own.isNull() ? lastFrame() : own;
}

bool ScreenArea::noteFrameOf(const QWidget* topLevel)
{
    const QMargins own = ownFrame(topLevel);
    if (own.isNull() || own == lastFrame()) return false;
    lastFrame() = own;
    return true;
}

QRect ScreenArea::keptWithin(const QRect& client, const QMargins& frame, const QRect& area, bool mayShrink)
{
    if (area.isEmpty()) return client;
    QRect placed = client;
    if (mayShrink) {
        // At least one pixel remains even when the frame alone fills the area.
        placed.setWidth(std::max(1, std::min(client.width(), area.width() - frame.left() - frame.right())));
        placed.setHeight(std::max(1, std::min(client.height(), area.height() - frame.top() - frame.bottom())));
    }
    placed.moveTo(keptStart(placed.x(), placed.width(), frame.left(), frame.right(), area.left(), area.right()),
                  keptStart(placed.y(), placed.height(), frame.top(), frame.bottom(), area.top(), area.bottom()));
    return placed;
}

bool ScreenArea::placesWindows()
{
    return qGuiApp && QGuiApplication::platformName() != QLatin1String("offscreen");
}
