/*
 * Estimates the bytes held by a set of undo records and keeps a running total. Adding a record
 * counts its own size and raises a use count on each graphic it keeps; a graphic's size enters the
 * total with its first record and leaves with its last. Records and graphics are known by address
 * only, so a record has to be removed before it is destroyed.
 */
#include "canvas/undo/RecordMemory.h"
#include "canvas/undo/Change.h"
#include "graphics/groups/Group.h"
#include "graphics/pictures/Image.h"
#include "platform/appkit/images/ImageRep.h"
#include <QSet>

namespace {

qint64 ofPicture(const PlatformImage& picture)
{
    qint64 bytes = 0;
    for (const Ref<ImageRep>& rep : picture.representations()) {
        const NSSize size = rep->size();
        // EPS counts by its data. Other kinds count four bytes for each unit of area, so 100 by 50
        // gives 20000, and a size without area adds nothing.
        if (rep->kind() == ImageRep::Kind::EPS)
            bytes += rep->data().size();
        else if (size.width > 0 && size.height > 0)
            bytes += qint64(double(size.width) * double(size.height) * 4.0);
    }
    return bytes;
}

}

qint64 RecordMemory::ofGraphic(const Graphic& graphic)
{
    // Text counts two bytes a QChar: ten of them give 1024 + 20 = 1044.
    qint64 bytes = GraphicBytes + qint64(graphic.stringValue().size()) * qint64(sizeof(QChar));
    if (const auto* image = dynamic_cast<const Image*>(&graphic); image && image->image())
        bytes += ofPicture(*image->image());
    if (const auto* group = dynamic_cast<const Group*>(&graphic))
        for (const Ref<Graphic>& component : group->subGraphics())
            bytes += ofGraphic(*component);
    return bytes;
}

void RecordMemory::add(const Change& record)
{
    // Adding a record again replaces its earlier count instead of doubling it.
    remove(record);
    Counted counted;
    counted.ownBytes = record.ownMemorySize();
    QList<const Graphic*> kept;
    record.listKeptGraphics(kept);
    QSet<const Graphic*> seen;
    for (const Graphic* graphic : kept) {
        // A null entry or a repeat within one record is skipped, so a record raises a graphic's
        // use count by one at most.
        if (!graphic || seen.contains(graphic))
            continue;
        seen.insert(graphic);
        counted.graphics.append(graphic);
        Held& held = graphics_[graphic];
        // Only the first record measures the graphic. If two records keep one of 5000 bytes, the
        // total grows by 5000 once.
        if (held.records++ == 0) {
            held.bytes = ofGraphic(*graphic);
            bytes_ += held.bytes;
        }
    }
    bytes_ += counted.ownBytes;
    records_.insert(&record, counted);
}

void RecordMemory::remove(const Change& record)
{
    auto found = records_.find(&record);
    if (found == records_.end())
        return;
    bytes_ -= found->ownBytes;
    for (const Graphic* graphic : found->graphics) {
        auto held = graphics_.find(graphic);
        if (held == graphics_.end())
            continue;
        if (--held->records == 0) {
            // Takes off the size stored when the graphic was counted, not a new estimate, so the
            // total balances even if the graphic has changed since.
            bytes_ -= held->bytes;
            graphics_.erase(held);
        }
    }
    records_.erase(found);
}

void RecordMemory::clear()
{
    records_.clear();
    graphics_.clear();
    bytes_ = 0;
}
