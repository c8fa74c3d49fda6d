// libFuzzer target: the record decoders and line writers over arbitrary 8-byte records.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "datalog/sample_text.h"

using namespace vantrel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A tail shorter than a record is left out: 20 bytes of input give two records.
    for (size_t at = 0; at + kRecordBytes <= size; at += kRecordBytes) {
        SampleRecord record;
        std::memcpy(record.bytes.data(), data + at, kRecordBytes);
        (void)RECORD_TIME_TEXT(record);
        (void)RECORD_VALUE_TEXT(record);
        (void)RECORD_UNIT_TEXT(record);
        char line[kMaxLineBytes];
        // Each writer returns the end of its text, so subtracting the start gives the length; the
        // second writes over the first's line.
        if (writePageLine(record, line) - line > kMaxLineBytes || writeExportLine(record, line) - line > kMaxLineBytes)
            std::abort();
    }
    return 0;
}
