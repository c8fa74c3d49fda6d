// Whatever DEFAULT.CFG holds, of any length: the program starts, and every menu group carries exactly
// one check mark, the one that matches what the graph and the port really use.
#include "panel.h"
#include "window_rig.h"

#include "datalog/sample_schedule.h"
#include "graph/widgets/graph_widget.h"
#include "settings/plot_appearance.h"

#include <QRandomGenerator>
#include <QTest>

using namespace vantrel;

namespace {

constexpr int kFilesPerLength = 12;

// The one checked item of a group; "" when none or several are checked.
template <typename Items, typename Name> QString onlyChecked(const WindowRig &rig, const Items &items, Name nameOf)
{
    QString checked;
    for (const auto &item : items) {
        const char *name = nameOf(item);
        if (!rig.item(name)->isChecked())
            continue;
        if (!checked.isEmpty())
            return QString();
        checked = QString::fromLatin1(name);
    }
    return checked;
}
template <typename Items> QString onlyChecked(const WindowRig &rig, const Items &items)
{
    return onlyChecked(rig, items, [](const auto &item) { return item.name; });
}

constexpr const char *kPortItems[] = {"COM1", "COM2", "COM3", "COM4"};

}  // namespace

class SettingsFileTest : public QObject {
    Q_OBJECT
private slots:
    void anySettingsFileStarts_data()
    {
        QTest::addColumn<QByteArray>("content");
        QRandomGenerator random(1524);
        for (int length = 0; length <= 16; ++length) {
            for (int i = 0; i < (length == 0 ? 1 : kFilesPerLength); ++i) {
                QByteArray bytes(length, Qt::Uninitialized);
                for (char &b : bytes)
                    // Half the bytes small, so that the accepted values are met as often as the others.
                    b = char(random.bounded(2) ? random.bounded(8) : random.bounded(256));
                QTest::addRow("%d bytes %s", length, bytes.toHex().constData()) << bytes;
            }
        }
    }
    void anySettingsFileStarts()
    {
        QFETCH(QByteArray, content);
        WindowRig rig;
        rig.window.reset();
        QFile file(rig.dir.filePath(QStringLiteral("DEFAULT.CFG")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
        file.close();
        rig.window = std::make_unique<MainWindow>(rig.dir.path(), &rig.link, &rig.dialogs, &rig.clock);
        const GraphWidget &graph = *panel<GraphWidget>(*rig.window, "GRAPH_CWGraph");

        const QString port = onlyChecked(rig, kPortItems, [](const char *name) { return name; });
        QCOMPARE(port, QStringLiteral("COM%1").arg(rig.window->runState().COM_PORT));
        QVERIFY(!onlyChecked(rig, kSampleRates, [](const SampleRate &rate) { return rate.item; }).isEmpty());
        QCOMPARE(onlyChecked(rig, kLineWidthItems), QStringLiteral("WIDTH%1").arg(graph.lineWidth()));
        const QString line = onlyChecked(rig, kLineStyleItems);
        QVERIFY(!line.isEmpty());
        for (const LineStyleItem &item : kLineStyleItems)
            if (line == QLatin1String(item.name))
                QCOMPARE(graph.lineStyle(), item.style);
        const QString point = onlyChecked(rig, kPointStyleItems);
        QVERIFY(!point.isEmpty());
        for (const PointStyleItem &item : kPointStyleItems)
            if (point == QLatin1String(item.name))
                QCOMPARE(graph.pointStyle(), item.style);
        QCOMPARE(rig.item("FILL")->isChecked(), graph.fillToBase());
        QVERIFY(rig.dialogs.messages.isEmpty());

        // The file is only read at start-up: what it held beyond the record stays as it was.
        QFile again(rig.dir.filePath(QStringLiteral("DEFAULT.CFG")));
        QVERIFY(again.open(QIODevice::ReadOnly));
        QCOMPARE(again.readAll(), content);
    }
};

QTEST_MAIN(SettingsFileTest)
#include "settings_file_test.moc"
