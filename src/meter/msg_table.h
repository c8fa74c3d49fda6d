#pragma once
// The four-character display messages; a stored sample names its message by index.
#include <QString>
#include <array>

namespace vantrel {

inline constexpr int kMsgTableSize = 16;
inline constexpr int kMsgSearchLast = 10;  // PACK_MESSAGE compares entries 0..10 only

// Entry 15 stays empty.
const std::array<QString, kMsgTableSize> &MSG_TABLE();

// The entry's text, or "" for an index outside the table (a damaged record must not read past it).
QString msgTableEntry(int index);

}  // namespace vantrel
