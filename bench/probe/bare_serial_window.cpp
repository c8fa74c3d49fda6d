// bare_serial_window: the floor of the window's cost while it logs, a QMainWindow shown maximized as the
// program's is, that opens the port as the program does (4800 8N1) and drops whatever comes: nothing
// decoded, shown, logged or drawn.
#include "drop_meter_stream.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_serial_window DEVICE\n");
        return 2;
    }
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare serial window"));
    QSerialPort port;
    if (!dropMeterStream(port, argv[1]))
        return 1;
    window.showMaximized();
    return app.exec();
}
