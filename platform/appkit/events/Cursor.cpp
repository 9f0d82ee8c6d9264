#include "platform/appkit/events/Cursor.h"
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <cmath>

QUILLO_DEFINE_CLASS(Cursor, Object)

namespace {
int pushed = 0;
}

Cursor::Cursor(const QImage& image, NSPoint hotSpot)
    : cursor_(QPixmap::fromImage(image), int(std::lround(hotSpot.x)), int(std::lround(hotSpot.y)))
{
}

Cursor* Cursor::arrowCursor()
{
    static Ref<Cursor> arrow = makeRef<Cursor>(QCursor(Qt::ArrowCursor));
    return arrow.get();
}

Cursor* Cursor::IBeamCursor()
{
    static Ref<Cursor> beam = makeRef<Cursor>(QCursor(Qt::IBeamCursor));
    return beam.get();
}

void Cursor::push() const
{
    if (!qGuiApp) return;
    QGuiApplication::setOverrideCursor(cursor_);
    ++pushed;
}

// Popping more than was pushed does nothing, so an unbalanced pop cannot take away a cursor Qt set.
void Cursor::pop()
{
    if (!qGuiApp || pushed == 0) return;
    QGuiApplication::restoreOverrideCursor();
    --pushed;
}

int Cursor::pushedCount()
{
    return pushed;
}
