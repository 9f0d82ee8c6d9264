/*
 * Keeps the effect record's bytes as they were read, so that archiving writes them back unchanged,
 * and builds the replacement graphic during decoding for replaceWithImage to hand over.
 */
#include "effects/GravixGraphic.h"
#include "effects/text/GXGraphic.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(GravixGraphic, PSGraphic)
QUILLO_ARCHIVABLE(GravixGraphic, 0)

void GravixGraphic::initWithCoder(Unarchiver& coder)
{
    PSGraphic::initWithCoder(coder);
    int count = 0;
    coder.decodeValues("ffi", &originalwidth_, &originalheight_, &count);
    coder.checkCount(count);
    gxdata_ = coder.decodeBytes(count);
    replacement_ = GXGraphic::newFromGravixGraphic(gxdata_);
}

void GravixGraphic::encodeWithCoder(Archiver& coder) const
{
    PSGraphic::encodeWithCoder(coder);
    coder.encodeValues("ffi", originalwidth_, originalheight_, int(gxdata_.size()));
    coder.encodeBytes(gxdata_);
}

Ref<Graphic> GravixGraphic::replaceWithImage()
{
    // The decoded graphic is given out once; a later call builds a new one from gxdata_.
    Ref<GXGraphic> graphic = replacement_ ? replacement_ : GXGraphic::newFromGravixGraphic(gxdata_);
    replacement_ = nullptr;
    takePlaceInto(*graphic);
    return graphic;
}
