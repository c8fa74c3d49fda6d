#pragma once
// The meter simulator playing a scenario on a pseudo-terminal linked as COM1 in a test's program folder.
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTest>

namespace vantrel {

struct MeterSim {
    QProcess process;

    ~MeterSim() { stop(); }

    // Writes the scenario beside the link and plays it at ten frames a second; true once COM1 is there.
    // `extra`: further options, such as "--once".
    bool start(const QString &folder, const char *scenario, const QStringList &extra = {})
    {
        QFile file(folder + QStringLiteral("/scenario.sim"));
        if (!file.open(QIODevice::WriteOnly) || file.write(scenario) < 0)
            return false;
        file.close();
        const QString link = folder + QStringLiteral("/COM1");
        process.start(QStringLiteral(VANTREL_BIN_DIR "/meter-sim"),
                      QStringList{QStringLiteral("--scenario"), file.fileName(), QStringLiteral("--link"), link,
                                  QStringLiteral("--rate"), QStringLiteral("10")}
                          + extra);
        return process.waitForStarted() && QTest::qWaitFor([&] { return QFileInfo(link).isSymLink(); }, 5000);
    }

    void stop()
    {
        if (process.state() != QProcess::NotRunning) {
            process.terminate();
            process.waitForFinished();
        }
    }
};

}  // namespace vantrel
