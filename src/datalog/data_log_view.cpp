#include "datalog/data_log_view.h"

#include "datalog/page_reader.h"
#include "datalog/text_export.h"

namespace vantrel {

namespace {

const QString kLineEnd = QStringLiteral("\r\n");

// Page buttons rule, applied after every paging step.
void applyPageButtons(const DataLogView &view, const SampleBuffer &buffer, LogWindowUpdate &update)
{
    update.CMD_PAGEUP_enabled = view.VIEW_BLOCK != 0;
    update.CMD_PAGEDOWN_enabled = view.VIEW_BLOCK < buffer.BLOCK_COUNT;
}

LogWindowUpdate showPage(DataLogView &view, const SampleBuffer &buffer, int block)
{
    view.VIEW_BLOCK = static_cast<std::int16_t>(block);
    view.liveTextShown = false;
    const LogPage page = readPage(buffer, block);
    LogWindowUpdate update;
    update.clearWindow = true;
    update.appendText = page.text;
    update.pageComplete = page.complete;
    return update;
}

}  // namespace

LogWindowUpdate appendLiveLine(DataLogView &view, const SampleBuffer &buffer, const QString &line)
{
    LogWindowUpdate update;
    const QString text = line + kLineEnd;
    if (buffer.BLOCK_POS == 1)
        view.LOG_TEXT.clear();
    view.LOG_TEXT += text;
    // A page read back is replaced by the whole live page; otherwise the line is appended to it.
    if (buffer.BLOCK_POS == 1 || !view.liveTextShown) {
        update.clearWindow = true;
        update.appendText = view.LOG_TEXT;
    } else {
        update.appendText = text;
    }
    view.liveTextShown = true;
    view.VIEW_BLOCK = buffer.BLOCK_COUNT;
    update.CMD_PAGEUP_enabled = buffer.BLOCK_COUNT != 0;
    update.CMD_PAGEDOWN_enabled = false;
    return update;
}

LogWindowUpdate PAGE_UP(DataLogView &view, const SampleBuffer &buffer)
{
    LogWindowUpdate update;
    if (view.VIEW_BLOCK >= 1)
        update = showPage(view, buffer, view.VIEW_BLOCK - 1);
    applyPageButtons(view, buffer, update);
    return update;
}

LogWindowUpdate PAGE_DOWN(DataLogView &view, const SampleBuffer &buffer)
{
    LogWindowUpdate update;
    if (view.VIEW_BLOCK <= buffer.BLOCK_COUNT - 1)
        update = showPage(view, buffer, view.VIEW_BLOCK + 1);
    applyPageButtons(view, buffer, update);
    return update;
}

LogWindowUpdate showTakenUpRun(DataLogView &view, const SampleBuffer &buffer)
{
    // A run that ended as a block completed left that block on the live page, as LOG_SAMPLE does: the new
    // block's page begins only with its first sample.
    const int shown = buffer.BLOCK_POS == 1 && buffer.BLOCK_COUNT > 0 ? buffer.BLOCK_COUNT - 1 : buffer.BLOCK_COUNT;
    view.LOG_TEXT = readPage(buffer, shown).text;
    view.liveTextShown = true;
    view.VIEW_BLOCK = static_cast<std::int16_t>(shown);
    LogWindowUpdate update;
    update.clearWindow = true;
    update.appendText = view.LOG_TEXT;
    update.CMD_PAGEUP_enabled = shown != 0;
    update.CMD_PAGEDOWN_enabled = false;
    return update;
}

LogWindowUpdate clearDataLog(DataLogView &view, SampleBuffer &buffer, TextExportNames &names)
{
    clearSampleBuffer(buffer);
    view.LOG_TEXT.clear();
    view.liveTextShown = true;
    names = TextExportNames{};
    LogWindowUpdate update;
    update.clearWindow = true;
    return update;
}

}  // namespace vantrel
