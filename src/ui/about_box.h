#pragma once
// ABOUT_FRM: the program's name, version and icon on black. Showing it and locking the main window
// meanwhile is the main window's business; the box says when it is done through closed().
#include <QDialog>

class QLabel;
class QPushButton;

namespace vantrel {

class AboutBox : public QDialog {
    Q_OBJECT
public:
    // Shown without modality (show()); with a parent it stays above it and is deleted with it.
    explicit AboutBox(QWidget *parent = nullptr);

    // Enables, shows and focuses the box. As a window it can be enabled while its parent is disabled.
    void present();

    // The licence, and the folder where this copy keeps the user's files (none: the licence only).
    // A meter other than 1 is named with them.
    void setFilesFolder(const QString &folder, int meter = 1);

    QLabel *ABOUT_LBL = nullptr;
    QLabel *ABOUT_VER_LBL = nullptr;
    QLabel *detailsLabel = nullptr;  // licence and the folder in use, in the box's free middle
    QPushButton *Command1 = nullptr;
    QPushButton *CMD_OK = nullptr;

signals:
    // "OK", Escape or the window's close box: the box is hidden (not destroyed), the main window takes over.
    void closed();
};

}  // namespace vantrel
