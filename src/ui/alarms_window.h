#pragma once
// The Alarms window: each alarm of the program's life, when it began and ended, its worst value and
// the limit it went beyond, newest last; the list can be saved as CSV. A window of its own beside the
// main window, which stays usable.
#include <QList>
#include <QWidget>

class QPushButton;
class QTreeWidget;

namespace vantrel {

struct AlarmRecord;

class AlarmsWindow final : public QWidget {
    Q_OBJECT
public:
    explicit AlarmsWindow(QWidget *parent);

    // "Alarms - " and the program's part of the main window's title, which names the meter where
    // several are open: two meters' lists on one bench are told apart.
    void showProgramTitle(const QString &programTitle);

    // The list as the session keeps it: only its last alarm can have changed since the last call, or
    // alarms been added after it.
    void showAlarms(const QList<AlarmRecord> &alarms);

    QTreeWidget *alarmList = nullptr;
    QPushButton *saveButton = nullptr;
    QPushButton *silenceButton = nullptr;

signals:
    void saveRequested();
    void silenceRequested();
};

}  // namespace vantrel
