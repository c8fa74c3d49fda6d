// The real save dialog: a name in a folder that does not exist, and an existing file, keep it open
// with a word to the user; only a name it may write comes back. Once the program ends, no box or
// dialog stays open or opens.
#include "ui/dialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace vantrel;

class DialogsTest : public QObject {
    Q_OBJECT
private slots:
    void saveDialogKeepsToNamesItMayWrite_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("box");  // the text of the box the dialog opened, "" for none
        QTest::addColumn<bool>("returned");
        QTest::newRow("new file in an existing folder") << "log.txt"
                                                        << "" << true;
        QTest::newRow("folder that does not exist") << "missing/log.txt"
                                                    << "The folder %1/missing does not exist." << false;
        QTest::newRow("existing file asks before overwriting") << "old.txt"
                                                               << "old.txt" << false;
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
        QTest::newRow("samples at stake, Return is No")
            << "12 samples logged and not saved will be lost." << MessageAnswer::No;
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
        MessageRequest request{QStringLiteral("Vantrel"),
                               QStringLiteral("Are you sure to quit?"),
                               MessageIcon::Question,
                               MessageButtons::YesNo,
                               {}};
        request.informative = informative;
        request.defaultAnswer = defaultAnswer;
        QCOMPARE(dialogs.message(request), defaultAnswer);
        QCOMPARE(shownText, request.text);
        QCOMPARE(shownInformative, informative);
    }

    // A question whose stakes grow while it is open shows what they are now, and Return then keeps them.
    void openQuestionFollowsItsUpdate()
    {
        MessageUpdate stake;
        QString first, later;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            first = box->informativeText();
            stake = {QStringLiteral("2 samples logged since the last save will be lost."), MessageAnswer::No};
            for (int i = 0; i < 40 && box->informativeText() != stake.informative; ++i)
                QTest::qWait(50);
            later = box->informativeText();
            QTest::keyClick(box, Qt::Key_Return);
        });
        QWidget parent;
        WidgetDialogs dialogs(&parent);
        MessageRequest request{QStringLiteral("Vantrel"),
                               QStringLiteral("Are you sure to quit?"),
                               MessageIcon::Question,
                               MessageButtons::YesNo,
                               {}};
        request.update = [&] { return stake; };
        QCOMPARE(dialogs.message(request), MessageAnswer::No);
        QCOMPARE(first, QString());
        QCOMPARE(later, stake.informative);
    }

    // An exit signal ends the program from inside whatever modal loop is running: that loop must return,
    // and the code it returns to must not open another one that nobody may be there to answer.
    void endClosesWhatIsOpenAndAnswersTheRestUnseen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");  // what the closed one returns, and every later one at once
        QTest::newRow("question") << "question"
                                  << "No";
        QTest::newRow("notice") << "notice"
                                << "Ok";
        QTest::newRow("save dialog") << "save"
                                     << "";
        QTest::newRow("save dialog with its own box open") << "save, box"
                                                           << "";
    }
    void endClosesWhatIsOpenAndAnswersTheRestUnseen()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QTemporaryDir dir;
        QWidget parent;
        WidgetDialogs dialogs(&parent);
        const auto ask = [&]() -> QString {
            if (kind.startsWith(QLatin1String("save"))) {
                SaveRequest request;
                request.title = QStringLiteral("Save As");
                request.filter = QStringLiteral("*.txt");
                request.initialLocation = dir.path();
                return dialogs.saveFileName(request);
            }
            const MessageButtons buttons =
                kind == QLatin1String("question") ? MessageButtons::YesNo : MessageButtons::Ok;
            const MessageRequest request{
                QStringLiteral("Vantrel"), QStringLiteral("Cannot open COM 1!"), MessageIcon::Exclamation, buttons, {}};
            const MessageAnswer a = dialogs.message(request);
            if (a == MessageAnswer::Ok)
                return QStringLiteral("Ok");
            return a == MessageAnswer::Yes ? QStringLiteral("Yes") : QStringLiteral("No");
        };

        QStringList openWhenEnded;
        QTimer::singleShot(0, [&] {
            QWidget *open = QApplication::activeModalWidget();
            QVERIFY(open);
            if (kind == QLatin1String("save, box")) {
                // The folder warning, opened from within the dialog's own loop.
                auto *dialog = qobject_cast<QFileDialog *>(open);
                QVERIFY(dialog);
                dialog->selectFile(dir.filePath(QStringLiteral("missing/log.txt")));
                QTimer::singleShot(0, [&] {
                    QVERIFY(qobject_cast<QMessageBox *>(QApplication::activeModalWidget()));
                    for (QWidget *w : QApplication::topLevelWidgets())
                        if (w->isVisible() && qobject_cast<QDialog *>(w))
                            openWhenEnded << QString::fromLatin1(w->metaObject()->className());
                    dialogs.end();
                });
                static_cast<QDialog *>(dialog)->accept();
                return;
            }
            openWhenEnded << QString::fromLatin1(open->metaObject()->className());
            dialogs.end();
        });
        QCOMPARE(ask(), answer);
        QCOMPARE(openWhenEnded.size(), kind == QLatin1String("save, box") ? 2 : 1);
        for (QWidget *w : QApplication::topLevelWidgets())
            QVERIFY2(!w->isVisible() || !qobject_cast<QDialog *>(w), w->metaObject()->className());

        // Asked again: answered at once. A box that did open anyway is recorded and closed, not waited on.
        QString shownAfterEnd;
        QTimer::singleShot(0, [&] {
            if (QWidget *open = QApplication::activeModalWidget()) {
                shownAfterEnd = QString::fromLatin1(open->metaObject()->className());
                static_cast<QDialog *>(open)->reject();
            }
        });
        QCOMPARE(ask(), answer);
        QCoreApplication::processEvents();
        QCOMPARE(shownAfterEnd, QString());
    }
};

QTEST_MAIN(DialogsTest)
#include "dialogs_test.moc"
