#include "meter/segments.h"

#include "meter/msg_table.h"

namespace vantrel {

namespace {

QChar lastDigit(int v)
{
    return QChar(u'0' + v % 10);
}

}  // namespace

QChar Get_MESSAGE(std::uint8_t segments)
{
    return QChar::fromLatin1(kGlyphLookup.letter[segments & kSegmentMask]);
}

QString PACK_MESSAGE(const MeterFrame &frame, std::int16_t &msgIndex)
{
    const QChar text[4] = {Get_MESSAGE(frame.FRAME_DIGIT4), Get_MESSAGE(frame.FRAME_DIGIT3),
                           Get_MESSAGE(frame.FRAME_DIGIT2), Get_MESSAGE(frame.FRAME_DIGIT1)};
    const QStringView view(text, 4);
    const auto &table = MSG_TABLE();
    for (int i = 0; i <= kMsgSearchLast; ++i) {
        if (table[static_cast<std::size_t>(i)] == view) {
            msgIndex = static_cast<std::int16_t>(i);
            return table[static_cast<std::size_t>(i)];
        }
    }
    // An unknown text is shown as "----"; the index must say so too, or a stored sample would
    // read back as whatever message came before it.
    msgIndex = 1;
    return table[1];
}

QString PACK_DIGIT(const Reading &reading)
{
    // COUNT_VALUE is 0..9999 while MSG_FLAG is False; clamp so a stray value cannot make nonsense.
    const double count = reading.COUNT_VALUE;
    const int v = count > 0 ? (count < 99999 ? static_cast<int>(count) : 99999) : 0;
    QString text;
    switch (reading.DP_DIVISOR) {
    case 10:
        text = QString::number(v / 1000) + lastDigit(v / 100) + lastDigit(v / 10) + u'.' + lastDigit(v);
        break;
    case 100:
        text = QString::number(v / 1000) + lastDigit(v / 100) + u'.' + lastDigit(v / 10) + lastDigit(v);
        break;
    case 1000:
        text = QString::number(v / 1000) + u'.' + lastDigit(v / 100) + lastDigit(v / 10) + lastDigit(v);
        break;
    default:
        text = QString::number(v).rightJustified(4, u'0');
        break;
    }
    int zeros = 0;
    while (zeros < 4 && zeros < text.size() && text[zeros] == u'0')
        ++zeros;
    text.remove(0, zeros);
    if (text.isEmpty() || text.startsWith(u'.'))
        text.prepend(u'0');
    return text;
}

}  // namespace vantrel
