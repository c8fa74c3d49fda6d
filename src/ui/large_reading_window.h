#pragma once
// "Large Reading": the live reading in a window of its own, for reading across the bench. F11 or a
// double click switches full screen on and off; Esc leaves full screen, or else closes the window.
// Closing it only hides it: the run, the LCD and everything else go on as they were.
#include <QWidget>

namespace vantrel {

class LargeReadingPanel;

inline constexpr char kLargeReadingTitle[] = "Large Reading";

class LargeReadingWindow final : public QWidget {
    Q_OBJECT
public:
    explicit LargeReadingWindow(QWidget *parent);

    LargeReadingPanel *panel() const { return panel_; }
    // "Large Reading - " and the program's part of the main window's title: "Vantrel 1.0", or
    // "Vantrel 1.0 - Meter 2" where the main window names its meter.
    void showProgramTitle(const QString &programTitle);
    // Shown (in the size it had, or full screen as it was) and brought to the front.
    void present();
    void toggleFullScreen();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    LargeReadingPanel *panel_;
};

}  // namespace vantrel
