#include "datalog/page_reader.h"

#include <algorithm>
#include <array>

#include "datalog/block_source.h"
#include "datalog/sample_text.h"

namespace vantrel {

QString pageText(const SampleRecord *records, int count)
{
    QByteArray bytes(qsizetype(count) * kMaxLineBytes, Qt::Uninitialized);
    char *out = bytes.data();
    for (int i = 0; i < count; ++i)
        out = writePageLine(records[i], out);
    return QString::fromLatin1(bytes.constData(), out - bytes.constData());
}

QString unreadRecordsNotice(int firstUnread, const QString &path)
{
    return QStringLiteral("Records %1 to %2 of this page could not be read from %3.")
        .arg(firstUnread)
        .arg(kBlockRecords)
        .arg(path);
}

LogPage readPage(const SampleBuffer &buffer, int block)
{
    LogPage page;
    if (block == buffer.BLOCK_COUNT) {
        page.records = std::clamp<int>(buffer.BLOCK_POS - 1, 0, kBlockRecords);
        page.text = pageText(buffer.BLOCK_RECORDS.data(), page.records);
        return page;
    }
    if (block < 0 || block > buffer.BLOCK_COUNT)
        return page;

    std::array<SampleRecord, kBlockRecords> records;
    page.records = BlockSource(buffer).read(block, records.data());
    page.text = pageText(records.data(), page.records);
    if (page.records < kBlockRecords) {
        page.complete = false;
        page.text += unreadRecordsNotice(page.records + 1, buffer.filePath) + QStringLiteral("\r\n");
    }
    return page;
}

}  // namespace vantrel
