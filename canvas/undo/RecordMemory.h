#pragma once
#include "platform/foundation/Object.h"
#include <QHash>
#include <QList>

class Change;
class Graphic;

// The memory an undo list holds, so that its length is bounded by size and not only by count: each
// record's own saved state, and the graphics the records keep alive, each graphic counted once however
// many records keep it (ten moves of one large picture hold one picture). The sizes are estimates taken
// when a record is added.
class RecordMemory {
public:
    // A record's fields and bookkeeping, and one saved detail of a graphic.
    static constexpr qint64 RecordBytes = 512;
    static constexpr qint64 DetailBytes = 256;
    // A graphic's fields, before what it holds (pictures, text, components).
    static constexpr qint64 GraphicBytes = 1024;

    // The graphic with its components and pictures; a bitmap counts by its pixels at natural size.
    static qint64 ofGraphic(const Graphic& graphic);

    // The record joins or leaves the list; it must keep its graphics alive while it is counted.
    void add(const Change& record);
    void remove(const Change& record);
    void clear();
    qint64 bytes() const { return bytes_; }

private:
    struct Counted {
        qint64 ownBytes = 0;
        QList<const Graphic*> graphics;  // distinct
    };
    struct Held {
        int records = 0;
        qint64 bytes = 0;
    };
    QHash<const Change*, Counted> records_;
    QHash<const Graphic*, Held> graphics_;
    qint64 bytes_ = 0;
};
