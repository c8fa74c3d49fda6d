#include "ui/quiet_scroll_bar.h"

#include <QEvent>
#include <QScreen>
#include <QTest>

using namespace vantrel;

namespace {

class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        paints += event->type() == QEvent::Paint;
        return false;
    }
};

// A log's bar: at the end of a range that grows by one a line.
struct LogBar {
    QuietScrollBar bar{Qt::Vertical};
    PaintCounter counter;
    LogBar()
    {
        // As the log's, and away from the pointer, which would light the part under it.
        bar.setAutoFillBackground(true);
        bar.move(100, 50);
        bar.resize(17, 300);
        bar.setRange(0, 0);
        bar.show();
        QVERIFY(QTest::qWaitForWindowExposed(&bar));
        bar.installEventFilter(&counter);
    }
    // The look's check, then the repaint it may ask for.
    static void settle()
    {
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    int paintsWhile(int from, int to)
    {
        counter.paints = 0;
        for (int n = from; n <= to; ++n) {
            bar.setRange(0, n);
            bar.setValue(n);
            settle();
        }
        return counter.paints;
    }
};

}  // namespace

class QuietScrollBarTest : public QObject {
    Q_OBJECT
private slots:
    // Early in a log every line moves the slider; thousands of lines on, a line moves it by less than a
    // pixel and the bar stays as it is, but the moves add up and show once they reach a pixel.
    void repaintsOnlyWhenTheSliderMoves()
    {
        LogBar log;
        QCOMPARE(log.paintsWhile(1, 20), 20);
        const int late = log.paintsWhile(20000, 21000);
        QVERIFY2(late > 0 && late < 50, qPrintable(QString::number(late)));
    }

    // Whatever it skipped, and drawn as it is, the screen shows what a plain bar at the same range and
    // value draws, at either end and between, after a resize and with nothing left to scroll.
    void showsWhatAPlainBarShows_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("height");
        QTest::newRow("at the end") << 21000 << 21000 << 300;
        QTest::newRow("at the start") << 21000 << 0 << 300;
        QTest::newRow("between") << 21000 << 7000 << 300;
        QTest::newRow("resized") << 21000 << 21000 << 180;
        QTest::newRow("nothing to scroll") << 0 << 0 << 300;
        // The bar is drawn in bands of rows: as tall as the log's on a large screen, and a band and a row.
        QTest::newRow("tall") << 21000 << 7000 << 841;
        QTest::newRow("a band and a row") << 21000 << 21000 << 96;
    }
    void showsWhatAPlainBarShows()
    {
        QFETCH(int, maximum);
        QFETCH(int, value);
        QFETCH(int, height);
        LogBar log;
        log.paintsWhile(20000, 21000);
        log.bar.setRange(0, maximum);
        log.bar.setValue(value);
        log.bar.resize(17, height);
        QScrollBar plain(Qt::Vertical);
        // Beside the other: a screen grab takes whatever window is uppermost there.
        plain.move(log.bar.geometry().right() + 50, log.bar.y());
        plain.resize(17, height);
        plain.setAutoFillBackground(true);
        plain.setRange(0, maximum);
        plain.setValue(value);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        LogBar::settle();
        auto screenOf = [height](QWidget &w) {
            return w.screen()->grabWindow(w.winId(), 0, 0, 17, height).toImage().convertToFormat(QImage::Format_RGB32);
        };
        QCOMPARE(screenOf(log.bar), screenOf(plain));
    }
};

QTEST_MAIN(QuietScrollBarTest)
#include "quiet_scroll_bar_test.moc"
