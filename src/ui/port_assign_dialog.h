#pragma once
// "Assign Ports": which device each of COM 1 to COM 4 opens, chosen from the serial devices the system
// reports or typed, and kept as the COMn links of the program's folder, so Start, the reconnect and the
// tooltips follow it without knowing about this dialog.
#include <QDialog>
#include <QList>
#include <QTimer>

#include "meter/serial_ports.h"
#include "ui/screen_fit.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace vantrel {

class PortAssignDialog : public QDialog {
    Q_OBJECT
public:
    // ports outlives the dialog. The list is read again every refreshMs while the dialog is shown.
    PortAssignDialog(const QString &programDir, const SerialPortList &ports, QWidget *parent = nullptr,
                     int refreshMs = 1000);

    // Reads the device list and the four COM entries again.
    void refresh();

    // The device chosen in the list or typed; what Assign points the link at.
    QString chosenDevice() const;
    void assign(int comPort);
    void clear(int comPort);

    QTreeWidget *portList = nullptr;
    QLineEdit *portPath = nullptr;   // the list's choice lands here, and the user may type instead
    QLabel *accessLabel = nullptr;   // why the chosen device cannot be opened; empty when it can
    QLabel *messageLabel = nullptr;  // the outcome of the last Assign or Clear
    QLabel *comTarget(int comPort) const { return targets_.value(comPort - 1); }
    QPushButton *assignButton(int comPort) const { return assignButtons_.value(comPort - 1); }
    QPushButton *clearButton(int comPort) const { return clearButtons_.value(comPort - 1); }
    const QTimer &refreshTimer() const { return refresh_; }

signals:
    // A COMn link was made, replaced or removed.
    void linksChanged();
    void helpRequested();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void fillList(const QList<SerialPortEntry> &entries);
    void showComEntries();
    void showAccess();
    void tellOutcome(const QString &text, bool failed);

    QString programDir_;
    const SerialPortList &ports_;
    QList<SerialPortEntry> shown_;
    QList<ElidedLabel *> targets_;
    QList<QPushButton *> assignButtons_;
    QList<QPushButton *> clearButtons_;
    QTimer refresh_;
};

}  // namespace vantrel
