#pragma once
#include <QByteArray>
#include <QString>
#include <functional>
#include <vector>

class TypedStreamReader;

// Walks any typed stream, classes it does not know included, and reports its structure one item at
// a time: the header, each group with its type string, objects with their class records and
// versions, references, and each value. Nothing is made; only the stream's own structure is read.
// Damage raises an Exception named Exception::ArchiveInconsistency after the items read so far.
class ArchiveDumper {
public:
    // Receives each item with its nesting depth (0 at the top level).
    using Sink = std::function<void(int depth, const QString& item)>;

    explicit ArchiveDumper(Sink sink) : sink_(std::move(sink)) {}
    void dump(const QByteArray& data);
    // Reads past one object value (nil, a reference or a new object with all it holds) by its
    // structure alone, numbering what it holds as a reader would.
    static void skipObject(TypedStreamReader& in);

    // Byte arrays longer than this show their first bytes and their length.
    static constexpr int MaxBytesShown = 32;
    static QString quoted(QByteArrayView bytes);

private:
    void dumpGroup(TypedStreamReader& in, int depth);
    void dumpValue(TypedStreamReader& in, char code, int depth);
    void dumpObject(TypedStreamReader& in, int depth);
    void dumpClass(TypedStreamReader& in, const QString& label, int depth);
    void emitClassRecords(TypedStreamReader& in, int entry, const std::vector<int>& records, const QString& label, int depth);
    void report(int depth, const QString& item)
    {
        if (sink_)
            sink_(depth, item);
    }

    Sink sink_;
    int objectDepth_ = 0;
};
