// Reading and writing a typed stream of about 10 MB: an array of 100,000 small dictionaries of
// strings and numbers, the shape of a large document's graphic list.
#include "platform/foundation/Archiver.h"
#include "platform/foundation/MutableArray.h"
#include "platform/foundation/MutableDictionary.h"
#include "platform/foundation/Number.h"
#include "platform/foundation/String.h"
#include "platform/foundation/Unarchiver.h"
#include <benchmark/benchmark.h>

namespace {

constexpr int ObjectCount = 100000;

// Builds the same graph on every run, since each value is a constant or comes from the index i
// alone.
Ref<Object> largeGraph()
{
    const QStringList keys = {"name", "x", "y", "width", "height", "count", "visible"};
    // The seven keys are made once and passed to every dictionary, instead of 700,000 times in the
    // loop.
    QList<Ref<Object>> keyObjects;
    for (const QString& key : keys)
        keyObjects.append(makeRef<String>(key));
    auto objects = makeRef<MutableArray>();
    for (int i = 0; i < ObjectCount; ++i) {
        auto d = makeRef<MutableDictionary>();
        d->setObject(makeRef<String>(QStringLiteral("graphic %1").arg(i)), keyObjects[0]);
        // The remainders keep x below 612 and y below 792: i = 700 gives x = 88.25 and y = 700.5.
        d->setObject(Number::numberWithFloat(float(i % 612) + 0.25f), keyObjects[1]);
        d->setObject(Number::numberWithFloat(float(i % 792) + 0.5f), keyObjects[2]);
        d->setObject(Number::numberWithFloat(72.125f), keyObjects[3]);
        d->setObject(Number::numberWithDouble(i * 0.001), keyObjects[4]);
        d->setObject(Number::numberWithInt(i), keyObjects[5]);
        d->setObject(Number::numberWithBool(i % 2), keyObjects[6]);
        objects->addObject(d);
    }
    return objects;
}

const Ref<Object>& graph()
{
    // Built on the first call and kept until the program ends, so both benchmarks work on one
    // graph.
    static Ref<Object> g = largeGraph();
    return g;
}

void BM_DecodeArchive(benchmark::State& state)
{
    // Encoded before the loop, so that only decoding is timed.
    QByteArray bytes = Archiver::archivedDataWithRootObject(graph().get());
    for (auto _ : state) {
        // root goes out of scope within the loop, so letting go of the decoded graph is timed too.
        Ref<Object> root = Unarchiver::unarchiveObjectWithData(bytes);
        benchmark::DoNotOptimize(root.get());
    }
    state.SetBytesProcessed(state.iterations() * bytes.size());
    state.counters["archive_MB"] = double(bytes.size()) / 1e6;
}

void BM_EncodeArchive(benchmark::State& state)
{
    // Declared outside the loop because bytes is gone after each pass; the last pass's size then
    // stands for all of them in the throughput.
    qsizetype size = 0;
    for (auto _ : state) {
        QByteArray bytes = Archiver::archivedDataWithRootObject(graph().get());
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

} // namespace

BENCHMARK(BM_DecodeArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodeArchive)->Unit(benchmark::kMillisecond);
