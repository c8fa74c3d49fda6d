// The real save dialog: a name in a folder that does not exist, and an existing file, keep it open
// with a word to the user; only a name it may write comes back.
#include "ui/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void saveDialogKeepsToNamesItMayWrite_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");  // the text of the box the dialog opened, "" for none
        QTest::addColumn<bool>("returned");
        QTest::newRow("new file in an existing folder") << "log.txt" << "" << true;
        QTest::newRow("folder that does not exist") << "missing/log.txt" << "The folder %1/missing does not exist."
                                                     << false;
        QTest::newRow("existing file asks before overwriting") << "old.txt" << "old.txt" << false;
    }
    void saveDialogKeepsToNamesItMayWrite()
    {
        QFETCH(QString, name);
        QFETCH(QString, box);
        QFETCH(bool, returned);
        QTemporaryDir dir;
        QFile old(dir.filePath(QStringLiteral("old.txt")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.close();
        const QString path = dir.filePath(name);

        QStringList boxes;
        bool stayedOpen = false;
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            dialog->selectFile(path);
            // A box the dialog opens is read and answered No (or OK when that is all it has).
            QTimer::singleShot(0, [&] {
                if (auto *b = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                    boxes << b->text();
                    QAbstractButton *no = b->button(QMessageBox::No);
                    (no ? no : b->button(QMessageBox::Ok))->click();
                }
            });
            static_cast<QDialog *>(dialog)->accept();  // as the Save button does
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                dialog->reject();
        });

        QWidget parent;
        WidgetDialogs dialogs(&parent);
        SaveRequest request;
        request.title = QStringLiteral("Save As");
        request.filter = QStringLiteral("*.txt");
        request.initialLocation = dir.path();
        const QString chosen = dialogs.saveFileName(request);

        QCOMPARE(chosen, returned ? path : QString());
        QCOMPARE(stayedOpen, !returned);
        QCOMPARE(boxes.size(), box.isEmpty() ? 0 : 1);
        if (!box.isEmpty())
            QVERIFY2(boxes.first().contains(box.contains(QLatin1String("%1")) ? box.arg(dir.path()) : box),
                     qPrintable(boxes.first()));
        QCOMPARE(QFile::exists(dir.filePath(QStringLiteral("missing"))), false);
    }

    // What the box shows under its question, and what Return answers there.
    void questionShowsItsInformativeTextAndDefault_data()
    {
        QTest::addColumn<QString>("informative");
        QTest::addColumn<MessageAnswer>("defaultAnswer");
        QTest::newRow("plain question, Return is Yes") << "" << MessageAnswer::Yes;
        QTest::newRow("samples at stake, Return is No") << "12 samples logged and not saved will be lost."
                                                        << MessageAnswer::No;
    }
    void questionShowsItsInformativeTextAndDefault()
    {
        QFETCH(QString, informative);
        QFETCH(MessageAnswer, defaultAnswer);
        QString shownText, shownInformative;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            shownText = box->text();
            shownInformative = box->informativeText();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QWidget parent;
        WidgetDialogs dialogs(&parent);
        MessageRequest request{QStringLiteral("Vantrel"), QStringLiteral("Are you sure to quit?"), MessageIcon::Question,
                               MessageButtons::YesNo, {}};
        request.informative = informative;
        request.defaultAnswer = defaultAnswer;
        QCOMPARE(dialogs.message(request), defaultAnswer);
        QCOMPARE(shownText, request.text);
        QCOMPARE(shownInformative, informative);
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
