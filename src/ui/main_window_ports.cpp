// The main window's side of "Assign Ports": the dialog made on first use, its help topic, and the COM
// items' tooltips brought up to date as soon as a link changes.
#include "ui/main_window.h"

#include "meter/serial/qt_serial_ports.h"
#include "ui/menu_table.h"
#include "ui/port_assign_dialog.h"

#include <QAction>

namespace vantrel {

void MainWindow::assignPorts()
{
    // Start opens what the links say at that moment, so they change only between runs.
    if (session_->run().RUNNING)
        return;
    if (!portDialog_) {
        if (!ports_) {
            ownPorts_ = std::make_unique<QtSerialPortList>();
            ports_ = ownPorts_.get();
        }
        portDialog_ = new PortAssignDialog(programDir_, *ports_, this);
        // Window-modal: the help window stays usable beside it, the main window waits.
        portDialog_->setWindowModality(Qt::WindowModal);
        connect(portDialog_, &PortAssignDialog::linksChanged, this, &MainWindow::describePorts);
        connect(portDialog_, &PortAssignDialog::helpRequested, this, [this] {
            showHelpTopic(actions_.value(QStringLiteral("ASSIGN_PORTS"))->property(kHelpTopicProperty).toInt());
        });
    }
    portDialog_->show();
    portDialog_->raise();
    portDialog_->activateWindow();
}

}  // namespace vantrel
