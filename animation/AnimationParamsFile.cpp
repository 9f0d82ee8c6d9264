/*
 * Reads and writes animation records as parameter files. Reading fetches the bytes, tries the
 * archive layout, then the bare one, and checks the values; null stands for failure at each step.
 */
#include "animation/AnimationParamsFile.h"
#include "animation/AnimatorFields.h"
#include "platform/foundation/Archiver.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/RegularFile.h"
#include "platform/foundation/Unarchiver.h"

namespace {

Ref<AnimationRecord> rootRecord(const QByteArray& bytes)
{
    try {
        Unarchiver unarchiver(bytes);
        return unarchiver.decodeObjectOfClass<AnimationRecord>();
    } catch (const Exception&) {
        // An exception here means only that the bytes are not an archive of a record; decode then
        // tries the older layout.
        return nullptr;
    }
}

}

Ref<AnimationRecord> AnimationParamsFile::decode(const QByteArray& bytes)
{
    Ref<AnimationRecord> record = rootRecord(bytes);
    if (!record)
        record = AnimationRecord::fromData(bytes);
    // The range check covers both layouts, so neither can bring in values the panel does not take.
    return record && AnimatorFields::fits(record->parameters()) ? record : nullptr;
}

Ref<AnimationRecord> AnimationParamsFile::read(const QString& path)
{
    const QByteArray bytes = RegularFile::read(path, AnimationRecord::MaxFileBytes, RegularFile::FollowLinks);
    // A null array means the read failed, and decode is not called.
    return bytes.isNull() ? nullptr : decode(bytes);
}

QByteArray AnimationParamsFile::encode(const AnimationRecord& record)
{
    return Archiver::archivedDataWithRootObject(&record);
}

bool AnimationParamsFile::write(const AnimationRecord& record, const QString& path)
{
    return AtomicFile::write(path, encode(record));
}
