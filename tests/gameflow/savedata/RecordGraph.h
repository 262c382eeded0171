// Reaching into the document model of a stored record, for tests that edit one by hand.
#pragma once

#include "platform/nrbf/Document.h"

#include <string_view>
#include <variant>
#include <vector>

inline nrbf::ClassObject& ClassIn(nrbf::Document& d, std::int32_t id) {
    return std::get<nrbf::ClassObject>(d.objects.at(id).body);
}

inline nrbf::Member* MemberIn(nrbf::ClassObject& c, std::string_view name) {
    for (nrbf::Member& m : c.members)
        if (m.name == name) return &m;
    return nullptr;
}

// The list object a member of the root names.
inline nrbf::ClassObject& ListOf(nrbf::Document& d, std::string_view member) {
    return ClassIn(d, MemberIn(ClassIn(d, d.rootId), member)->value.RefId());
}

// The backing array of the list a member of the root names.
inline nrbf::ArrayObject& ItemsOf(nrbf::Document& d, std::string_view member) {
    return std::get<nrbf::ArrayObject>(d.objects.at(MemberIn(ListOf(d, member), "_items")->value.RefId()).body);
}

inline void Erase(nrbf::ClassObject& c, std::string_view name) {
    std::erase_if(c.members, [&](const nrbf::Member& m) { return m.name == name; });
}
