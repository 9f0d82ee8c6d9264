/*
 * Keeps given-back zones in one program-wide list and hands them out again, newest first.
 */
#include "app/documents/DocumentZone.h"

QUILLO_DEFINE_CLASS(DocumentZone, Object)

QList<Ref<DocumentZone>>& DocumentZone::freeList()
{
    static QList<Ref<DocumentZone>> zones;
    return zones;
}

Ref<DocumentZone> DocumentZone::newZone()
{
    if (freeList().isEmpty())
        return makeRef<DocumentZone>();
    Ref<DocumentZone> zone = freeList().takeLast();
    zone->setName(QStringLiteral("Reused"));
    return zone;
}

void DocumentZone::reuseZone(Ref<DocumentZone> zone)
{
    if (!zone)
        return;
    // Appended before naming, so the count includes this zone: the first becomes Doc_Unused_1.
    freeList().append(zone);
    zone->setName(QStringLiteral("Doc_Unused_%1").arg(freeList().size()));
}
