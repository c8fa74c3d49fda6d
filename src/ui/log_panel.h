#pragma once
// The data log panel's commands: the log box and the page buttons shown as the session's log window
// says, the memory bar, and paging.
#include "datalog/data_log_view.h"
#include "datalog/time_remaining.h"

class QPlainTextEdit;
class QToolButton;

namespace vantrel {

class LoggingSession;
class MemoryBar;

struct LogPanelWidgets {
    QPlainTextEdit *log = nullptr;  // DATA_LOG_TXT
    MemoryBar *memoryBar = nullptr;
    QToolButton *pageUp = nullptr;  // CMD_PAGEUP
    QToolButton *pageDown = nullptr;
};

class LogPanel {
public:
    LogPanel(const LogPanelWidgets &widgets, LoggingSession &session) : w_(widgets), session_(session) {}

    void showLogWindow(const LogWindowUpdate &update);
    void showMemoryBar(const MemoryBarUpdate &update);
    void onPageUp();
    void onPageDown();

private:
    LogPanelWidgets w_;
    LoggingSession &session_;
};

}  // namespace vantrel
