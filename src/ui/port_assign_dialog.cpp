#include "ui/port_assign_dialog.h"

#include "meter/com_links.h"
#include "meter/com_ports.h"
#include "platform/program_files.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

namespace {

enum Column { DeviceColumn, DescriptionColumn, ManufacturerColumn, SerialColumn, StableColumn };

// What COM n opens now, as the serial link resolves it.
QString comEntryText(const QString &programDir, int comPort)
{
    const QString path = comLinkPath(programDir, comPort);
    const QFileInfo entry(path);
    if (entry.isSymLink())
        return comLinkTarget(programDir, comPort);
    if (entry.isDir())
        return QStringLiteral("a folder named %1 is there, not a link; it is left alone").arg(comLinkName(comPort));
    if (entry.exists())
        return QStringLiteral("a file named %1 is there, not a link; it is left alone").arg(comLinkName(comPort));
    return QStringLiteral("no link: the built-in port /dev/%1").arg(builtInPortName(comPort));
}

}  // namespace

PortAssignDialog::PortAssignDialog(const QString &programDir, const SerialPortList &ports, QWidget *parent,
                                   int refreshMs)
    : QDialog(parent), programDir_(programDir), ports_(ports), refresh_(this)
{
    setObjectName(QStringLiteral("PORT_ASSIGN_FRM"));
    setWindowTitle(QStringLiteral("Assign Ports"));

    auto *intro = new QLabel(QStringLiteral("Choose the meter's serial device, or type its path, then assign "
                                            "it to a COM port. The list follows adapters as they are plugged "
                                            "in and out."),
                             this);
    intro->setWordWrap(true);

    PORT_LIST = new QTreeWidget(this);
    PORT_LIST->setObjectName(QStringLiteral("PORT_LIST"));
    PORT_LIST->setRootIsDecorated(false);
    PORT_LIST->setUniformRowHeights(true);
    PORT_LIST->setHeaderLabels({QStringLiteral("Device"), QStringLiteral("Description"), QStringLiteral("Manufacturer"),
                                QStringLiteral("Serial number"), QStringLiteral("Stable name (/dev/serial/by-id)")});
    PORT_LIST->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    PORT_LIST->header()->setStretchLastSection(true);
    PORT_LIST->setMinimumHeight(140);

    auto *pathLabel = new QLabel(QStringLiteral("&Device:"), this);
    PORT_PATH = new QLineEdit(this);
    PORT_PATH->setObjectName(QStringLiteral("PORT_PATH"));
    PORT_PATH->setPlaceholderText(QStringLiteral("choose above, or type a path such as /dev/ttyUSB0"));
    pathLabel->setBuddy(PORT_PATH);

    PORT_ACCESS_LBL = new QLabel(this);
    PORT_ACCESS_LBL->setObjectName(QStringLiteral("PORT_ACCESS_LBL"));
    PORT_ACCESS_LBL->setWordWrap(true);
    PORT_ACCESS_LBL->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *comBox = new QGroupBox(QStringLiteral("COM ports"), this);
    auto *grid = new QGridLayout(comBox);
    grid->setColumnStretch(1, 1);
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        auto *name = new QLabel(QStringLiteral("COM %1").arg(port), comBox);
        auto *target = new QLabel(comBox);
        target->setObjectName(QStringLiteral("COM%1_TARGET").arg(port));
        target->setTextInteractionFlags(Qt::TextSelectableByMouse);
        auto *assignButton = new QPushButton(QStringLiteral("Assign"), comBox);
        assignButton->setObjectName(QStringLiteral("COM%1_ASSIGN").arg(port));
        assignButton->setAccessibleName(QStringLiteral("Assign to COM %1").arg(port));
        assignButton->setAutoDefault(false);
        auto *clearButton = new QPushButton(QStringLiteral("Clear"), comBox);
        clearButton->setObjectName(QStringLiteral("COM%1_CLEAR").arg(port));
        clearButton->setAccessibleName(QStringLiteral("Clear COM %1").arg(port));
        clearButton->setAutoDefault(false);
        grid->addWidget(name, port - 1, 0);
        grid->addWidget(target, port - 1, 1);
        grid->addWidget(assignButton, port - 1, 2);
        grid->addWidget(clearButton, port - 1, 3);
        connect(assignButton, &QPushButton::clicked, this, [this, port] { assign(port); });
        connect(clearButton, &QPushButton::clicked, this, [this, port] { clear(port); });
        targets_ << target;
        assignButtons_ << assignButton;
        clearButtons_ << clearButton;
    }

    PORT_MESSAGE_LBL = new QLabel(this);
    PORT_MESSAGE_LBL->setObjectName(QStringLiteral("PORT_MESSAGE_LBL"));
    PORT_MESSAGE_LBL->setWordWrap(true);
    PORT_MESSAGE_LBL->setTextInteractionFlags(Qt::TextSelectableByMouse);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &PortAssignDialog::helpRequested);
    // The dialog is a window of its own, so the main window's F1 does not reach it.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &PortAssignDialog::helpRequested);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(PORT_PATH, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(PORT_LIST, 1);
    layout->addLayout(pathRow);
    layout->addWidget(PORT_ACCESS_LBL);
    layout->addWidget(comBox);
    layout->addWidget(PORT_MESSAGE_LBL);
    layout->addWidget(buttons);
    resize(760, 520);

    connect(PORT_LIST, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem *item) {
        const int row = item ? PORT_LIST->indexOfTopLevelItem(item) : -1;
        if (row >= 0 && row < shown_.size())
            PORT_PATH->setText(shown_.at(row).linkTarget());
    });
    connect(PORT_PATH, &QLineEdit::textChanged, this, &PortAssignDialog::showAccess);
    refresh_.setInterval(refreshMs);
    connect(&refresh_, &QTimer::timeout, this, &PortAssignDialog::refresh);

    refresh();
    showAccess();
}

void PortAssignDialog::showEvent(QShowEvent *event)
{
    refresh();
    refresh_.start();
    QDialog::showEvent(event);
}

void PortAssignDialog::hideEvent(QHideEvent *event)
{
    // The list is only asked for while someone looks at it.
    refresh_.stop();
    QDialog::hideEvent(event);
}

void PortAssignDialog::refresh()
{
    const QList<SerialPortEntry> entries = ports_.ports();
    if (entries != shown_)
        fillList(entries);
    showComEntries();
}

void PortAssignDialog::fillList(const QList<SerialPortEntry> &entries)
{
    // Rebuilding the rows would move the choice; the device chosen stays chosen while it is listed.
    const QTreeWidgetItem *current = PORT_LIST->currentItem();
    const QString chosen = current ? current->text(DeviceColumn) : QString();
    const QSignalBlocker quiet(PORT_LIST);
    PORT_LIST->clear();
    shown_ = entries;
    for (const SerialPortEntry &e : entries) {
        auto *item =
            new QTreeWidgetItem(PORT_LIST, {e.device, e.description, e.manufacturer, e.serialNumber, e.stableName});
        item->setToolTip(StableColumn, e.stableName);
        if (e.device == chosen)
            PORT_LIST->setCurrentItem(item);
    }
    if (entries.isEmpty()) {
        auto *none = new QTreeWidgetItem(PORT_LIST, {QStringLiteral("No serial device found. Plug in the "
                                                                    "meter's adapter; it appears here.")});
        none->setFlags(Qt::NoItemFlags);
        none->setFirstColumnSpanned(true);
    }
}

void PortAssignDialog::showComEntries()
{
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        targets_[port - 1]->setText(comEntryText(programDir_, port));
        const QFileInfo entry(comLinkPath(programDir_, port));
        clearButtons_[port - 1]->setEnabled(entry.isSymLink());
    }
}

QString PortAssignDialog::chosenDevice() const
{
    return PORT_PATH->text().trimmed();
}

void PortAssignDialog::showAccess()
{
    const QString device = chosenDevice();
    const QString problem = device.isEmpty() ? QString() : ports_.accessProblem(device);
    PORT_ACCESS_LBL->setText(problem);
    PORT_ACCESS_LBL->setStyleSheet(problem.isEmpty() ? QString() : QStringLiteral("color: #b00000;"));
    for (QPushButton *b : assignButtons_)
        b->setEnabled(!device.isEmpty());
}

void PortAssignDialog::assign(int comPort)
{
    const QString device = chosenDevice();
    const ComLinkResult result = assignComLink(programDir_, comPort, device);
    showComEntries();
    if (!result.ok) {
        tellOutcome(result.message, true);
        return;
    }
    emit linksChanged();
    // The link is made all the same: the user may be on the way to the group, or plug the adapter in later.
    const QString problem = ports_.accessProblem(device);
    tellOutcome(
        problem.isEmpty()
            ? QStringLiteral("COM %1 now opens %2.").arg(comPort).arg(device)
            : QStringLiteral("COM %1 now opens %2, but it cannot be opened yet: %3").arg(comPort).arg(device, problem),
        !problem.isEmpty());
}

void PortAssignDialog::clear(int comPort)
{
    const ComLinkResult result = clearComLink(programDir_, comPort);
    showComEntries();
    if (!result.ok) {
        tellOutcome(result.message, true);
        return;
    }
    emit linksChanged();
    tellOutcome(
        QStringLiteral("COM %1 opens the built-in port /dev/%2 again.").arg(comPort).arg(builtInPortName(comPort)),
        false);
}

void PortAssignDialog::tellOutcome(const QString &text, bool failed)
{
    PORT_MESSAGE_LBL->setText(text);
    PORT_MESSAGE_LBL->setStyleSheet(failed ? QStringLiteral("color: #b00000;") : QString());
}

}  // namespace vantrel
