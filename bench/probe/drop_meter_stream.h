#pragma once
// The probes' floor of reading the meter: the port opened as the program opens it (4800 8N1) and whatever
// comes dropped, with nothing decoded, logged or written.
#include <QSerialPort>
#include <cstdio>

// Opens `device` on `port` and drops what it reads; false, with the reason on stderr, when it cannot.
inline bool dropMeterStream(QSerialPort &port, const char *device)
{
    port.setPortName(QString::fromLocal8Bit(device));
    port.setBaudRate(QSerialPort::Baud4800);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    if (!port.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot open %s: %s\n", device, qPrintable(port.errorString()));
        return false;
    }
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&port] { port.readAll(); });
    return true;
}
