/*
 * Checks the help window and the help pages together, so that what the viewer opens and what the
 * pages say both match the program. One group of tests drives a HelpViewer through its lists,
 * index filter, links and history and reads the result from currentTopic(), which is -1 after a
 * page could not be shown. Another puts missing, special or oversized pages in temporary folders
 * and expects a message in the window. The rest read the HTML directly, following its links and
 * comparing its quoted messages with the text that the program's own functions produce.
 */
#include "session/limits_form.h"
#include "session/run_journal.h"
#include "ui/help_viewer.h"

#include "datalog/buffer_lock.h"
#include "datalog/page_reader.h"
#include "datalog/sample_buffer.h"
#include "datalog/text_export.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QToolButton>

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "fifo_guard.h"

using namespace vantrel;

// Lets a LimitsForm travel in a test data column, which stores its values by meta type. The macro
// has to stand outside any namespace and ahead of the first use of the type in addColumn() or
// QFETCH.
Q_DECLARE_METATYPE(LimitsForm)

namespace {

// The topics as the build puts them beside the program, with the version filled in.
const QString kHelpFolder = QStringLiteral(VANTREL_BIN_DIR "/VANTREL.HLP");

// A topic that cannot be opened comes back as an empty string, so a caller that looks for a text
// in it fails at its own check.
QString readTopic(const QString &fileName)
{
    QFile f(QDir(kHelpFolder).filePath(fileName));
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The plain text of a topic from the anchor `name` up to the next heading of its level.
QString sectionText(const QString &fileName, const QString &name)
{
    // The search runs on the raw HTML. For a heading such as <h2 name="modes">Modes</h2> the
    // anchor index lies inside the tag, and the text is taken from just after its closing bracket.
    // An unknown anchor gives an empty string, which makes the callers' contains() checks fail.
    const QString html = readTopic(fileName);
    const int anchor = html.indexOf("name=\"" + name + "\"");
    if (anchor < 0)
        return {};
    const int at = html.indexOf(QLatin1Char('>'), anchor) + 1;
    const int end = html.indexOf(QStringLiteral("<h2"), at);
    // With no further heading the length is -1, which makes mid() run to the end of the page.
    // simplified() turns line breaks and runs of blanks into single spaces, so a phrase wrapped in
    // the HTML source is still found.
    return QTextDocumentFragment::fromHtml(html.mid(at, end < 0 ? -1 : end - at)).toPlainText().simplified();
}

// The filter hides items and leaves them in the list, so count() stays the same while one types;
// the hidden flag tells what the user sees.
int visibleCount(const QListWidget *list)
{
    int n = 0;
    for (int i = 0; i < list->count(); ++i)
        n += list->item(i)->isHidden() ? 0 : 1;
    return n;
}

}  // namespace

// The tests that need a window each build their own HelpViewer, so history and filter text start
// fresh. Those that replace pages work in a temporary folder and leave the built help untouched.
class HelpViewerTest : public QObject {
    Q_OBJECT
private slots:
    // Topic numbers are also file names: the contents topic is 100 and its page 100.html. The
    // lower bound of 8 entries lets topics be added without a change here.
    void opensAtTheContents()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showTopic(kHelpContentsTopic);
        QVERIFY(viewer.isVisible());
        QCOMPARE(viewer.currentTopic(), 100);
        QVERIFY(viewer.text()->toPlainText().contains("Contents"));
        // The contents pane lists the contents page and the topics it links to.
        QVERIFY(viewer.contentsList()->count() >= 8);
        QCOMPARE(viewer.contentsList()->item(0)->text(), QStringLiteral("Contents"));
    }

    void contentsEntryOpensItsTopic()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showTopic(100);
        QListWidget *contents = viewer.contentsList();
        // The match has to be unique before first() is used, or the test could open a different
        // entry that starts with the same words.
        const auto found = contents->findItems("Plot options", Qt::MatchStartsWith);
        QCOMPARE(found.size(), 1);
        emit contents->itemActivated(found.first());
        QCOMPARE(viewer.currentTopic(), 900);
    }

    void indexFilterNarrowsAsOneTypes()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showIndex();
        QCOMPARE(viewer.currentTopic(), 1000);
        QListWidget *index = viewer.indexList();
        const int all = index->count();
        // The bound makes sure that the index was filled at all; with an empty list the
        // comparisons of visible entries would mean little.
        QVERIFY(all > 20);
        QCOMPARE(visibleCount(index), all);

        QTest::keyClicks(viewer.indexFilter(), "sav");
        const int narrowed = visibleCount(index);
        // Some entries must stay and some must go. A filter that hid nothing, or everything, would
        // get past one half of this check.
        QVERIFY(narrowed > 0 && narrowed < all);
        for (int i = 0; i < index->count(); ++i) {
            if (!index->item(i)->isHidden())
                QVERIFY(index->item(i)->text().contains("sav", Qt::CaseInsensitive));
        }
        // The filter keeps entries that contain "sav" anywhere, but the current entry must be one
        // that begins with it, since Return opens the current entry. Here that leads to topic 600.
        QVERIFY(index->currentItem()->text().startsWith("Sav"));

        QTest::keyClick(viewer.indexFilter(), Qt::Key_Return);
        QCOMPARE(viewer.currentTopic(), 600);

        viewer.indexFilter()->clear();
        QCOMPARE(visibleCount(index), all);
        QTest::keyClicks(viewer.indexFilter(), "no such keyword");
        QCOMPARE(visibleCount(index), 0);
        // With no entry left visible, Return must not open a hidden one: topic 600, from the
        // earlier Return, stays.
        QTest::keyClick(viewer.indexFilter(), Qt::Key_Return);
        QCOMPARE(viewer.currentTopic(), 600);
    }

    void clickingALinkOpensTheOtherTopic()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showTopic(100);
        // The click needs the real position of the link on the screen, so the text has to be laid
        // out in an exposed window first.
        QVERIFY(QTest::qWaitForWindowExposed(&viewer));
        QTextBrowser *text = viewer.text();
        QTextCursor link = text->document()->find("Running: attaching a meter");
        QVERIFY(!link.isNull());
        text->setTextCursor(link);
        text->ensureCursorVisible();
        QTextCursor at(link);
        // The found text is a selection; its start plus 3 characters lies inside the link and not
        // on its edge, where a click could miss it.
        at.setPosition(link.selectionStart() + 3);
        const QPoint point = text->cursorRect(at).center();
        // cursorRect() gives viewport coordinates, so the click goes to the viewport and not to
        // the browser itself. The link was scrolled into view beforehand, since a point outside
        // the viewport could not be clicked.
        QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, point);
        QTRY_COMPARE(viewer.currentTopic(), 300);
    }

    // Back and Forward walk the topics opened; Alt+Left and Alt+Right do the same, one step per key,
    // in the text and in the lists.
    void backAndForward()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showTopic(100);
        // Key events and focus need an active window, so the test waits for activation before it
        // uses the keys below.
        QApplication::setActiveWindow(&viewer);
        QVERIFY(QTest::qWaitForWindowActive(&viewer));
        QVERIFY(!viewer.backButton()->isEnabled());
        QVERIFY(!viewer.forwardButton()->isEnabled());
        // After the loop the history is 100, 900, 300 with 300 shown. The steps below move along
        // these three.
        for (const char *entry : {"Plot options", "Running"}) {
            const auto found = viewer.contentsList()->findItems(entry, Qt::MatchStartsWith);
            QCOMPARE(found.size(), 1);
            emit viewer.contentsList()->itemActivated(found.first());
        }
        QCOMPARE(viewer.currentTopic(), 300);

        viewer.backButton()->click();
        QCOMPARE(viewer.currentTopic(), 900);
        QVERIFY(viewer.forwardButton()->isEnabled());
        viewer.forwardButton()->click();
        QCOMPARE(viewer.currentTopic(), 300);
        // Back to 900 and forward to 300 ends at the newest topic, so there is nothing further to
        // go forward to.
        QVERIFY(!viewer.forwardButton()->isEnabled());

        viewer.text()->setFocus();
        // QTextBrowser has its own handling of Alt+Left beside the window's history. Were one key
        // press handled twice, the step from 300 would end at 100 and not at 900.
        QTest::keyClick(viewer.text(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(viewer.currentTopic(), 900);
        QTest::keyClick(viewer.text(), Qt::Key_Right, Qt::AltModifier);
        QCOMPARE(viewer.currentTopic(), 300);
        viewer.contentsList()->setFocus();
        QTest::keyClick(viewer.contentsList(), Qt::Key_Left, Qt::AltModifier);
        QCOMPARE(viewer.currentTopic(), 900);
        viewer.backButton()->click();
        // From 900 one more step reaches 100, the first topic opened, and Back is disabled there.
        QCOMPARE(viewer.currentTopic(), 100);
        QVERIFY(!viewer.backButton()->isEnabled());
        QCOMPARE(viewer.backButton()->toolTip(), QStringLiteral("Back (Alt+Left)"));
        QCOMPARE(viewer.forwardButton()->toolTip(), QStringLiteral("Forward (Alt+Right)"));
    }

    // The contents' entry for the keyword index opens the Index pane, where typing narrows it.
    void keywordIndexEntryOpensTheIndexPane()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showTopic(100);
        const auto found = viewer.contentsList()->findItems("Keyword index", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        // This entry is opened by a single click, while the other contents tests emit
        // itemActivated, so both signals are covered. It must change the pane as well as the
        // topic: pane 1 holds the index.
        emit viewer.contentsList()->itemClicked(found.first());
        QCOMPARE(viewer.currentPane(), 1);
        QCOMPARE(viewer.currentTopic(), 1000);
    }

    // The index entry for the About box opens the section that describes the box.
    void aboutEntryOpensTheTopicOnTheBox()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showIndex();
        const auto found = viewer.indexList()->findItems("About Vantrel", Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        emit viewer.indexList()->itemActivated(found.first());
        const QUrl source = viewer.text()->source();
        // An entry without a fragment would open the topic at its top and not at the section. The
        // fragment is also what sectionText() needs to cut out that section.
        QVERIFY2(!source.fragment().isEmpty(), qPrintable(source.toString()));
        const QString section = sectionText(source.fileName(), source.fragment());
        for (const char *shown : {"About box", "\"K7-340 Vantrel\"", "\"Version 1.0\"", "OK"})
            QVERIFY2(section.contains(QLatin1StringView(shown)), qPrintable(section));
    }

    // The index leads to the sections on the CSV export, the graph image and the cursor statistics,
    // and each says what the user needs of it.
    void indexEntriesOfTheExportsAndTheStatistics_data()
    {
        // Each row holds an index entry, spelled as in the list, and the phrases that its section
        // must contain. A phrase elsewhere on the page does not count, because the text stops at
        // the next <h2.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QStringList>("said");
        QTest::newRow("Export CSV") << "Export CSV" << QStringList{"*.csv", "caption", "counts as a save"};
        QTest::newRow("CSV columns") << "CSV file columns (date, time, value, unit, display, utc_offset)"
                                     << QStringList{"date,time,value,unit,display,utc_offset",
                                                    "RFC 4180",
                                                    "0.001234",
                                                    "midnight",
                                                    "comes twice on the same date",
                                                    "+01:00",
                                                    "empty for a display message"};
        QTest::newRow("Save Graph Image")
            << "Save Graph Image" << QStringList{".png", ".pdf", ".svg", "cursor statistics"};
        QTest::newRow("Statistics") << "Statistics between the cursors"
                                    << QStringList{"Count: 12 (3 messages)", "Min", "Mean", "Rate", "Print Graph"};
    }
    void indexEntriesOfTheExportsAndTheStatistics()
    {
        QFETCH(QString, entry);
        QFETCH(QStringList, said);
        HelpViewer viewer(kHelpFolder);
        viewer.showIndex();
        // MatchExactly is needed because one entry can be the beginning of another; exactly one
        // hit also rules out a duplicate in the index.
        const auto found = viewer.indexList()->findItems(entry, Qt::MatchExactly);
        QCOMPARE(found.size(), 1);
        emit viewer.indexList()->itemActivated(found.first());
        const QUrl source = viewer.text()->source();
        const QString section = sectionText(source.fileName(), source.fragment());
        // The failure message carries the phrase sought and the whole section, so a missing phrase
        // can be seen from the log.
        for (const QString &text : said)
            QVERIFY2(section.contains(text), qPrintable(text + QStringLiteral(" in: ") + section));
    }

    // A run's next sample undoes a zoom or a pan on both axes; the topic says so and how to keep one.
    void zoomTopicSaysWhatARunUndoes()
    {
        const QString section = sectionText(QStringLiteral("700.html"), QStringLiteral("modes"));
        for (const char *said : {"Y axis", "X axis", "press Stop first"})
            QVERIFY2(section.contains(QLatin1StringView(said)), qPrintable(section));
    }

    void missingFolderIsSaidInTheWindow()
    {
        QTemporaryDir dir;
        // The folder is named but not created, so the viewer finds neither topics nor index. The
        // message must give its path in the platform's own spelling.
        const QString missing = dir.filePath("VANTREL.HLP");
        HelpViewer viewer(missing);
        viewer.showTopic(100);
        QCOMPARE(viewer.currentTopic(), -1);
        const QString shown = viewer.text()->toPlainText();
        QVERIFY(shown.contains("The help files were not found where expected"));
        QVERIFY(shown.contains(QDir::toNativeSeparators(missing)));
        // Opening the index must give the same message and an empty list, since the list is filled
        // from the missing pages.
        viewer.showIndex();
        QVERIFY(viewer.text()->toPlainText().contains("not found where expected"));
        QCOMPARE(viewer.indexList()->count(), 0);
    }

    void missingTopicIsSaid()
    {
        HelpViewer viewer(kHelpFolder);
        // The folder exists but holds no page of this number. The number has to appear in the
        // text, so the user can tell which topic failed.
        viewer.showTopic(4711);
        QCOMPARE(viewer.currentTopic(), -1);
        QVERIFY(viewer.text()->toPlainText().contains("4711"));
    }

    // A topic page that is no file must be said in the window at once: a FIFO must not hold the window
    // in an open, also not the contents page read for the lists. Should it, a writer opened after a
    // while lets the test end.
    void topicThatIsNoFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("topic");
        // Four kinds by two topics give eight rows. The contents page has rows of its own because
        // the viewer also reads it to fill its lists, a second place where an open could block.
        for (const char *kind : {"fifo", "link to a fifo", "folder", "device"}) {
            QTest::addRow("%s, a topic", kind) << kind << 300;
            QTest::addRow("%s, the contents", kind) << kind << int(kHelpContentsTopic);
        }
    }
    void topicThatIsNoFile()
    {
        QFETCH(QString, kind);
        QFETCH(int, topic);
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("VANTREL.HLP"));
        QVERIFY(QDir().mkdir(folder));
        // The whole help is copied and one page replaced, so the page under test is the one thing
        // that differs from a working folder.
        for (const QString &name : QDir(kHelpFolder).entryList(QDir::Files))
            QVERIFY(QFile::copy(QDir(kHelpFolder).filePath(name), QDir(folder).filePath(name)));
        const QString page = QDir(folder).filePath(QString::number(topic) + QStringLiteral(".html"));
        const QByteArray name = QFile::encodeName(page);
        QVERIFY(QFile::remove(page));
        if (kind == "fifo") {
            QCOMPARE(::mkfifo(name.constData(), 0644), 0);
        } else if (kind == "link to a fifo") {
            // The FIFO lies outside the help folder and the page is a symbolic link to it, so a
            // check that looked at the link and not at its target would miss it.
            QCOMPARE(::mkfifo(QFile::encodeName(dir.filePath(QStringLiteral("fifo"))).constData(), 0644), 0);
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("fifo")), page));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(page));
        } else {
            // Making a device node needs a privilege that ordinary accounts usually lack; without
            // it mknod() fails and the row stops at this comparison.
            QCOMPARE(::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)), 0);
        }

        // The guard is set up before the viewer, because a blocked open would hold this thread and
        // nothing after it could help. The inner block destroys the viewer before finish() is
        // asked, and the text is copied out for the checks that follow.
        FifoGuard guard(page);
        QString shown;
        {
            HelpViewer viewer(folder);
            viewer.showTopic(topic);
            QCOMPARE(viewer.currentTopic(), -1);
            shown = viewer.text()->toPlainText();
        }
        QVERIFY2(!guard.finish(), "the help waited in an open until a writer came");
        QVERIFY2(shown.contains(QStringLiteral("Help topic cannot be read")), qPrintable(shown));
        QVERIFY2(shown.contains(QDir::toNativeSeparators(page)), qPrintable(shown));
    }

    // The window opens within the screen's room (the offscreen screen is 800 x 600).
    void windowFitsTheScreen()
    {
        HelpViewer viewer(kHelpFolder);
        viewer.showTopic(kHelpContentsTopic);
        // availableGeometry() leaves out the space taken by panels and task bars, so the limit is
        // the usable area and not the full screen.
        const QRect room = viewer.screen()->availableGeometry();
        QVERIFY2(viewer.width() <= room.width() && viewer.height() <= room.height(),
                 qPrintable(QStringLiteral("%1 x %2").arg(viewer.width()).arg(viewer.height())));
    }

    // A page larger or more deeply nested than any help needs is refused with the limit it broke, before
    // it is laid out; one within both is shown.
    void pagesNoHelpNeedsAreRefused_data()
    {
        QTest::addColumn<QByteArray>("page");
        QTest::addColumn<QString>("said");  // empty: shown
        const QByteArray head = "<html><body><h1>Long</h1><p>";
        const QByteArray tail = "</p></body></html>";
        // Fills the page to the limit exactly: the head takes 28 bytes and the tail 18, so the
        // words get the limit less 46. One byte more gives the next row, which must be refused.
        const qsizetype fill = kLargestHelpFileBytes - head.size() - tail.size();
        // Five bytes repeated as often as the limit counts bytes are more than enough, so left()
        // does not run short, not even for fill + 1.
        const QByteArray words = QByteArray("help ").repeated(kLargestHelpFileBytes);
        QTest::newRow("at the size limit") << head + words.left(fill) + tail << QString();
        QTest::newRow("a byte over it") << head + words.left(fill + 1) + tail
                                        << "it is larger than 32 KB, more than any help page needs";
        QTest::newRow("tables 4 deep") << QByteArray("<table><tr><td>").repeated(4) + "x" << QString();
        // Each level is 15 bytes, so 100,000 levels make about 1.5 MB and the size is given as the
        // reason. The row of 1,000 levels is about 15 KB, within the size limit, and so reaches
        // the nesting check.
        QTest::newRow("tables 100,000 deep") << QByteArray("<table><tr><td>").repeated(100'000) + "x"
                                             << "it is larger than 32 KB";
        QTest::newRow("tables 1,000 deep")
            << QByteArray("<table><tr><td>").repeated(1000) + "x"
            << "it nests tables or lists more than 4 deep, more than any help page needs";
        // The tag is in capitals and the lists are not closed: neither may hide the fifth level
        // from the check.
        QTest::newRow("lists 5 deep") << QByteArray("<UL><li>").repeated(5) << "more than 4 deep";
        // Holds two tables, one in the other, so 50 repeats make 100 tables at a depth of 2. The
        // <ol> added in the last row makes 101, which shows that lists are counted together with
        // tables.
        const QByteArray pair = "<table><tr><td><table><tr><td>x</td></tr></table></td></tr></table>";
        QTest::newRow("100 tables") << pair.repeated(50) << QString();
        QTest::newRow("101 tables") << pair.repeated(50) + "<ol><li>x</ol>"
                                    << "it has more than 100 tables and lists, more than any help page needs";
    }
    void pagesNoHelpNeedsAreRefused()
    {
        QFETCH(QByteArray, page);
        QFETCH(QString, said);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("300.html")));
        // The byte count is compared because a short write would give a page of another size and
        // shift the limit under test. The file is closed before the viewer opens it, so nothing is
        // left in the buffer.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(page) == page.size());
        file.close();
        HelpViewer viewer(dir.path());
        viewer.showTopic(300);
        const QString shown = viewer.text()->toPlainText();
        if (said.isEmpty()) {
            QCOMPARE(viewer.currentTopic(), 300);
            return;
        }
        QCOMPARE(viewer.currentTopic(), -1);
        QVERIFY2(shown.contains(QStringLiteral("Help topic cannot be read")) && shown.contains(said),
                 qPrintable(shown));
    }

    // The help is written by hand: every link must reach a topic, and every anchor it names.
    void everyLinkOfTheHelpResolves()
    {
        const QStringList topics = QDir(kHelpFolder).entryList({"*.html"}, QDir::Files);
        // An empty or wrong folder would give no topics, and the loop below would pass without
        // testing a link. The two pages and the list of needed numbers rule that out.
        QVERIFY(topics.contains("100.html") && topics.contains("1000.html"));
        for (int needed : {30, 300, 500, 600, 700, 900})
            QVERIFY2(topics.contains(QString::number(needed) + ".html"), qPrintable(QString::number(needed)));
        // The first group is the file and the second the anchor: 700.html#modes gives both, while
        // #modes alone leaves the first empty and means the page itself. Links are matched only
        // when written with double quotes.
        const QRegularExpression href(QStringLiteral("href=\"([^\"#]*)(?:#([^\"]*))?\""));
        for (const QString &topic : topics) {
            const QString html = readTopic(topic);
            for (auto it = href.globalMatch(html); it.hasNext();) {
                const auto m = it.next();
                const QString target = m.captured(1).isEmpty() ? topic : m.captured(1);
                const QString where = topic + " -> " + m.captured(0);
                // The target has to be a page in the help folder, so a link to anything else fails
                // here as well.
                QVERIFY2(topics.contains(target), qPrintable(where));
                if (!m.captured(2).isEmpty())
                    QVERIFY2(readTopic(target).contains("name=\"" + m.captured(2) + "\""), qPrintable(where));
            }
        }
    }

    // Messages with a fixed wording. Each must be quoted on page 200 and be an index entry of its
    // own, so that a user can look it up by the text on the screen.
    void messagesAreExplained_data()
    {
        QTest::addColumn<QString>("message");
        QTest::newRow("port") << "Cannot open COM n!";
        QTest::newRow("watchdog") << "No data for more than 10sec, Continue?";
        QTest::newRow("relative") << "Please disable relative mode before acquiring data";
        QTest::newRow("full") << "Buffer Full! Please reset buffer before continue.";
        QTest::newRow("clear") << "Are you sure to clear all memory?";
        QTest::newRow("quit") << "Are you sure to quit?";
    }
    void messagesAreExplained()
    {
        QFETCH(QString, message);
        // The page is searched as raw HTML, so the message is escaped the way HTML writes it. The
        // quotes around it make sure that the whole message stands there and not just a part of a
        // longer one.
        QVERIFY(readTopic("200.html").contains("\"" + message.toHtmlEscaped() + "\""));
        HelpViewer viewer(kHelpFolder);
        QVERIFY(!viewer.indexList()->findItems(message, Qt::MatchExactly).isEmpty());
    }

    // Messages that name a file or folder: the help quotes each as the program words it, with "path" or
    // "folder" in place of the name, so the text must follow the code when the code changes.
    void namingMessagesAreQuotedAsShown_data()
    {
        QTest::addColumn<QString>("message");
        QTemporaryDir dir;
        const QString folder = QDir::toNativeSeparators(dir.path());
        // The file's path is replaced before the folder's, because it begins with the folder. In
        // the other order the result would be "folder" followed by the file name, and "path" would
        // not appear. The text is taken by value, since replace() changes it in place.
        auto named = [&](QString text) {
            return text.replace(QDir::toNativeSeparators(dir.filePath(QString::fromLatin1(kBufferFileName))), "path")
                .replace(folder, "folder");
        };
        QTest::newRow("block write") << blockWriteFailedMessage(QStringLiteral("path"), QStringLiteral("reason"));
        QTest::newRow("buffer rewritten") << bufferRewrittenMessage(QStringLiteral("path"), 0);
        // The counts are numbers chosen to be easy to find and are then swapped for the letter
        // used in the help. With 0 the message has another form, so both are compared.
        QTest::newRow("buffer rewritten, some lost")
            << bufferRewrittenMessage(QStringLiteral("path"), 999).replace("999", "n");
        QTest::newRow("run record") << journalFailedMessage(QStringLiteral("path"), QStringLiteral("reason"));
        // Two different numbers are used so that each can get its own letter: 998 becomes n and
        // 999 becomes m. Equal numbers could not be told apart after the message is built.
        QTest::newRow("unread page")
            << unreadRecordsNotice(998, 999, QStringLiteral("path")).replace("998", "n").replace("999", "m");
        QTest::newRow("records left out")
            << skippedRecordsMessage(999, QStringLiteral("file"), QStringLiteral("path")).replace("999", "n");
        SampleBuffer buffer;
        buffer.filePath = dir.filePath(QString::fromLatin1(kBufferFileName));
        // The export is aimed at the buffer's own file, which it has to refuse; the message
        // returned is what the help quotes.
        QTest::newRow("own file refused") << named(WRITE_TEXT_LOG(buffer, buffer.filePath, dir.path()).message);
        // The first lock must stay held while the second is tried on the same folder, as two
        // running copies would do. Both objects live until the end of the function.
        BufferLock first(dir.path()), second(dir.path());
        QVERIFY(first.tryLock().ok);
        QTest::newRow("another copy") << named(second.tryLock().message);
        QTemporaryDir other;
        // A folder is put where the lock file belongs, so the lock cannot be made there. A second
        // temporary directory is used because the first already holds a real lock.
        QVERIFY(QDir().mkdir(other.filePath(QLatin1String(kBufferLockFileName))));
        BufferLock inTheWay(other.path());
        QTest::newRow("lock in the way") << inTheWay.tryLock().message.replace(QDir::toNativeSeparators(other.path()),
                                                                               "folder");
        // The byte 0xFF cannot occur in UTF-8, so this folder name has no proper spelling as text.
        // The message shows the byte as \xFF, and that spelled path is what gets replaced.
        QTest::newRow("folder not spelled")
            << locateProgramFolders(FolderBytes{QFile::encodeName(dir.path()) + "/\xff", {}, {}})
                   .usable.message.replace(folder + QStringLiteral("/\\xFF"), "folder");
        // The holder's number and time are fixed values, so they can be swapped for "n" and
        // "time". The question is joined on with a space because the help quotes both as one
        // message.
        QTest::newRow("lock of another computer")
            << lockHolderText(QStringLiteral("folder"), {true, 4242, QStringLiteral("host"), QStringLiteral("program"),
                                                         QDateTime(QDate(2026, 12, 18), QTime(22, 5))})
                       .replace(QStringLiteral("4242"), QStringLiteral("n"))
                       .replace(QStringLiteral("2026-12-18 22:05:00"), QStringLiteral("time"))
                   + QStringLiteral(" ") + QString::fromLatin1(kTakeOverLockQuestion);
        BufferLock nowhere(dir.filePath(QStringLiteral("gone")));
        QTest::newRow("cannot lock: no folder") << nowhere.tryLock().message.replace(
            QDir::toNativeSeparators(dir.filePath(QStringLiteral("gone"))), "folder");
        // An ordinary file takes the place of the folder, which gives a different failure from the
        // missing folder above.
        const QString file = dir.filePath(QStringLiteral("file"));
        QFile plain(file);
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        BufferLock onAFile(file);
        QTest::newRow("cannot lock: no folder but a file")
            << onAFile.tryLock().message.replace(QDir::toNativeSeparators(file), "folder");
    }
    void namingMessagesAreQuotedAsShown()
    {
        QFETCH(QString, message);
        // The page is turned into plain text first, so that tags or entities within a quoted
        // message do not get in the way of the comparison.
        const QString shown = QTextDocumentFragment::fromHtml(readTopic("200.html")).toPlainText();
        // Takes the part before the first ": ". A path separator left in it means that a real path
        // was not replaced in the data function, and the row stops here with the message.
        const QString lead = message.section(QStringLiteral(": "), 0, 0);
        QVERIFY2(!lead.contains(QDir::separator()), qPrintable(message));
        // The save failure is quoted with its reason as a placeholder, the own-file reason on its own.
        if (message.startsWith(QStringLiteral("Cannot save the data log to "))) {
            // "Cannot save the data log to path: some reason" is looked up in two pieces: the lead
            // with the word "reason" after it, and the text after the first ": " in quotes of its
            // own.
            QVERIFY2(shown.contains("\"" + lead + ": reason\""), qPrintable(lead));
            QVERIFY2(shown.contains("\"" + message.section(QStringLiteral(": "), 1) + "\""), qPrintable(message));
        } else {
            QVERIFY2(shown.contains("\"" + message + "\""), qPrintable(message));
        }
    }

    // The Limits dialog's refusals, quoted in the limits topic as the dialog words them.
    void limitRefusalsAreQuotedAsShown_data()
    {
        // The first field is the high limit, the second the low one and the third the hysteresis.
        // In "1", "2" the low limit exceeds the high; in "2", "1", "3" a hysteresis of 3 exceeds a
        // span of 1. Each row is meant to break one rule, so that its own refusal is returned.
        QTest::addColumn<LimitsForm>("form");
        QTest::newRow("not a number") << LimitsForm{"ten", "", "", false, "", ""};
        QTest::newRow("low above high") << LimitsForm{"1", "2", "", false, "", ""};
        QTest::newRow("negative hysteresis") << LimitsForm{"2", "", "-1", false, "", ""};
        QTest::newRow("hysteresis larger than the span") << LimitsForm{"2", "1", "3", false, "", ""};
        QTest::newRow("arguments without a program") << LimitsForm{"2", "", "", false, "", "x"};
    }
    void limitRefusalsAreQuotedAsShown()
    {
        QFETCH(LimitsForm, form);
        const OutcomeOf<FunctionLimits> refused = limitsFromForm(form);
        // The form has to be refused before its message is used; an accepted form would have no
        // refusal to look up in the help.
        QVERIFY(!refused.ok);
        const QString shown = QTextDocumentFragment::fromHtml(readTopic("800.html")).toPlainText();
        QVERIFY2(shown.contains("\"" + refused.message + "\""), qPrintable(refused.message));
    }
};

// The test needs a QApplication for its widgets, which QTEST_MAIN creates. The .moc include
// belongs after the class because the class is defined in this .cpp file.
QTEST_MAIN(HelpViewerTest)
#include "help_viewer_test.moc"
