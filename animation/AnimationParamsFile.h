#pragma once
#include "graphics/AnimationRecord.h"
#include <QByteArray>
#include <QString>

// Parameter files ("cmovie"): one animation's settings kept outside any document. The current layout is
// a typed-stream archive whose root object is the record; the older layout holds the record's values
// bare, without an object around them. Both are outside data: what does not decode, or decodes to a
// value the panel cannot take (not finite, a count or frame number out of range), is no record.
class AnimationParamsFile {
public:
    static inline const char* const Extension = "cmovie";

    // The record the bytes hold in either layout, or null.
    static Ref<AnimationRecord> decode(const QByteArray& bytes);
    // The same for a regular file of at most AnimationRecord::MaxFileBytes; null for anything else.
    static Ref<AnimationRecord> read(const QString& path);
    // Writes the record in the current layout, whole or not at all.
    static QByteArray encode(const AnimationRecord& record);
    static bool write(const AnimationRecord& record, const QString& path);
};
