/*
 * Gives each cursor kind one shared object, built from a table row that holds an image name, a hot
 * spot and a standard Qt shape. A request goes through a cache first, and on a miss the row is
 * looked up and the image tried before the standard shape. The cache is a plain static map without
 * a lock, so requests belong on one thread.
 */
#include "app/tools/AppCursor.h"
#include "platform/foundation/Resources.h"
#include <QGuiApplication>
#include <QPixmap>
#include <map>

QUILLO_DEFINE_CLASS(AppCursor, Object)

namespace {

struct CursorSource {
    const char* image;  // null for the platform's own cursors
    int hotX;
    int hotY;
    Qt::CursorShape standIn;
};

CursorSource sourceOf(AppCursor::Kind kind)
{
    // There is no default case, so a compiler can warn when a new kind has no row; a value outside
    // the enum falls through to the arrow.
    switch (kind) {
    case AppCursor::Arrow: return {nullptr, 0, 0, Qt::ArrowCursor};
    case AppCursor::IBeam: return {nullptr, 0, 0, Qt::IBeamCursor};
    case AppCursor::Cross: return {"cross.tiff", 7, 7, Qt::CrossCursor};
    case AppCursor::ZoomIn: return {"zoomIn.tiff", 9, 9, Qt::CrossCursor};
    case AppCursor::ZoomOut: return {"zoomOut.tiff", 9, 9, Qt::CrossCursor};
    case AppCursor::Hand: return {"Hand.tiff", 7, 7, Qt::OpenHandCursor};
    case AppCursor::Pencil: return {"pencil.tiff", 0, 15, Qt::CrossCursor};
    case AppCursor::AutoTrace: return {"autoTraceCursor.tiff", 7, 7, Qt::CrossCursor};
    case AppCursor::Question: return {"question.tiff", 7, 7, Qt::WhatsThisCursor};
    case AppCursor::GuideHorizontal: return {"guideH.tiff", 7, 7, Qt::SplitVCursor};
    case AppCursor::GuideVertical: return {"guideV.tiff", 7, 7, Qt::SplitHCursor};
    }
    return {nullptr, 0, 0, Qt::ArrowCursor};
}

}

Ref<AppCursor> AppCursor::shared(Kind kind)
{
    static std::map<Kind, Ref<AppCursor>> cursors;
    Ref<AppCursor>& cursor = cursors[kind];
    if (!cursor) cursor = make(kind);
    return cursor;
}

Ref<AppCursor> AppCursor::make(Kind kind)
{
    CursorSource source = sourceOf(kind);
    // A QPixmap needs the GUI application to exist, so this is tested before one is constructed.
    if (source.image && qGuiApp) {
        QString path = Resources::pathFor(QStringLiteral("images/") + QLatin1String(source.image));
        QPixmap image(path);
        if (!path.isEmpty() && !image.isNull()) return makeRef<AppCursor>(kind, QCursor(image, source.hotX, source.hotY));
    }
    return makeRef<AppCursor>(kind, QCursor(source.standIn));
}

QString AppCursor::description() const
{
    CursorSource source = sourceOf(kind_);
    return source.image ? QString::fromLatin1(source.image) : QStringLiteral("standard cursor");
}
