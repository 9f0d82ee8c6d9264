// Feeds arbitrary bytes to the animation parameter file reader, in both of its layouts, then uses what it
// read: builds the record's frame tables, steps through every entry, and writes the record again, which
// must read back with the same values. Damage must end in no record; nothing may crash or stall.
#include "animation/AnimationParamsFile.h"
#include "animation/AnimatorRamp.h"
#include <QtGlobal>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void quiet(QtMsgType, const QMessageLogContext&, const QString&) {}

[[noreturn]] void fail(const char* what)
{
    std::fprintf(stderr, "a parameter file read back wrong: %s\n", what);
    std::abort();
}

// Every table entry of a record the reader accepted is a number; reading them all finds a table too short.
double walkTables(AnimationRecord& record)
{
    AnimatorRamp ramp;
    record.fillArrays(ramp);
    double sum = 0;
    for (const float* table : {record.scaleXs(), record.scaleYs(), record.transXs(), record.transYs(), record.rotations()})
        if (table)
            for (int i = 0; i <= record.numFrames(); ++i)
                sum += table[i];
    record.freeArrays();
    return sum;
}

void writeAgain(const AnimationRecord& record)
{
    const Ref<AnimationRecord> again = AnimationParamsFile::decode(AnimationParamsFile::encode(record));
    if (!again)
        fail("the written record reads as none");
    if (AnimationParamsFile::encode(*again) != AnimationParamsFile::encode(record))
        fail("the record read again writes other bytes");
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const bool silenced = (qInstallMessageHandler(quiet), true);
    (void)silenced;
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const Ref<AnimationRecord> record = AnimationParamsFile::decode(bytes);
    if (!record)
        return 0;
    volatile double used = walkTables(*record);
    (void)used;
    writeAgain(*record);
    return 0;
}
