#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QCursor>

class QImage;

// A mouse cursor. Pushing one shows it everywhere until it is popped again (the hand of a drag); cursor
// rectangles of views show theirs while the mouse is over them.
class Cursor : public Object {
    QUILLO_CLASS(Cursor)
public:
    Cursor() = default;
    explicit Cursor(const QCursor& cursor) : cursor_(cursor) {}
    // An image cursor; the hot spot is in the image's pixels from its top-left corner.
    Cursor(const QImage& image, NSPoint hotSpot);

    static Cursor* arrowCursor();
    static Cursor* IBeamCursor();

    const QCursor& qCursor() const { return cursor_; }
    void push() const;
    static void pop();
    static int pushedCount();

private:
    QCursor cursor_;
};
