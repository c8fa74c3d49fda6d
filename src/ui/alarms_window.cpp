/*
 * Builds a top-level window around a tree widget used as a flat table, with a row of buttons under
 * it. The window does no saving or silencing itself: two buttons only pass their clicks on as
 * signals. showAlarms brings the table up to date by comparing the caller's list with the number
 * of rows already there, so the rows are the only record of what was shown before.
 */
#include "ui/alarms_window.h"

#include "platform/program_version.h"
#include "session/alarm_text.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

AlarmsWindow::AlarmsWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("alarmsWindow"));
    showProgramTitle(QString::fromLatin1(kProgramCaption));

    alarmList = new QTreeWidget(this);
    alarmList->setObjectName(QStringLiteral("alarmList"));
    alarmList->setRootIsDecorated(false);
    alarmList->setUniformRowHeights(true);  // a long list scrolls without measuring every row
    QStringList headers;
    for (const char *column : kAlarmListColumns)
        headers << QString::fromLatin1(column);
    alarmList->setHeaderLabels(headers);
    alarmList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    saveButton = new QPushButton(QStringLiteral("&Save as CSV..."), this);
    saveButton->setObjectName(QStringLiteral("saveButton"));
    silenceButton = new QPushButton(QStringLiteral("Si&lence Alarm"), this);
    silenceButton->setObjectName(QStringLiteral("silenceButton"));
    auto *close = new QPushButton(QStringLiteral("&Close"), this);
    connect(saveButton, &QPushButton::clicked, this, &AlarmsWindow::saveRequested);
    connect(silenceButton, &QPushButton::clicked, this, &AlarmsWindow::silenceRequested);
    // Nothing here sets WA_DeleteOnClose, so closing only hides the window and its rows are kept.
    connect(close, &QPushButton::clicked, this, &QWidget::close);

    auto *row = new QHBoxLayout;
    row->addWidget(saveButton);
    row->addWidget(silenceButton);
    row->addStretch();
    row->addWidget(close);
    auto *all = new QVBoxLayout(this);
    all->addWidget(alarmList);
    all->addLayout(row);
    resize(720, 300);
}

void AlarmsWindow::showProgramTitle(const QString &programTitle)
{
    setWindowTitle(QStringLiteral("Alarms - %1").arg(programTitle));
}

void AlarmsWindow::showAlarms(const QList<AlarmRecord> &alarms)
{
    // With 3 rows shown and 5 alarms, the loop runs from 2 to 4: row 2 is rewritten, rows 3 and 4
    // are new. With no rows yet, qMax starts it at 0 rather than -1.
    const int shown = alarmList->topLevelItemCount();
    // Each alarm's row is written once more after its last change: the one shown last may have ended.
    for (int i = qMax(0, shown - 1); i < alarms.size(); ++i) {
        const QStringList texts = alarmListRow(alarms[i]);
        QTreeWidgetItem *item = i < shown ? alarmList->topLevelItem(i) : new QTreeWidgetItem(alarmList);
        for (int c = 0; c < texts.size(); ++c)
            item->setText(c, texts[c]);
    }
    // A list that shrank (never, today) is shown afresh rather than left with rows of nothing.
    if (alarms.size() < shown) {
        // After the clear the nested call counts 0 rows, so it writes every alarm and cannot come
        // back to this branch.
        alarmList->clear();
        showAlarms(alarms);
    }
    // Only added rows move the view; a rewrite of the last one leaves the user's scroll position
    // alone.
    if (alarms.size() > shown)
        alarmList->scrollToBottom();
    saveButton->setEnabled(!alarms.isEmpty());
}

}  // namespace vantrel
