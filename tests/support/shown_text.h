#pragma once
// What the program would show for the frames in a byte stream, as "sign digits unit [flags]":
// the real frame search and decoding, so a simulator fault shows up as a different text.
#include "meter/decode_reading.h"
#include "meter/frame_search.h"
#include "meter/segments.h"

#include <QStringList>

namespace vantrel {

struct ShownText {
    Reading reading;
    RunState run;

    QString describe(const MeterFrame &frame)
    {
        DECODE_READING(frame, reading, run);
        QString text = reading.MSG_FLAG ? QStringLiteral("\"%1\"").arg(reading.MSG_TEXT)
                                        : (reading.POSITIVE ? QString() : QStringLiteral("-")) + PACK_DIGIT(reading);
        text += u' ' + reading.UNIT_TEXT;
        if (frame.FRAME_FLAGS3 & 0x10)
            text += QStringLiteral(" HOLD");
        if (reading.REL_ON)
            text += QStringLiteral(" REL");
        return text;
    }

    // Every frame the search accepts when the stream is cut at each byte in turn; bytes that are
    // no frame are stepped over one at a time, as a reader that lost step would.
    QStringList framesIn(const QByteArray &bytes)
    {
        QStringList out;
        for (qsizetype i = 0; i + kFrameLength <= bytes.size();) {
            MeterFrame frame;
            if (READ_FRAME(bytes.mid(i, kFrameLength), frame, kFrameLength).accepted) {
                out << describe(frame);
                i += kFrameLength;
            } else {
                ++i;
            }
        }
        return out;
    }
};

// Consecutive equal entries once: how often a reading repeats depends on timing, its order does not.
inline QStringList collapsed(const QStringList &list)
{
    QStringList out;
    for (const QString &s : list) {
        if (out.isEmpty() || out.last() != s)
            out << s;
    }
    return out;
}

}  // namespace vantrel
