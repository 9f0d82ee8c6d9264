#pragma once
#include "platform/foundation/Object.h"
#include <QList>
#include <QString>

// The memory zone a document lives in: a named object that documents take when they are made and give
// back when they go, so that the next document reuses it. It does not allocate.
class DocumentZone : public Object {
    QUILLO_CLASS(DocumentZone)
public:
    const QString& name() const { return name_; }
    void setName(const QString& name) { name_ = name; }

    // The last freed zone, renamed "Reused"; a new zone when none is free.
    static Ref<DocumentZone> newZone();
    // Puts the zone on the free list, named "Doc_Unused_%d" after the list's new count.
    static void reuseZone(Ref<DocumentZone> zone);
    static int freeZoneCount() { return int(freeList().size()); }

private:
    static QList<Ref<DocumentZone>>& freeList();
    QString name_;
};
