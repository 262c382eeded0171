// The progress record's stored form as both of the codec's paths know it: the class names,
// DataSave's members in their stored order, and the direct path (DataSaveDirect.cpp).
// Inside gameflow only; everything else goes through DataSaveCodec.
#pragma once

#include "gameflow/DataSaveCodec.h"
#include "platform/nrbf/Document.h"
#include "platform/nrbf/Reader.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace datasave {

inline constexpr std::string_view kDataSaveClass = "ProgressManager+DataSave";
inline constexpr std::string_view kBlockDataClass = "ProgressManager+BlockData";
inline constexpr std::string_view kIntListClass = "System.Collections.Generic.List`1[[System.Int32, mscorlib, "
                                                  "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
inline constexpr std::string_view kIntListKey = "System.Collections.Generic.List`1[[System.Int32]]";
inline constexpr std::string_view kBlockListKey = "System.Collections.Generic.List`1[[ProgressManager+BlockData]]";

inline std::string BlockListClass(std::string_view library) {
    return "System.Collections.Generic.List`1[[" + std::string(kBlockDataClass) + ", " + std::string(library) + "]]";
}

// The record's members in their stored order. Lists are SystemClass members: a generic
// list is a core-library class even when its elements are ours.
enum class Field { Int, Bool, Float, IntList, BlockList };
struct FieldInfo {
    const char* name;
    Field kind;
};
inline constexpr FieldInfo kFields[] = {
    {"version", Field::Int},
    {"countLaunch", Field::Int},
    {"boost1", Field::Int},
    {"boost2", Field::Int},
    {"bestScore", Field::Int},
    {"score", Field::Int},
    {"lastScore", Field::Int},
    {"isContinueGame", Field::Bool},
    {"idFigures", Field::IntList},
    {"lastPastNumFigures", Field::Int},
    {"isBackMoveNow", Field::Bool},
    {"isCanContinueScreen", Field::Bool},
    {"blocksCurrent", Field::BlockList},
    {"blocksPrevious", Field::BlockList},
    {"adsShowK", Field::Float},
};

inline nrbf::MemberType TypeOf(Field kind, std::string_view library) {
    switch (kind) {
        case Field::Int: return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Int32);
        case Field::Bool: return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Boolean);
        case Field::Float: return nrbf::MemberType::Primitive(nrbf::PrimitiveType::Single);
        case Field::IntList: return nrbf::MemberType::SystemClass(std::string(kIntListClass));
        case Field::BlockList: return nrbf::MemberType::SystemClass(BlockListClass(library));
    }
    return {};
}

// The direct path: the layout the general writer gives the graph ToDocument builds, written
// straight from the record into `out`, and matched straight back into a record. `library`
// is not empty. ReadDirect gives nothing for any stream that is not exactly that layout
// within the limits; only the document model can tell what such a stream holds.
void WriteDirect(const DataSave& record, std::string_view library, std::vector<std::uint8_t>& out);
std::optional<DecodedDataSave> ReadDirect(std::span<const std::uint8_t> bytes, const nrbf::ReadLimits& limits);

}  // namespace datasave
