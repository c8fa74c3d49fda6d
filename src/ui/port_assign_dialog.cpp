/*
 * Shows the serial devices and what each COM port opens now, and makes or removes the link for a
 * port at once, without a confirming step. A device picked in the list is copied into the path
 * field, where typed text lands too, and assigning reads that field alone. While the dialog is
 * visible a timer reads devices and links again; the rows are rebuilt when the devices differ from
 * shown_, the copy of what the list displays. Success of an assign or clear is announced by
 * linksChanged, and either outcome is written to the message label.
 */
#include "ui/port_assign_dialog.h"

#include "meter/com_links.h"
#include "meter/com_ports.h"
#include "platform/program_files.h"
#include "ui/screen_fit.h"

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

// The order has to match the header labels set in the constructor and the texts given to each row
// in fillList(): DeviceColumn is 0 and StableColumn is 4.
enum Column { DeviceColumn, DescriptionColumn, ManufacturerColumn, SerialColumn, StableColumn };

// What COM n opens now, as the serial link resolves it.
QString comEntryText(const QString &programDir, int comPort)
{
    const QString path = comLinkPath(programDir, comPort);
    const QFileInfo entry(path);
    // Asked first, because isDir() and exists() follow a link: one that points to a folder would
    // pass for a folder, and one whose target is unplugged would seem not to exist.
    if (entry.isSymLink())
        return comLinkTarget(programDir, comPort);
    if (entry.isDir())
        return QStringLiteral("a folder named %1 is there, not a link; it is left alone").arg(comPortName(comPort));
    if (entry.exists())
        return QStringLiteral("a file named %1 is there, not a link; it is left alone").arg(comPortName(comPort));
    return QStringLiteral("no link: the built-in port /dev/%1").arg(builtInPortName(comPort));
}

}  // namespace

// Builds the widgets, connects them, then fills them once, so list, COM rows and buttons are right
// before the dialog is shown. The ports object is kept by reference and asked again on each
// refresh.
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

    portList = new QTreeWidget(this);
    portList->setObjectName(QStringLiteral("PORT_LIST"));
    portList->setRootIsDecorated(false);
    portList->setUniformRowHeights(true);
    portList->setHeaderLabels({QStringLiteral("Device"), QStringLiteral("Description"), QStringLiteral("Manufacturer"),
                               QStringLiteral("Serial number"), QStringLiteral("Stable name (/dev/serial/by-id)")});
    portList->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    portList->header()->setStretchLastSection(true);
    portList->setMinimumHeight(140);

    auto *pathLabel = new QLabel(QStringLiteral("&Device:"), this);
    portPath = new QLineEdit(this);
    portPath->setObjectName(QStringLiteral("PORT_PATH"));
    portPath->setPlaceholderText(QStringLiteral("choose above, or type a path such as /dev/ttyUSB0"));
    pathLabel->setBuddy(portPath);

    accessLabel = new QLabel(this);
    accessLabel->setObjectName(QStringLiteral("PORT_ACCESS_LBL"));
    accessLabel->setWordWrap(true);
    accessLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keepWidthFromText(accessLabel);

    auto *comBox = new QGroupBox(QStringLiteral("COM ports"), this);
    auto *grid = new QGridLayout(comBox);
    grid->setColumnStretch(1, 1);
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        auto *name = new QLabel(QStringLiteral("COM %1").arg(port), comBox);
        // A link's target can be thousands of characters long; the row shows its ends.
        auto *target = new ElidedLabel(comBox);
        target->setObjectName(comPortName(port) + QStringLiteral("_TARGET"));
        auto *assignButton = new QPushButton(QStringLiteral("Assign"), comBox);
        assignButton->setObjectName(comPortName(port) + QStringLiteral("_ASSIGN"));
        assignButton->setAccessibleName(QStringLiteral("Assign to COM %1").arg(port));
        // In a dialog a push button is auto-default unless told otherwise, and Enter in the path
        // field could then click Assign for some port.
        assignButton->setAutoDefault(false);
        auto *clearButton = new QPushButton(QStringLiteral("Clear"), comBox);
        clearButton->setObjectName(comPortName(port) + QStringLiteral("_CLEAR"));
        clearButton->setAccessibleName(QStringLiteral("Clear COM %1").arg(port));
        clearButton->setAutoDefault(false);
        grid->addWidget(name, port - 1, 0);
        grid->addWidget(target, port - 1, 1);
        grid->addWidget(assignButton, port - 1, 2);
        grid->addWidget(clearButton, port - 1, 3);
        connect(assignButton, &QPushButton::clicked, this, [this, port] { assign(port); });
        connect(clearButton, &QPushButton::clicked, this, [this, port] { clear(port); });
        // Appended in port order, so a port's widgets are at index port - 1 in all three lists:
        // COM 3 is at index 2. showComEntries() and the accessors in the header count on this.
        targets_ << target;
        assignButtons_ << assignButton;
        clearButtons_ << clearButton;
    }

    messageLabel = new QLabel(this);
    messageLabel->setObjectName(QStringLiteral("PORT_MESSAGE_LBL"));
    messageLabel->setWordWrap(true);
    messageLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    keepWidthFromText(messageLabel);

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close | QDialogButtonBox::Help, this);
    // Close arrives as a rejection, but undoes nothing: links already assigned or cleared stay as
    // they are.
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(buttons, &QDialogButtonBox::helpRequested, this, &PortAssignDialog::helpRequested);
    // The dialog is a window of its own, so the main window's F1 does not reach it.
    connect(new QShortcut(QKeySequence::HelpContents, this), &QShortcut::activated, this,
            &PortAssignDialog::helpRequested);

    auto *pathRow = new QHBoxLayout;
    pathRow->addWidget(pathLabel);
    pathRow->addWidget(portPath, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(portList, 1);
    layout->addLayout(pathRow);
    layout->addWidget(accessLabel);
    layout->addWidget(comBox);
    layout->addWidget(messageLabel);
    layout->addWidget(buttons);
    resizeWithinScreen(this, {760, 520});

    // A selected row is the user's choice. The current row alone is not: the list takes one, the first
    // device, as soon as it has the focus, and one click on Assign would point a COM entry at it.
    connect(portList, &QTreeWidget::itemSelectionChanged, this, [this] {
        // The row number is also the index into shown_, as fillList() adds the rows in that order.
        // With no selection the row is -1 and the path field keeps its text.
        const QList<QTreeWidgetItem *> chosen = portList->selectedItems();
        const int row = chosen.isEmpty() ? -1 : portList->indexOfTopLevelItem(chosen.front());
        if (row >= 0 && row < shown_.size())
            portPath->setText(shown_.at(row).linkTarget());
    });
    // Fires for typed text and for a path set from the list alike, so both ways of choosing update
    // the access text and the Assign buttons.
    connect(portPath, &QLineEdit::textChanged, this, &PortAssignDialog::showAccess);
    // Sets the interval without starting the timer; showEvent() starts it.
    refresh_.setInterval(refreshMs);
    connect(&refresh_, &QTimer::timeout, this, &PortAssignDialog::refresh);

    refresh();
    // The path field is still empty and has sent no textChanged, so this call is what disables the
    // Assign buttons at the start.
    showAccess();
}

void PortAssignDialog::showEvent(QShowEvent *event)
{
    // Read at once, since the first tick comes a whole interval later and the list may be old
    // after the dialog was hidden.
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
    // Rows are left alone while the devices are the same, so a tick does not disturb the list
    // under the user. The COM entries are read on each tick regardless, because a link can change
    // without any device coming or going.
    if (entries != shown_)
        fillList(entries);
    showComEntries();
}

void PortAssignDialog::fillList(const QList<SerialPortEntry> &entries)
{
    // Rebuilding the rows would move the choice; the device chosen stays chosen while it is listed.
    const QTreeWidgetItem *current = portList->currentItem();
    const QString chosen = current ? current->text(DeviceColumn) : QString();
    // Clearing the list and choosing the row again would otherwise send itemSelectionChanged, and
    // its handler would overwrite a path the user has typed. The path also stays when the chosen
    // device is unplugged.
    const QSignalBlocker quiet(portList);
    portList->clear();
    shown_ = entries;
    for (const SerialPortEntry &e : entries) {
        auto *item =
            new QTreeWidgetItem(portList, {e.device, e.description, e.manufacturer, e.serialNumber, e.stableName});
        item->setToolTip(StableColumn, e.stableName);
        if (e.device == chosen)
            portList->setCurrentItem(item);
    }
    if (entries.isEmpty()) {
        auto *none = new QTreeWidgetItem(portList, {QStringLiteral("No serial device found. Plug in the "
                                                                   "meter's adapter; it appears here.")});
        // Without flags the row can be neither selected nor used, so the notice is never taken for
        // a device. The text sits in the first column and spans the others to be readable in full.
        none->setFlags(Qt::NoItemFlags);
        none->setFirstColumnSpanned(true);
    }
}

// Reads the links from disk each time instead of remembering what was assigned, so the rows also
// show changes made outside the dialog.
void PortAssignDialog::showComEntries()
{
    for (int port = kFirstComPort; port <= kLastComPort; ++port) {
        targets_[port - 1]->setText(comEntryText(programDir_, port));
        const QFileInfo entry(comLinkPath(programDir_, port));
        // Clear is offered for links alone: a real file or folder of that name is left in place,
        // and a port without a link already opens its built-in device.
        clearButtons_[port - 1]->setEnabled(entry.isSymLink());
    }
}

QString PortAssignDialog::chosenDevice() const
{
    // Spaces around a pasted path are dropped, and a field of nothing but spaces counts as empty.
    return portPath->text().trimmed();
}

void PortAssignDialog::showAccess()
{
    const QString device = chosenDevice();
    // An empty field is no error, so nothing is checked and no red text appears before a device is
    // chosen.
    const Outcome access = device.isEmpty() ? Outcome::success() : ports_.checkAccess(device);
    setCutText(accessLabel, access.message);
    accessLabel->setStyleSheet(access.ok ? QString() : QStringLiteral("color: #b00000;"));
    // Depends on there being a path, not on the access result, because assign() also accepts a
    // device that cannot be opened yet.
    for (QPushButton *b : assignButtons_)
        b->setEnabled(!device.isEmpty());
}

// Points the port's link at the chosen device. A failed link ends here with its message and
// without linksChanged; a failed access check comes after the signal and merely changes the
// wording and colour.
void PortAssignDialog::assign(int comPort)
{
    const QString device = chosenDevice();
    const Outcome result = assignComLink(programDir_, comPort, device);
    // Done before the result is looked at, so the row shows what is on disk after a failure too.
    showComEntries();
    if (!result.ok) {
        tellOutcome(result.message, true);
        return;
    }
    emit linksChanged();
    // The link is made all the same: the user may be on the way to the group, or plug the adapter in later.
    const Outcome access = ports_.checkAccess(device);
    // Path and message go in through one arg() call, which replaces both in a single pass: a "%3"
    // inside the path is not mistaken for the place of the message.
    tellOutcome(access.ok ? QStringLiteral("COM %1 now opens %2.").arg(comPort).arg(device)
                          : QStringLiteral("COM %1 now opens %2, but it cannot be opened yet: %3")
                                .arg(comPort)
                                .arg(device, access.message),
                !access.ok);
}

// Removes the port's link, after which the port falls back to its built-in device. The rows are
// read again on success and failure alike, and linksChanged is sent on success alone.
void PortAssignDialog::clear(int comPort)
{
    const Outcome result = clearComLink(programDir_, comPort);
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
    setCutText(messageLabel, text);
    // Set on each call, so a success after a failure loses the red.
    messageLabel->setStyleSheet(failed ? QStringLiteral("color: #b00000;") : QString());
}

}  // namespace vantrel
