/*
 * Archives a single object after the base class's own data; encoding and decoding must keep the
 * same order and the same "@" type string.
 */
#include "web/PRecord.h"
#include "platform/foundation/Archivable.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/Unarchiver.h"

QUILLO_DEFINE_CLASS(PRecord, Object)
QUILLO_ARCHIVABLE(PRecord, 0)

void PRecord::encodeWithCoder(Archiver& coder) const
{
    Object::encodeWithCoder(coder);
    coder.encodeValues("@", pRecord_);
}

void PRecord::initWithCoder(Unarchiver& coder)
{
    Object::initWithCoder(coder);
    coder.decodeValues("@", &pRecord_);
}
