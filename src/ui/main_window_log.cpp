// The data log side of MAIN_FRM: what the session shows of the log, paging, Clear memory and the exports,
// each handed to the command that serves it.
#include "ui/main_window.h"

#include "ui/export_commands.h"
#include "ui/log_panel.h"

namespace vantrel {

void MainWindow::showLogWindow(const LogWindowUpdate &update)
{
    logPanel_->showLogWindow(update);
}

void MainWindow::showMemoryBar(const MemoryBarUpdate &update)
{
    logPanel_->showMemoryBar(update);
}

void MainWindow::onPageUp()
{
    logPanel_->onPageUp();
}

void MainWindow::onPageDown()
{
    logPanel_->onPageDown();
}

void MainWindow::CLEAR_MEMORY()
{
    session_->CLEAR_MEMORY();
}

void MainWindow::SAVE_LOG()
{
    exports_->SAVE_LOG();
}

void MainWindow::SAVE_LOG_AS()
{
    exports_->SAVE_LOG_AS();
}

void MainWindow::onExportCsv()
{
    exports_->exportCsv();
}

void MainWindow::onSaveGraphImage()
{
    exports_->saveGraphImage();
}

}  // namespace vantrel
