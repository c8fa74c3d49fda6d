// bare_serial_reader: the floor of vantrel-log's cost, a QtCore program that opens the port as it does
// (4800 8N1) and drops whatever comes, with nothing decoded, logged or written.
#include "drop_meter_stream.h"

#include <QCoreApplication>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: bare_serial_reader DEVICE\n");
        return 2;
    }
    QSerialPort port;
    if (!dropMeterStream(port, argv[1]))
        return 1;
    return app.exec();
}
