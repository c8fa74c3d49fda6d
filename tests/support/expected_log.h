#pragma once
// The test's own account of what was logged: for each sample the second it was stamped with and the
// DC volts reading the meter sent, and what the buffer file, the log window and the export must hold
// for it, written here from the file formats rather than taken from the program.
#include "meter/frame_encoder.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

namespace vantrel {

struct ExpectedSample {
    std::int32_t second = 0;    // of the day
    std::uint8_t decimals = 0;  // places after the point, 0..3
    bool negative = false;
    std::int16_t count = 0;  // 1000..3999: four digits, the first never 0

    // Varied so that neighbouring records differ in every value byte.
    static ExpectedSample number(qint64 n, int second)
    {
        ExpectedSample s;
        s.second = second % 86400;
        s.decimals = std::uint8_t(n % 4);
        s.negative = n % 3 == 0;
        s.count = std::int16_t(1000 + (n * 7919) % 3000);
        return s;
    }

    QString digits() const
    {
        QString text = QString::number(count);
        if (decimals > 0)
            text.insert(4 - decimals, QLatin1Char('.'));
        return text;
    }
    MeterDisplay display() const
    {
        MeterDisplay d;
        d.function = 0;
        d.digits = digits();
        d.negative = negative;
        return d;
    }
    double value() const
    {
        static constexpr double kDivisors[] = {1, 10, 100, 1000};
        return (negative ? -count : count) / kDivisors[decimals];
    }
    QByteArray record() const
    {
        const char bytes[] = {char(second / 3600),
                              char(second / 60 % 60),
                              char(second % 60),
                              char(decimals + 1 + (negative ? 10 : 0)),
                              char(count / 100),
                              char(count % 100),
                              0,
                              0};
        return QByteArray(bytes, 8);
    }
    // h:mm:ss AM/PM; with twoDigitHour the hour has its leading zero, as read back from a record.
    QString clockText(bool twoDigitHour) const
    {
        const int h24 = second / 3600;
        const int h12 = h24 % 12 == 0 ? 12 : h24 % 12;
        return QStringLiteral("%1:%2:%3 %4")
            .arg(h12, twoDigitHour ? 2 : 1, 10, QLatin1Char('0'))
            .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
            .arg(second % 60, 2, 10, QLatin1Char('0'))
            .arg(h24 < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    QString sign() const { return negative ? QStringLiteral("-") : QString(); }
    QString liveLine() const
    {
        return clockText(false) + QStringLiteral("    ") + sign() + digits() + QStringLiteral(" V");
    }
    QString pageLine() const
    {
        return clockText(true) + QStringLiteral("    ") + sign() + digits() + QStringLiteral(" V");
    }
    QByteArray exportLine() const
    {
        return (clockText(true) + QStringLiteral("        ") + sign() + digits() + QStringLiteral("V\r\n")).toLatin1();
    }
};

using ExpectedLog = std::vector<ExpectedSample>;

inline QByteArray expectedFile(const ExpectedLog &log, std::size_t from, std::size_t to)
{
    QByteArray bytes;
    bytes.reserve(qsizetype((to - from) * 8));
    for (std::size_t i = from; i < to; ++i)
        bytes += log[i].record();
    return bytes;
}

inline QByteArray expectedExport(const ExpectedLog &log)
{
    QByteArray bytes;
    for (const ExpectedSample &s : log)
        bytes += s.exportLine();
    return bytes;
}

}  // namespace vantrel
