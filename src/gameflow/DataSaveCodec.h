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
//   a DataSave, and every fault of the stream itself are errors.
#pragma once

#include "gameflow/DataSave.h"
#include "platform/nrbf/Document.h"
#include "platform/nrbf/Reader.h"
#include "platform/nrbf/Result.h"

#include <cstdint>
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
};
