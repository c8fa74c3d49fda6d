/*
 * Keeps the display messages in one table, built on first use and then shared by reference, with a
 * range-checked lookup by index.
 */
#include "meter/msg_table.h"

namespace vantrel {

const std::array<QString, kMsgTableSize> &MSG_TABLE()
{
    // "----" stands at both 1 and 14, so text alone does not identify an index.
    static const std::array<QString, kMsgTableSize> table = {
        QStringLiteral(" OF "), QStringLiteral("----"), QStringLiteral(" HI "), QStringLiteral(" LO "),
        QStringLiteral("OPEn"), QStringLiteral("Shrt"), QStringLiteral("PLoc"), QStringLiteral(" dB "),
        QStringLiteral(" hFE"), QStringLiteral(" EF "), QStringLiteral("    "), QStringLiteral("-   "),
        QStringLiteral("--  "), QStringLiteral("--- "), QStringLiteral("----"), QString(),
    };
    return table;
}

QString msgTableEntry(int index)
{
    // Tested before the cast, which would turn -1 into a huge index.
    if (index < 0 || index >= kMsgTableSize)
        return QString();
    return MSG_TABLE()[static_cast<std::size_t>(index)];
}

}  // namespace vantrel
