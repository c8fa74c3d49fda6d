/*
 * Holds one reading panel in a top-level window and turns keys and double clicks into changes of
 * window state. The constructor makes the panel, which fills the window without a margin; what it
 * shows comes through panel() from outside.
 */
#include "ui/large_reading_window.h"

#include "display/widgets/large_reading_panel.h"
#include "platform/program_version.h"
#include "ui/screen_fit.h"

#include <QKeyEvent>
#include <QVBoxLayout>

namespace vantrel {

namespace {
constexpr QSize kFirstSize{800, 450};
}  // namespace

LargeReadingWindow::LargeReadingWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("largeReadingWindow"));
    showProgramTitle(QString::fromLatin1(kProgramCaption));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    panel_ = new LargeReadingPanel(this);
    layout->addWidget(panel_);
    resizeWithinScreen(this, kFirstSize);
}

void LargeReadingWindow::showProgramTitle(const QString &programTitle)
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(QLatin1StringView(kLargeReadingTitle), programTitle));
}

void LargeReadingWindow::present()
{
    // Takes away the minimized bit alone, so full screen stays on; show() by itself would leave a
    // minimized window down.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
}

void LargeReadingWindow::toggleFullScreen()
{
    // Flips one bit, so a maximized window is maximized again after full screen.
    setWindowState(windowState() ^ Qt::WindowFullScreen);
}

void LargeReadingWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F11) {
        toggleFullScreen();
    } else if (event->key() == Qt::Key_Escape) {
        if (isFullScreen())
            toggleFullScreen();
        else
            close();
    } else {
        QWidget::keyPressEvent(event);
    }
}

void LargeReadingWindow::mouseDoubleClickEvent(QMouseEvent *event)
{
    toggleFullScreen();
    event->accept();
}

}  // namespace vantrel
