#pragma once
// The log as CSV for spreadsheets: one writer for the window's export and for a command-line logger,
// so both give the same bytes for the same samples. UTF-8 without a byte-order mark, CR LF line ends,
// fields quoted as RFC 4180 says, the header line `date,time,value,unit,display,utc_offset`:
// - date and time: the ISO 8601 local date of the stamp (2026-12-18) and its time to the second;
// - value: the reading in its base unit, written from the record's digits shifted by its decimal
//   point and prefix (no floating-point step), "-" in front when negative; empty for a message;
// - unit: the base unit of the record's function, as the graph's axis names it;
// - display: what the record reads as on a page (digits with sign and point, or the message);
// - utc_offset: how far the date and time are ahead of UTC, as ISO 8601 writes it (+01:00, -05:00),
//   as the schedule knew it when it stamped the sample; empty where it is not known. It tells apart
//   the two halves of the hour that repeats when the clocks go back. It is the last column, so a
//   reader that takes the columns by name or by place keeps working.
#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

#include "datalog/sample_buffer.h"
#include "datalog/text_export.h"

namespace vantrel {

inline constexpr char kCsvHeader[] = "date,time,value,unit,display,utc_offset";

// One row: each field quoted where it must be (a comma, a quote, a line end, or a blank at either
// end, which a spreadsheet would trim), quotes doubled; UTF-8, ending with CR LF.
QByteArray csvRow(const QStringList &fields);

QByteArray csvHeaderLine();
// The line of one sample stamped on `date` with `utcOffset` (an invalid date or no offset leaves its
// field empty).
QByteArray csvSampleLine(const SampleRecord &record, QDate date, std::optional<int> utcOffset = std::nullopt);
// The same line made field by field through csvRow: what the bytes of a line are measured against.
QByteArray csvFieldsLine(const SampleRecord &record, QDate date, std::optional<int> utcOffset = std::nullopt);
// The utc_offset field: "+01:00", "-05:00", "+05:45"; empty for none.
QString csvUtcOffsetText(std::optional<int> utcOffset);

// Rows built in bytes, for exports of many lines: one field as csvRow writes it (Latin-1 text in, UTF-8
// out, quoted where csvRow quotes), and the line of one sample with its date and offset fields made once
// for the day by csvDateField and csvUtcOffsetText. `out` must have room for kMaxCsvLineBytes; the end of
// what was written is returned.
inline constexpr int kMaxCsvLineBytes = 168;
char *writeCsvField(QByteArrayView latin1, char *out);
QByteArray csvDateField(QDate date);
char *writeCsvSampleLine(const SampleRecord &record, QByteArrayView dateField, QByteArrayView offsetField, char *out);

// The value and unit fields of a record, for their tests.
QString csvValueText(const SampleRecord &record);  // "0.001234", "-1.234", "1234000", "" for a message
QString csvUnitText(const SampleRecord &record);   // "V", "ohm", "°F", "" for no function

// Writes the header and every logged sample, oldest first (complete blocks from the pending copies
// or the buffer file, then the current block), each with the date of `buffer.dates`; the lines are
// written behind on a thread of their own while the next ones are made (WriteBehind). Each run of
// records that are no samples is one row with only its display field, skippedRecordsText(...), where
// it lies; `count`, when given, counts what was handed on. A failure says why a write failed, as the
// save-failure message ends; what was written before is then incomplete, and the caller must not
// commit it.
// `progress` is asked after each block; a stop ends the writing with exportStopped().
Outcome writeCsvLog(const SampleBuffer &buffer, SafeFileWriter &file, ExportCount *count = nullptr,
                    ExportProgress &progress = unwatchedExport());

// "Export CSV...": its dialog, and the suffix a bare name is given.
inline constexpr ExportKind kCsvExport{"Export CSV", "*.csv", ".csv", "the CSV file"};

// The whole log as CSV to `target`, through the same safe write as the text export: refused targets,
// every write and the flush checked, the old file kept whole on any failure.
// `count`, when given, is set to what the file holds, as WRITE_TEXT_LOG sets it.
OutcomeOf<QString> exportCsvLog(const SampleBuffer &buffer, const QString &target, const QString &programDir,
                                ExportCount *count = nullptr, ExportProgress &progress = unwatchedExport());

}  // namespace vantrel
