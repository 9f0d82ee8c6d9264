#pragma once
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Object.h"
#include <QByteArray>

class DrawContext;

// One representation of a picture: a bitmap or an EPS program. It has a natural size in points, draws
// itself scaled into a rectangle of the current user space, and keeps the bytes it was read from, so
// that an archive stores the picture as it came.
class ImageRep : public Object {
    QUILLO_CLASS(ImageRep)
public:
    enum class Kind { Bitmap = 0, EPS = 1 };

    virtual Kind kind() const = 0;
    NSSize size() const { return size_; }
    virtual bool isOpaque() const = 0;
    virtual void drawInRect(DrawContext& context, const NSRect& rect) const = 0;
    // The encoded picture: the file's bytes, or a PNG of a bitmap made in memory.
    virtual QByteArray data() const = 0;

    // A bitmap or EPS representation of the bytes, told apart by their first bytes; null when they
    // hold neither.
    static Ref<ImageRep> imageRepWithData(const QByteArray& data, Kind kind);
    static Ref<ImageRep> imageRepWithData(const QByteArray& data);

protected:
    NSSize size_;
};
