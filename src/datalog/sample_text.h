#pragma once
// The text forms of samples: clock text, the three record decoders, and the live, page and export lines.
//
// Records come from a file that may be damaged; every byte value gives a defined text:
// - an hour above 23 is shown as the number stored, without AM/PM ("30:05:03");
//   a minute or second above 59 is shown as the number stored ("09:75:03 AM");
// - a message record (decimal code 5 or 15) whose index is outside MSG_TABLE shows only its sign;
// - any other decimal code shows the digits without a decimal point (codes of 11 and more carry "-");
//   a count above 9999 keeps all its digits;
// - a prefix code outside 1..5 adds nothing, a function code outside the unit table gives no unit.
#include <QByteArray>
#include <QString>

#include "datalog/sample_record.h"

namespace vantrel {

struct Reading;

// "9:05:03 AM": hour on the 12-hour clock without a leading zero. Taken modulo one day.
QString clockText(int secondsOfDay);

QString RECORD_TIME_TEXT(const SampleRecord &record);   // "09:05:03 AM"
QString RECORD_VALUE_TEXT(const SampleRecord &record);  // "-1.234", "0.00", "OPEn", "- OF "
QString RECORD_UNIT_TEXT(const SampleRecord &record);   // "mV", "KOHM", "°C"

// Live line of LOG_SAMPLE, without line end: clock, four blanks, "-" when negative,
// MSG_TEXT or `digitText` (PACK_DIGIT of the reading), one blank, UNIT_TEXT.
QString liveLine(const QString &clock, const Reading &reading, const QString &digitText);
// The lines of a page and of an export, written as bytes for bulk work: Latin-1, the degree sign is
// 0xB0, each line ends with CR LF. `out` must have room for kMaxLineBytes; the end of what was written
// is returned.
inline constexpr int kMaxLineBytes = 48;
// Page line: time, four blanks, value, one blank, unit.
char *writePageLine(const SampleRecord &record, char *out);
// Export line: time, eight blanks, value and unit with no blank between.
char *writeExportLine(const SampleRecord &record, char *out);
// RECORD_VALUE_TEXT as Latin-1 bytes, for lines built in bulk.
char *writeRecordValue(const SampleRecord &record, char *out);
// A byte of a record as the lines write a time field: at least two digits, three for a damaged byte.
char *writeTwoDigits(int v, char *out);
// The count of a record (bytes 4 and 5) as digits without leading zeros, "0" for none; at most 5 bytes.
char *writeRecordCount(const SampleRecord &record, char *out);

}  // namespace vantrel
