#pragma once
#include <QMargins>
#include <QRect>

class QWidget;

// Where top-level windows may go: the primary screen less the desktop's own panels, with room for the
// frame the window manager puts around each window. Rectangles are Qt's: pixels, y down, the client
// area of a window without its frame.
class ScreenArea {
public:
    // The screen's available area; empty without a screen.
    static QRect available();
    // The frame around a window: its own once the window manager has framed it, else the last one
    // seen on any window, else none.
    static QMargins frameMargins(const QWidget* topLevel);
    // Remembers the frame of a window the window manager has framed; answers whether it was new.
    static bool noteFrameOf(const QWidget* topLevel);
    // The client rectangle moved so that it and its frame lie within the area: a rectangle too large
    // for the area is shrunk when it may be, else keeps its top-left corner on the area.
    static QRect keptWithin(const QRect& client, const QMargins& frame, const QRect& area, bool mayShrink);
    // Whether windows are on a real display, where placing them matters (not the offscreen platform).
    static bool placesWindows();
};
