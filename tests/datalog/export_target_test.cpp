// The Save As loop of every export: a cancel, a bare name completed, the overwrite question's No
// going back to the dialog, and a name that can never take the export refused.
#include "datalog/export_target.h"
#include "platform/program_files.h"
#include "scripted_dialogs.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace vantrel;

class ExportTargetTest : public QObject {
    Q_OBJECT
private slots:
    void theLoopTakesOrRefusesAName_data()
    {
        QTest::addColumn<QStringList>("names");             // what the dialog answers, in turn
        QTest::addColumn<QList<MessageAnswer>>("answers");  // the overwrite questions' answers
        QTest::addColumn<QString>("taken");                 // "" when no name is taken
        QTest::addColumn<int>("dialogs");
        QTest::addColumn<int>("messages");
        QTest::newRow("cancel") << QStringList{""} << QList<MessageAnswer>{} << "" << 1 << 0;
        QTest::newRow("bare name completed") << QStringList{"new"} << QList<MessageAnswer>{} << "new.txt" << 1 << 0;
        QTest::newRow("overwrite yes") << QStringList{"old"} << QList<MessageAnswer>{MessageAnswer::Yes} << "old.txt"
                                       << 1 << 1;
        QTest::newRow("overwrite no, then another name")
            << QStringList{"old", "new"} << QList<MessageAnswer>{MessageAnswer::No} << "new.txt" << 2 << 1;
        QTest::newRow("overwrite no, then cancel")
            << QStringList{"old", ""} << QList<MessageAnswer>{MessageAnswer::No} << "" << 2 << 1;
        QTest::newRow("the program's own file")
            << QStringList{QString::fromLatin1(kSettingsFileName)} << QList<MessageAnswer>{} << "" << 1 << 1;
    }
    void theLoopTakesOrRefusesAName()
    {
        QFETCH(QStringList, names);
        QFETCH(QList<MessageAnswer>, answers);
        QFETCH(QString, taken);
        QFETCH(int, dialogs);
        QFETCH(int, messages);
        QTemporaryDir dir;
        QFile old(dir.filePath(QStringLiteral("old.txt")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        ScriptedDialogs script;
        for (const QString &n : names)
            script.saveNames << (n.isEmpty() ? n : dir.filePath(n));
        script.answers = answers;

        TextExportNames chosen;
        const bool took = chooseExportTarget(script, kTextExport, chosen, dir.path(), dir.path());
        QCOMPARE(took, !taken.isEmpty());
        QCOMPARE(chosen.TEXT_FILE_NAME, taken.isEmpty() ? QString() : dir.filePath(taken));
        QCOMPARE(script.saves.size(), dialogs);
        QCOMPARE(script.messages.size(), messages);
        // The dialog never asks itself: the question is for the completed name.
        QVERIFY(!script.saves.first().confirmOverwrite);
    }
};

QTEST_GUILESS_MAIN(ExportTargetTest)
#include "export_target_test.moc"
