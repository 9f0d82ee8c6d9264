#pragma once
#include "platform/foundation/Object.h"
#include <QCursor>

// A cursor of the program as an object that tools and graphics can hand around. The shared cursors are
// each made once, on first use, from an image of the resources folder ("images/<name>") with its hot
// spot; without the image (or without a screen) a standard cursor of the same use stands in.
class AppCursor : public Object {
    QUILLO_CLASS(AppCursor)
public:
    enum Kind {
        Arrow,
        IBeam,
        Cross,
        ZoomIn,
        ZoomOut,
        Hand,
        Pencil,
        AutoTrace,
        Question,
        GuideHorizontal,
        GuideVertical,
    };

    AppCursor() = default;
    AppCursor(Kind kind, const QCursor& cursor) : kind_(kind), cursor_(cursor) {}

    static Ref<AppCursor> shared(Kind kind);

    Kind kind() const { return kind_; }
    const QCursor& cursor() const { return cursor_; }
    // Whether the cursor came from its image rather than the standard stand-in.
    bool fromImage() const { return cursor_.shape() == Qt::BitmapCursor; }

    QString description() const override;

private:
    static Ref<AppCursor> make(Kind kind);

    Kind kind_ = Arrow;
    QCursor cursor_;
};
