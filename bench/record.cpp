// The progress record of a full board (100 blocks now, 96 before the move) written to its
// stored form and read back: serialise, Base64, decode (target: 20 µs or less for the
// round trip; the game pays the first half after every move). The ViaDocument pair is the
// general path through the document model, which records of other layouts take.
#include <benchmark/benchmark.h>

#include "gameflow/DataSaveCodec.h"
#include "platform/nrbf/Base64.h"

namespace {

DataSave FullBoard() {
    DataSave d;
    d.score = 4120;
    d.lastScore = 4096;
    d.bestScore = 9000;
    d.idFigures.Set(0, 301);
    d.idFigures.Set(1, 500);
    d.idFigures.Set(2, 402);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) d.blocksCurrent.Add(BlockData(x, y));
    RecordList<BlockData> before;
    for (int i = 0; i < 96; ++i) before.Add(BlockData(i % 10, i / 10));
    d.blocksPrevious = RecordList<BlockData>::CopyOf(before);
    return d;
}

void BM_RecordRoundTrip(benchmark::State& state) {
    const DataSave record = FullBoard();
    std::size_t textBytes = 0;
    for (auto _ : state) {
        std::string text = DataSaveCodec::ToBase64(record);
        auto back = DataSaveCodec::FromBase64(text);
        if (!back || back->record != record) {
            state.SkipWithError("the record did not come back as it was");
            break;
        }
        textBytes = text.size();
        benchmark::DoNotOptimize(back);
    }
    state.counters["text_bytes"] = static_cast<double>(textBytes);
}
BENCHMARK(BM_RecordRoundTrip)->Unit(benchmark::kMicrosecond);

void BM_RecordEncode(benchmark::State& state) {
    const DataSave record = FullBoard();
    for (auto _ : state) benchmark::DoNotOptimize(DataSaveCodec::ToBase64(record));
}
BENCHMARK(BM_RecordEncode)->Unit(benchmark::kMicrosecond);

void BM_RecordDecode(benchmark::State& state) {
    const std::string text = DataSaveCodec::ToBase64(FullBoard());
    for (auto _ : state) benchmark::DoNotOptimize(DataSaveCodec::FromBase64(text));
}
BENCHMARK(BM_RecordDecode)->Unit(benchmark::kMicrosecond);

void BM_RecordEncodeViaDocument(benchmark::State& state) {
    const DataSave record = FullBoard();
    for (auto _ : state) benchmark::DoNotOptimize(nrbf::Base64::Encode(DataSaveCodec::ToBytesViaDocument(record)));
}
BENCHMARK(BM_RecordEncodeViaDocument)->Unit(benchmark::kMicrosecond);

void BM_RecordDecodeViaDocument(benchmark::State& state) {
    const std::string text = DataSaveCodec::ToBase64(FullBoard());
    for (auto _ : state) {
        auto bytes = nrbf::Base64::Decode(text);
        benchmark::DoNotOptimize(DataSaveCodec::FromBytesViaDocument(*bytes));
    }
}
BENCHMARK(BM_RecordDecodeViaDocument)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
