// The progress record in its stored form: the MS-NRBF graph of a ProgressManager+DataSave
// (its lists as the platform's generic lists, their blocks as ProgressManager+BlockData),
// as bytes and as the Base64 text the store keeps.
//
// Writing gives exactly the formatter's bytes for the record. Reading takes the record as
// any writer or formatter setting stored it, and maps it by member name:
// - a member of DataSave or BlockData that is missing takes the value of a new record
//   (0 for a block position), an unknown member is ignored; both are noted as warnings;
// - a list stored as null reads as an empty list, a null block inside a list is left
//   out (the board has no block there); both are noted as warnings;
// - a value of the wrong type, a list whose count is beyond its array, a root that is not
//   a DataSave, and every fault of the stream itself are errors;
// - Base64 text for a stream over the reader's size limit is refused by its length, before
//   it is decoded.
// The record is stored after every move, on the main thread, so both directions go
// straight between the record and its bytes for the layout our writer produces; any other
// stream is read through the document model (see the two ways at the end).
#pragma once

#include "gameflow/DataSave.h"
#include "platform/nrbf/Document.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Result.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct DecodedDataSave {
    DataSave record;
    std::string library;                // the assembly the record's classes were stored under
    std::vector<std::string> warnings;  // what the mapping had to make up or leave out
};

class DataSaveCodec {
public:
    // The library our records are stored under; only its version may differ in records
    // read from elsewhere. Another `library` given to the writers must be a plain assembly
    // name like this one: it also stands inside the block list's class name.
    static constexpr std::string_view kLibrary = "Mirabloc.Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static nrbf::Document ToDocument(const DataSave& record, std::string_view library = kLibrary);
    static std::vector<std::uint8_t> ToBytes(const DataSave& record, std::string_view library = kLibrary);
    static std::string ToBase64(const DataSave& record, std::string_view library = kLibrary);

    static nrbf::Result<DecodedDataSave> FromDocument(const nrbf::Document& document);
    static nrbf::Result<DecodedDataSave> FromBytes(std::span<const std::uint8_t> bytes);
    static nrbf::Result<DecodedDataSave> FromBase64(std::string_view text);

    // What the reader must know to take records written without member types.
    static const nrbf::ReadOptions& ReadOptions();

    // The two ways ToBytes and FromBytes take, one by one, for the tests, the fuzzer and
    // the benchmark. The record is written straight into its bytes (DataSaveDirect.cpp), and bytes in the
    // layout that gives are read straight back into a record; everything else goes
    // through the document model (ToDocument, nrbf::Reader and FromDocument). Both ways
    // give the same bytes, the same record and the same errors.
    static std::vector<std::uint8_t> ToBytesViaDocument(const DataSave& record, std::string_view library = kLibrary);
    static nrbf::Result<DecodedDataSave> FromBytesViaDocument(std::span<const std::uint8_t> bytes,
                                                              const nrbf::ReadLimits& limits = {});
    // The record when the bytes are in that layout and within the limits; nothing when
    // they are not, and only the document model can tell what they hold or what is wrong.
    static std::optional<DecodedDataSave> FromBytesDirect(std::span<const std::uint8_t> bytes,
                                                          const nrbf::ReadLimits& limits = {});
};
