// "Assign Ports" on a list of ports of the test's own: the COMn links it makes, replaces and clears, a
// typed path, a device the user may not open (the tests run as root, so that answer is faked), entries
// that are not links, and the window around it: the menu item, its help, its state during a run and the
// COM tooltips.
#include "help_beside.h"
#include "window_rig.h"

#include "meter/serial_ports.h"
#include "ui/help_viewer.h"
#include "ui/port_assign_dialog.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

const SerialPortEntry kAdapter{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("USB-Serial Controller"),
                               QStringLiteral("Prolific"), QStringLiteral("A1B2"),
                               QStringLiteral("/dev/serial/by-id/usb-Prolific_USB-Serial_Controller_A1B2-if00-port0")};
const SerialPortEntry kBuiltIn{QStringLiteral("/dev/ttyS0"), {}, {}, {}, {}};

struct FakePorts : SerialPortList {
    QList<SerialPortEntry> list{kAdapter, kBuiltIn};
    QHash<QString, QString> refused;  // device -> why the user may not open it
    QList<SerialPortEntry> ports() const override { return list; }
    Outcome checkAccess(const QString &device) const override
    {
        return refused.contains(device) ? Outcome::failure(refused.value(device)) : Outcome::success();
    }
};

const QString kNoGroup = QStringLiteral("Permission denied on /dev/ttyUSB0. Add your user to the group 'dialout' "
                                        "and log in again.");

QString linkOf(const QTemporaryDir &dir, int comPort)
{
    const QFileInfo entry(dir.filePath(QStringLiteral("COM%1").arg(comPort)));
    return entry.isSymLink() ? entry.symLinkTarget() : QString();
}

void choose(PortAssignDialog &d, int row)
{
    d.portList->setCurrentItem(d.portList->topLevelItem(row));
}

}  // namespace

class PortAssignDialogTest : public QObject {
    Q_OBJECT
private slots:
    void listShowsWhatTheSystemReports()
    {
        QTemporaryDir dir;
        FakePorts ports;
        PortAssignDialog d(dir.path(), ports);
        QCOMPARE(d.portList->topLevelItemCount(), 2);
        const QTreeWidgetItem *row = d.portList->topLevelItem(0);
        QCOMPARE(QStringList({row->text(0), row->text(1), row->text(2), row->text(3), row->text(4)}),
                 QStringList({kAdapter.device, kAdapter.description, kAdapter.manufacturer, kAdapter.serialNumber,
                              kAdapter.stableName}));
        // Nothing is chosen yet, so there is nothing to assign.
        QVERIFY(d.portPath->text().isEmpty());
        for (int port = 1; port <= 4; ++port) {
            QVERIFY(!d.assignButton(port)->isEnabled());
            QVERIFY(!d.clearButton(port)->isEnabled());
            QCOMPARE(d.comTarget(port)->text(), QStringLiteral("no link: the built-in port /dev/ttyS%1").arg(port - 1));
        }
    }

    // Shown, the list takes the focus and with it a current row, the first device (the built-in port on
    // most PCs): that is no choice of the user's, so the box stays empty and no Assign can point a COM
    // entry at it. A row clicked, or reached with the keys, is a choice.
    void deviceBoxStartsEmptyWhenShown()
    {
        QTemporaryDir dir;
        FakePorts ports;
        PortAssignDialog d(dir.path(), ports);
        d.show();
        QVERIFY(QTest::qWaitForWindowExposed(&d));
        QApplication::setActiveWindow(&d);
        d.portList->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(d.portList->hasFocus());
        QVERIFY(d.portList->currentItem());
        QVERIFY(d.portPath->text().isEmpty());
        for (int port = 1; port <= 4; ++port)
            QVERIFY(!d.assignButton(port)->isEnabled());

        QTest::keyClick(d.portList, Qt::Key_Down);
        QCOMPARE(d.portPath->text(),
                 d.portList->currentItem()->text(0) == kBuiltIn.device ? kBuiltIn.device : kAdapter.stableName);
        QVERIFY(d.assignButton(1)->isEnabled());
    }

    void linkMadeReplacedAndCleared()
    {
        QTemporaryDir dir;
        FakePorts ports;
        PortAssignDialog d(dir.path(), ports);
        QSignalSpy changed(&d, &PortAssignDialog::linksChanged);

        // The by-id name is the one kept, so the link survives another USB socket.
        choose(d, 0);
        QCOMPARE(d.portPath->text(), kAdapter.stableName);
        d.assignButton(2)->click();
        QCOMPARE(linkOf(dir, 2), kAdapter.stableName);
        QCOMPARE(d.comTarget(2)->text(), kAdapter.stableName);
        QCOMPARE(d.messageLabel->text(), QStringLiteral("COM 2 now opens %1.").arg(kAdapter.stableName));
        QVERIFY(d.clearButton(2)->isEnabled());
        QVERIFY(linkOf(dir, 1).isEmpty());

        // A device without a by-id name is kept by its own name, over the link that was there.
        choose(d, 1);
        QCOMPARE(d.portPath->text(), kBuiltIn.device);
        d.assignButton(2)->click();
        QCOMPARE(linkOf(dir, 2), kBuiltIn.device);
        QCOMPARE(d.comTarget(2)->text(), kBuiltIn.device);
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("COM2.new"))));

        d.clearButton(2)->click();
        QVERIFY(!QFileInfo(dir.filePath(QStringLiteral("COM2"))).isSymLink());
        QCOMPARE(d.comTarget(2)->text(), QStringLiteral("no link: the built-in port /dev/ttyS1"));
        QCOMPARE(d.messageLabel->text(), QStringLiteral("COM 2 opens the built-in port /dev/ttyS1 again."));
        QVERIFY(!d.clearButton(2)->isEnabled());
        QCOMPARE(changed.count(), 3);
    }

    void typedPath_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("link");  // empty: none made
        QTest::addColumn<QString>("message");
        QTest::newRow("a device not listed") << "/dev/ttyACM3"
                                             << "/dev/ttyACM3"
                                             << "COM 3 now opens /dev/ttyACM3.";
        QTest::newRow("spaces around it") << "  /dev/ttyACM3 "
                                          << "/dev/ttyACM3"
                                          << "COM 3 now opens /dev/ttyACM3.";
        QTest::newRow("a relative name") << "ttyUSB0"
                                         << ""
                                         << "Give the device as a full path, such as /dev/ttyUSB0.";
        QTest::newRow("a shell command") << "$(touch x); /dev/ttyUSB0"
                                         << ""
                                         << "Give the device as a full path, such as /dev/ttyUSB0.";
        QTest::newRow("a name with spaces") << "/dev/serial/by-id/usb-My Adapter-port0"
                                            << "/dev/serial/by-id/usb-My Adapter-port0"
                                            << "COM 3 now opens /dev/serial/by-id/usb-My Adapter-port0.";
    }
    void typedPath()
    {
        QFETCH(QString, typed);
        QFETCH(QString, link);
        QFETCH(QString, message);
        QTemporaryDir dir;
        FakePorts ports;
        PortAssignDialog d(dir.path(), ports);
        QTest::keyClicks(d.portPath, typed);
        QVERIFY(d.assignButton(3)->isEnabled());
        d.assignButton(3)->click();
        QCOMPARE(linkOf(dir, 3), link);
        QCOMPARE(d.messageLabel->text(), message);
        // The typed text only ever names a link's target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System),
                 link.isEmpty() ? QStringList() : QStringList({"COM3"}));
    }

    // A link target of thousands of characters, or an entry as long, neither widens the dialog past the
    // screen nor takes its buttons off it: the rows show the path's ends, the whole path is the tooltip.
    void longPathsKeepTheDialogOnTheScreen_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("a link's target of 3,827 characters") << false;
        QTest::newRow("a typed entry of 5,001 characters") << true;
    }
    void longPathsKeepTheDialogOnTheScreen()
    {
        QFETCH(bool, typed);
        QTemporaryDir dir;
        FakePorts ports;
        const QString path = QStringLiteral("/dev/") + QString(typed ? 4996 : 3822, u'x');
        if (!typed)
            QVERIFY(QFile::link(path, dir.filePath(QStringLiteral("COM1"))));
        ports.refused.insert(path, QStringLiteral("Permission denied on %1.").arg(path));
        PortAssignDialog d(dir.path(), ports);
        d.show();
        if (typed) {
            d.portPath->setText(path);
            d.assignButton(2)->click();
        }
        QApplication::processEvents();
        const QRect room = d.screen()->availableGeometry();
        QVERIFY2(d.minimumSizeHint().width() <= room.width() && d.width() <= room.width()
                     && d.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(d.width()).arg(d.height())));
        QList<QWidget *> buttons{d.findChild<QDialogButtonBox *>()};
        for (int port = 1; port <= 4; ++port)
            buttons << d.assignButton(port) << d.clearButton(port);
        for (const QWidget *b : buttons)
            QVERIFY(d.rect().contains(QRect(b->mapTo(&d, QPoint(0, 0)), b->size())));
        if (typed) {
            QVERIFY(d.accessLabel->text().size() < 200);
            QCOMPARE(d.accessLabel->toolTip(), ports.refused.value(path));
        } else {
            QCOMPARE(d.comTarget(1)->text(), path);
            QCOMPARE(d.comTarget(1)->toolTip(), path);
        }
    }

    void deviceTheUserMayNotOpen()
    {
        QTemporaryDir dir;
        FakePorts ports;
        ports.refused.insert(kAdapter.stableName, kNoGroup);
        PortAssignDialog d(dir.path(), ports);
        QVERIFY(d.accessLabel->text().isEmpty());

        // Said as soon as the device is chosen, before any Assign.
        choose(d, 0);
        QCOMPARE(d.accessLabel->text(), kNoGroup);
        choose(d, 1);
        QVERIFY(d.accessLabel->text().isEmpty());
        d.portPath->setText(kAdapter.stableName);
        QCOMPARE(d.accessLabel->text(), kNoGroup);

        // The link is made all the same: the user may join the group and log in again, or the adapter
        // may come later.
        d.assignButton(1)->click();
        QCOMPARE(linkOf(dir, 1), kAdapter.stableName);
        QCOMPARE(
            d.messageLabel->text(),
            QStringLiteral("COM 1 now opens %1, but it cannot be opened yet: %2").arg(kAdapter.stableName, kNoGroup));
    }

    void entryThatIsNoLinkIsLeftAlone_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("a file") << false;
        QTest::newRow("a folder") << true;
    }
    void entryThatIsNoLinkIsLeftAlone()
    {
        QFETCH(bool, folder);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("COM4"));
        if (folder) {
            QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("COM4")));
        } else {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("the user's notes");
        }
        FakePorts ports;
        PortAssignDialog d(dir.path(), ports);
        const QString kind = folder ? QStringLiteral("folder") : QStringLiteral("file");
        QCOMPARE(d.comTarget(4)->text(),
                 QStringLiteral("a %1 named COM4 is there, not a link; it is left alone").arg(kind));
        QVERIFY(!d.clearButton(4)->isEnabled());

        QSignalSpy changed(&d, &PortAssignDialog::linksChanged);
        choose(d, 0);
        d.assignButton(4)->click();
        QCOMPARE(d.messageLabel->text(),
                 QStringLiteral("%1 is a %2, not a link, so COM 4 was left as it is. Move it away to assign a device "
                                "to COM 4.")
                     .arg(path, kind));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(QFileInfo(path).isDir(), folder);
        if (!folder) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), QByteArray("the user's notes"));
        }
    }

    void listFollowsThePlugs()
    {
        QTemporaryDir dir;
        FakePorts ports;
        PortAssignDialog d(dir.path(), ports, nullptr, 20);
        d.show();
        QVERIFY(d.refreshTimer().isActive());
        choose(d, 1);  // the built-in port

        // An adapter plugged in before it: the choice stays on the same device, the typed text stays.
        const SerialPortEntry second{QStringLiteral("/dev/ttyACM0"), QStringLiteral("CDC"), {}, {}, {}};
        ports.list = {second, kAdapter, kBuiltIn};
        QTRY_COMPARE(d.portList->topLevelItemCount(), 3);
        QCOMPARE(d.portList->currentItem()->text(0), kBuiltIn.device);
        QCOMPARE(d.portPath->text(), kBuiltIn.device);

        // All unplugged: a line that says so, which cannot be chosen.
        ports.list.clear();
        QTRY_COMPARE(d.portList->topLevelItem(0)->text(0),
                     QStringLiteral("No serial device found. Plug in the meter's adapter; it appears here."));
        QCOMPARE(d.portList->topLevelItemCount(), 1);
        QCOMPARE(d.portList->topLevelItem(0)->flags(), Qt::NoItemFlags);
        QCOMPARE(d.portPath->text(), kBuiltIn.device);

        // A link made behind the dialog's back shows too.
        QVERIFY(QFile::link(QStringLiteral("/dev/ttyACM0"), dir.filePath(QStringLiteral("COM1"))));
        QTRY_COMPARE(d.comTarget(1)->text(), QStringLiteral("/dev/ttyACM0"));

        d.hide();
        QVERIFY(!d.refreshTimer().isActive());
    }

    void itemIsDisabledDuringARun()
    {
        WindowRig rig;
        FakePorts ports;
        rig.window->setPortListForTest(&ports);
        QVERIFY(rig.item("ASSIGN_PORTS")->isEnabled());
        rig.window->START_ACQUISITION();
        QVERIFY(rig.window->runState().RUNNING);
        QVERIFY(!rig.item("ASSIGN_PORTS")->isEnabled());
        QVERIFY(!rig.widget<QMenu>("COM")->isEnabled());
        rig.item("ASSIGN_PORTS")->trigger();
        rig.window->assignPorts();
        QVERIFY(!rig.window->portAssignDialog());

        rig.window->STOP_ACQUISITION();
        QVERIFY(rig.item("ASSIGN_PORTS")->isEnabled());
        rig.item("ASSIGN_PORTS")->trigger();
        QVERIFY(rig.window->portAssignDialog());
        QVERIFY(rig.window->portAssignDialog()->isVisible());
        QCOMPARE(rig.window->portAssignDialog()->windowModality(), Qt::WindowModal);
    }

    void tooltipsShowTheNewDeviceAtOnce()
    {
        QTemporaryDir dir;
        ScriptedDialogs dialogs;
        FakePorts ports;
        MainWindow w(dir.path(), nullptr, &dialogs, nullptr);  // the real serial link resolves the links
        w.setPortListForTest(&ports);
        w.menuItem(QStringLiteral("ASSIGN_PORTS"))->trigger();
        PortAssignDialog &d = *w.portAssignDialog();

        choose(d, 0);
        d.assign(3);
        QCOMPARE(w.menuItem(QStringLiteral("COM3"))->toolTip(), kAdapter.stableName);
        QCOMPARE(w.menuItem(QStringLiteral("COM3"))->statusTip(), kAdapter.stableName);
        d.clear(3);
        QCOMPARE(w.menuItem(QStringLiteral("COM3"))->toolTip(), QStringLiteral("/dev/ttyS2"));
        QVERIFY(dialogs.messages.isEmpty());
    }

    void helpOpensThePortsTopic()
    {
        WindowRig rig;
        copyHelpInto(rig.dir.path());
        FakePorts ports;
        rig.window->setPortListForTest(&ports);
        rig.window->assignPorts();
        auto *box = rig.window->portAssignDialog()->findChild<QDialogButtonBox *>();
        QVERIFY(box);
        box->button(QDialogButtonBox::Help)->click();
        QVERIFY(rig.window->helpViewer());
        QCOMPARE(rig.window->helpViewer()->currentTopic(), 300);
    }
};

QTEST_MAIN(PortAssignDialogTest)
#include "port_assign_dialog_test.moc"
