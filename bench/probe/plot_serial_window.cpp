// plot_serial_window: the floor of a window that draws a strip chart once a sample. The bare serial window
// (the port opened as the program opens it, whatever comes dropped), with a plain QCustomPlot (one graph,
// default settings) of the size the program's graph has in a maximized window, given one point, refitted
// and replotted at once every second while the stream comes: what "redraw once a sample" costs by itself.
//   plot_serial_window DEVICE [WIDTH HEIGHT]
#include "drop_meter_stream.h"

#include <QApplication>
#include <QMainWindow>
#include <QTimer>
#include <qcustomplot.h>

#include <cmath>
#include <cstdlib>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (argc != 2 && argc != 4) {
        std::fprintf(stderr, "usage: plot_serial_window DEVICE [WIDTH HEIGHT]\n");
        return 2;
    }
    const int width = argc == 4 ? std::atoi(argv[2]) : 1760;
    const int height = argc == 4 ? std::atoi(argv[3]) : 840;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Plot serial window"));
    auto *central = new QWidget;
    auto *plot = new QCustomPlot(central);
    plot->setGeometry(0, 0, width, height);
    QCPGraph *graph = plot->addGraph();
    window.setCentralWidget(central);

    QSerialPort port;
    if (!dropMeterStream(port, argv[1]))
        return 1;
    bool data = false;
    QObject::connect(&port, &QSerialPort::readyRead, &port, [&data] { data = true; });
    QTimer sampling;
    int n = 0;
    QObject::connect(&sampling, &QTimer::timeout, plot, [&] {
        if (!data)
            return;
        data = false;
        graph->addData(n, std::sin(n / 20.0));
        ++n;
        plot->rescaleAxes();
        plot->replot(QCustomPlot::rpImmediateRefresh);
    });
    sampling.start(1000);
    window.showMaximized();
    return app.exec();
}
