#pragma once
// The serial settings text the program gives its port ("4800,n,8,1"), read into its four parts.
#include <QStringView>
#include <optional>

namespace vantrel {

struct SerialSettings {
    enum class StopBits { One, OneAndHalf, Two };
    int baud = 4800;
    char parity = 'n';  // n, e, o, m or s
    int dataBits = 8;   // 5..8
    StopBits stopBits = StopBits::One;
    bool operator==(const SerialSettings &) const = default;
};

// "baud,parity,data bits,stop bits", e.g. "9600,e,7,2" or "1200,n,5,1.5"; nothing for any other text.
std::optional<SerialSettings> parseSerialSettings(QStringView text);

}  // namespace vantrel
