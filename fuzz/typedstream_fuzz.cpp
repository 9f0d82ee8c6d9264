// Feeds arbitrary bytes to the typed-stream reader: the Unarchiver, reading every top-level value it
// can, and the structural walk of the dumper. Damage must end in an Exception, nothing worse.
#include "platform/foundation/ArchiveDumper.h"
#include "platform/foundation/Exception.h"
#include "platform/foundation/Unarchiver.h"
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        Unarchiver unarchiver(bytes);
        while (!unarchiver.isAtEnd())
            unarchiver.decodeObject();
    } catch (const Exception&) {
    }
    try {
        ArchiveDumper dumper([](int, const QString&) {});
        dumper.dump(bytes);
    } catch (const Exception&) {
    }
    return 0;
}
