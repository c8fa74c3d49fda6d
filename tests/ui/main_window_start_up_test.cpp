// The whole state the window is in right after start-up, compared line by line with the state it has
// always had (main_window_start_up_state.txt), so that moving where a value is set cannot change it.
// Set VANTREL_WRITE_START_UP_STATE=1 to write the file afresh from the window as it now is.
#include "window_rig.h"

#include "datalog/widgets/memory_bar.h"
#include "display/widgets/dial_widget.h"
#include "graph/widgets/graph_widget.h"
#include "meter/acquisition.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <algorithm>

using namespace vantrel;

namespace {

const QString kStateFile = QStringLiteral(VANTREL_SOURCE_DIR "/tests/ui/main_window_start_up_state.txt");

// These words are part of the stored format: another spelling would make nearly all lines of the
// state file differ at once, although nothing in the window had changed.
QString yesNo(bool b)
{
    return b ? QStringLiteral("yes") : QStringLiteral("no");
}

// Each object by the chain of named objects above it, so that two of one name cannot be confused.
QString pathOf(const QObject *o)
{
    // The walk starts at the object itself and prepends, so the outermost name comes first and the
    // object's own name last, as in "MAIN_FRM/.../GRAPH_CWGraph". Ancestors without a name leave
    // no gap. An object without a name would get its parent's path, which is why the callers leave
    // such objects out beforehand.
    QStringList names;
    for (; o; o = o->parent())
        if (!o->objectName().isEmpty())
            names.prepend(o->objectName());
    return names.join(QLatin1Char('/'));
}

// The class without the program's namespace, so the file reads as the widget tree does.
QString classOf(const QObject *o)
{
    // The meta-object gives the most derived class that has Q_OBJECT, so a subclass without the
    // macro is listed under its base's name.
    return QString::fromLatin1(o->metaObject()->className()).remove(QStringLiteral("vantrel::"));
}

QStringList widgetLines(const MainWindow &w)
{
    // Each named widget gives one line: the fields common to widgets first, then what its type
    // adds. The casts below are tested one after another and not as an else chain, so a widget
    // that matches several gets several additions.
    QStringList lines;
    for (const QWidget *c : w.findChildren<QWidget *>()) {
        // Names starting with "qt_" are the ones Qt gives to its own inner widgets, such as a
        // scroll area's viewport. Listing them would tie the state file to Qt's internals.
        if (c->objectName().isEmpty() || c->objectName().startsWith(QLatin1String("qt_")))
            continue;
        // The window is not shown when the state is taken, so isVisible() would be false for its
        // children whatever their setting; isHidden() still tells a widget that was hidden on
        // purpose from one that will appear with the window.
        QString line = QStringLiteral("widget %1 [%2] enabled=%3 hidden=%4 tooltip=\"%5\"")
                           .arg(pathOf(c), classOf(c), yesNo(c->isEnabled()), yesNo(c->isHidden()), c->toolTip());
        if (const auto *l = qobject_cast<const QLabel *>(c))
            line += QStringLiteral(" text=\"%1\"").arg(l->text());
        if (const auto *b = qobject_cast<const QAbstractButton *>(c))
            line += QStringLiteral(" text=\"%1\" checked=%2").arg(b->text(), yesNo(b->isChecked()));
        if (const auto *m = qobject_cast<const QMenu *>(c))
            line += QStringLiteral(" title=\"%1\"").arg(m->title());
        if (const auto *combo = qobject_cast<const QComboBox *>(c)) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i)
                items << combo->itemText(i);
            line +=
                QStringLiteral(" current=%1 items=\"%2\"").arg(combo->currentIndex()).arg(items.join(QLatin1Char('|')));
        }
        if (const auto *e = qobject_cast<const QPlainTextEdit *>(c))
            line += QStringLiteral(" readOnly=%1 text=\"%2\"").arg(yesNo(e->isReadOnly()), e->toPlainText());
        if (const auto *s = qobject_cast<const QAbstractSlider *>(c))
            line += QStringLiteral(" range=%1..%2 value=%3").arg(s->minimum()).arg(s->maximum()).arg(s->value());
        if (const auto *bar = qobject_cast<const MemoryBar *>(c))
            line += QStringLiteral(" value=%1").arg(bar->value());
        if (const auto *dial = qobject_cast<const DialWidget *>(c)) {
            line += QStringLiteral(" scale=%1..%2").arg(dial->scaleMinimum()).arg(dial->scaleMaximum());
            for (const char *needle : {"Pointer-MAX", "Pointer-MIN", "Pointer-FILLMAX", "Pointer-FILLMIN", "Pointer-1"})
                line +=
                    QStringLiteral(" %1=%2").arg(QLatin1String(needle)).arg(dial->needleValue(QLatin1String(needle)));
        }
        lines << line;
    }
    return lines;
}

QStringList actionLines(const MainWindow &w)
{
    QStringList lines;
    for (const QAction *a : w.findChildren<QAction *>()) {
        // The search goes through the whole tree, so it also meets the actions Qt makes for
        // itself, such as the one behind a menu's title, which carry no name.
        if (a->objectName().isEmpty())
            continue;
        lines << QStringLiteral("action %1 text=\"%2\" enabled=%3 checkable=%4 checked=%5 tooltip=\"%6\" status=\"%7\" "
                                "shortcut=\"%8\"")
                     .arg(pathOf(a), a->text(), yesNo(a->isEnabled()), yesNo(a->isCheckable()), yesNo(a->isChecked()),
                          a->toolTip(), a->statusTip(), a->shortcut().toString());
    }
    return lines;
}

QStringList timerLines(const MainWindow &w)
{
    QStringList lines;
    for (const QTimer *t : w.findChildren<QTimer *>()) {
        if (t->objectName().isEmpty())
            continue;
        // The type is written as the Qt::TimerType number, 0 for a precise timer and 1 for a
        // coarse one. A timer recreated without its type would therefore show up here even if its
        // interval were right.
        lines << QStringLiteral("timer %1 active=%2 interval=%3 singleShot=%4 type=%5")
                     .arg(pathOf(t), yesNo(t->isActive()))
                     .arg(t->interval())
                     .arg(yesNo(t->isSingleShot()))
                     .arg(int(t->timerType()));
    }
    return lines;
}

QStringList graphLines(const GraphWidget &g)
{
    // These lines are added to the state after the sorting, so they stay in the order written
    // here: the X axis, the Y axis, the graph as a whole, then cursors 1 and 2.
    QStringList lines;
    for (const auto &[axis, name] : {std::pair{GraphAxis::X, "X"}, std::pair{GraphAxis::Y, "Y"}})
        lines << QStringLiteral("graph axis %1 range=%2..%3 automatic=%4 caption=\"%5\" format=\"%6\" grid=%7")
                     .arg(QLatin1String(name))
                     .arg(g.axisMinimum(axis))
                     .arg(g.axisMaximum(axis))
                     .arg(yesNo(g.axisAutomatic(axis)), g.axisCaption(axis), g.axisLabelFormat(axis),
                          yesNo(g.axisGridLines(axis)));
    const GraphColours c = g.colours();
    // Colours are written as hexadecimal padded with zeros to six digits, so the value 255 reads
    // "0000ff". Without the padding, values of different size would be hard to compare by eye in
    // the file.
    lines << QStringLiteral("graph points=%1 mode=%2 width=%3 line=%4 point=%5 fill=%6 colours=%7,%8,%9,%10")
                 .arg(g.pointCount())
                 .arg(int(g.graphMode()))
                 .arg(g.lineWidth())
                 .arg(int(g.lineStyle()))
                 .arg(int(g.pointStyle()))
                 .arg(yesNo(g.fillToBase()))
                 .arg(c.background, 6, 16, QLatin1Char('0'))
                 .arg(c.plotArea, 6, 16, QLatin1Char('0'))
                 .arg(c.plotLine, 6, 16, QLatin1Char('0'))
                 .arg(c.plotFill, 6, 16, QLatin1Char('0'));
    for (int cursor = 1; cursor <= 2; ++cursor)
        lines << QStringLiteral("graph cursor %1 visible=%2").arg(cursor).arg(yesNo(g.cursorVisible(cursor)));
    return lines;
}

QStringList startUpState(const WindowRig &rig)
{
    const MainWindow &w = *rig.window;
    QStringList lines;
    lines << QStringLiteral("window %1 title=\"%2\" state=%3 enabled=%4")
                 .arg(w.objectName(), w.windowTitle())
                 .arg(int(w.windowState()))
                 .arg(yesNo(w.isEnabled()));
    QStringList sorted = widgetLines(w) + actionLines(w) + timerLines(w);
    // findChildren() follows the order in which children were added to their parents. Sorting
    // removes that order, so creating the same widgets, actions and timers in another sequence
    // leaves the state equal, while a changed, missing or extra object still alters it.
    std::sort(sorted.begin(), sorted.end());
    lines << sorted;
    lines << graphLines(*panel<GraphWidget>(w, "GRAPH_CWGraph"));

    const RunState &run = w.runState();
    lines << QStringLiteral("run RUNNING=%1 STOPPED=%2 NEW_READING=%3 MINMAX_RESET=%4 COM_PORT=%5")
                 .arg(yesNo(run.RUNNING), yesNo(run.STOPPED), yesNo(run.NEW_READING), yesNo(run.MINMAX_RESET))
                 .arg(run.COM_PORT);
    const SampleBuffer &buffer = w.sampleBuffer();
    lines << QStringLiteral("buffer BLOCK_POS=%1 BLOCK_COUNT=%2 BUFFER_FULL=%3")
                 .arg(buffer.BLOCK_POS)
                 .arg(buffer.BLOCK_COUNT)
                 .arg(yesNo(buffer.BUFFER_FULL));
    // The link's counters make side effects of start-up visible: a port opened and closed again
    // would end with the same open flag, but with other numbers for opens and closes.
    lines << QStringLiteral("port open=%1 number=%2 settings=\"%3\" thresholds=%4 opens=%5 closes=%6 discards=%7")
                 .arg(yesNo(rig.link.isOpen()))
                 .arg(rig.link.portNumber())
                 .arg(rig.link.settingsGiven.join(QLatin1Char('|')))
                 .arg(rig.link.thresholdsSet.size())
                 .arg(rig.link.openCalls)
                 .arg(rig.link.closeCalls)
                 .arg(rig.link.discardCalls);
    lines << QStringLiteral("dialogs shown=%1").arg(rig.dialogs.messages.size());
    return lines;
}

}  // namespace

class MainWindowStartUpTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Multimedia comes with the alarm's player, at the first alarm: the window is made and shown
    // without it.
    void soundLibrariesWaitForTheFirstAlarm()
    {
        // The check looks at the whole process, and a library loaded by an earlier test would
        // still be mapped. Qt Test runs the slots in the order of their declaration, so this one
        // stays first.
        WindowRig rig;
        rig.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(rig.window.get()));
        QFile maps(QStringLiteral("/proc/self/maps"));
        QVERIFY(maps.open(QIODevice::ReadOnly));
        // Linux lists the mapped files in /proc/self/maps. Searching for part of the name finds
        // the library whatever version suffix and folder follow or precede it.
        QVERIFY(!maps.readAll().contains("libQt6Multimedia"));
    }

    void stateAfterStartUpIsUnchanged()
    {
        WindowRig rig;
        const QStringList state = startUpState(rig);

        QFile file(kStateFile);
        // The conversion gives 0 for a variable that is unset or not a number, so an ordinary run
        // goes on to the comparison.
        if (qEnvironmentVariableIntValue("VANTREL_WRITE_START_UP_STATE") == 1) {
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write((state.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            // Skipping leaves the test here, so a freshly written file is not compared with the
            // state it was just made from, and the run does not count as a pass.
            QSKIP("state written afresh");
        }
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(kStateFile));
        const QStringList expected = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // The loop runs to the longer of the two lists, and value(i) gives an empty string past
        // the end of a list. A line too many or too few is thus compared with "" and fails. With
        // 120 lines against 118, index 118 is the first to fail.
        for (int i = 0; i < std::max(state.size(), expected.size()); ++i)
            QCOMPARE(state.value(i), expected.value(i));
    }
};

QTEST_MAIN(MainWindowStartUpTest)
#include "main_window_start_up_test.moc"
