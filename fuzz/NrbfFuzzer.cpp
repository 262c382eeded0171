// libFuzzer target for the stored record's attack surface: a save text or its bytes can
// be anything. Besides "no crash, no undefined behaviour, no leak" it checks:
// - whatever the reader takes, the writer lays out again, and that layout is a fixed
//   point (read and written once more, it gives the same bytes);
// - whatever maps to a record is stored and read back as the same record;
// - Base64 text that decodes encodes back to text that decodes to the same bytes;
// - the direct writer and reader of the record agree with the document model in every
//   case: the same bytes, the same record, library and warnings, the same error.
#include "gameflow/DataSaveCodec.h"
#include "platform/nrbf/Base64.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Writer.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <span>
#include <string_view>

namespace {

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "fuzz_nrbf: %s\n", what);
    std::abort();
}

// Records compared by their stored bytes, which hold every field (a NaN by its bits).
bool Same(const DecodedDataSave& a, const DecodedDataSave& b) {
    return a.library == b.library && a.warnings == b.warnings &&
        DataSaveCodec::ToBytes(a.record) == DataSaveCodec::ToBytes(b.record);
}

void Stream(std::span<const std::uint8_t> bytes) {
    const nrbf::ReadOptions& options = DataSaveCodec::ReadOptions();
    auto doc = nrbf::Reader::Read(bytes, options);
    if (doc) {
        auto once = nrbf::Writer::Write(*doc);
        Check(once.Ok(), "the writer refuses a document the reader produced");
        auto again = nrbf::Reader::Read(*once, options);
        Check(again.Ok(), "the reader refuses what the writer wrote");
        auto twice = nrbf::Writer::Write(*again);
        Check(twice.Ok() && *twice == *once, "the writer's layout is not a fixed point");
    }
    auto record = DataSaveCodec::FromBytes(bytes);
    auto general = DataSaveCodec::FromBytesViaDocument(bytes);
    Check(record.Ok() == general.Ok() && record.Reason() == general.Reason(),
          "the direct reader and the document model disagree on whether the record reads");
    if (std::optional<DecodedDataSave> direct = DataSaveCodec::FromBytesDirect(bytes)) {
        Check(general.Ok(), "the direct reader takes a record the document model refuses");
        Check(Same(*direct, *general), "the direct reader reads another record than the document model");
    }
    if (record) {
        Check(Same(*record, *general), "the record reads otherwise than through the document model");
        Check(DataSaveCodec::ToBytes(record->record, record->library) ==
                  DataSaveCodec::ToBytesViaDocument(record->record, record->library),
              "the direct writer lays the record out otherwise than the document model");
        std::vector<std::uint8_t> stored = DataSaveCodec::ToBytes(record->record);
        auto back = DataSaveCodec::FromBytes(stored);
        Check(back.Ok() && back->warnings.empty(), "a stored record does not read back cleanly");
        Check(DataSaveCodec::ToBytes(back->record) == stored, "a stored record reads back as another record");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::span<const std::uint8_t> bytes(data, size);
    Stream(bytes);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto decoded = nrbf::Base64::Decode(text);
    if (decoded) {
        auto back = nrbf::Base64::Decode(nrbf::Base64::Encode(*decoded));
        Check(back.Ok() && *back == *decoded, "Base64 does not survive a round trip");
        Stream(*decoded);
    }
    return 0;
}
