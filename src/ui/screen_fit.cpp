/*
 * Holds windows to the room of their screen and shortens text that is too long by cutting out its
 * middle. The free functions act once on the window or label they are given, while ElidedLabel
 * keeps the whole text, works out the cut at each paint, and renews its tooltip when its text or
 * size changes.
 */
#include "ui/screen_fit.h"

#include <QGuiApplication>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <algorithm>

namespace vantrel {

namespace {

// Wide enough for a path of the usual length; what is longer is cut, not widened for.
constexpr int kPreferredChars = 48;
constexpr int kLeastChars = 8;

}  // namespace

QSize sizeWithin(QSize wanted, const QRect &available)
{
    // No known room means no limit.
    if (!available.isValid())
        return wanted;
    // On 800 x 600 a wanted 1000 x 500 becomes 720 x 500: each side is limited on its own.
    return {std::min(wanted.width(), available.width() * 9 / 10),
            std::min(wanted.height(), available.height() * 9 / 10)};
}

void resizeWithinScreen(QWidget *window, QSize wanted)
{
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    window->resize(screen ? sizeWithin(wanted, screen->availableGeometry()) : wanted);
}

QString withLongWordsCut(const QString &text, int maxChars)
{
    static const QRegularExpression word(QStringLiteral("\\S+"));
    QString cut;
    qsizetype done = 0;
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.capturedLength() <= maxChars)
            continue;
        const QString w = m.captured();
        // The ellipsis takes one character: a limit of 100 leaves 49 before it and 50 after.
        const int head = (maxChars - 1) / 2;
        const int tail = maxChars - 1 - head;
        cut += text.mid(done, m.capturedStart() - done) + w.left(head) + QChar(0x2026) + w.right(tail);
        done = m.capturedEnd();
    }
    // A word that was cut ends past 0, so 0 means that nothing was.
    return done == 0 ? text : cut + text.mid(done);
}

void keepWidthFromText(QLabel *label)
{
    QSizePolicy policy = label->sizePolicy();
    policy.setHorizontalPolicy(QSizePolicy::Ignored);
    label->setSizePolicy(policy);
}

void setCutText(QLabel *label, const QString &text)
{
    const QString cut = withLongWordsCut(text);
    label->setText(cut);
    // An empty tooltip also clears one left by an earlier text.
    label->setToolTip(cut == text ? QString() : text);
}

// Hides QLabel's setText, which is not virtual: a call through a QLabel pointer would leave the
// tooltip as it was.
void ElidedLabel::setText(const QString &text)
{
    QLabel::setText(text);
    showWholeTextAsTip();
}

QString ElidedLabel::shownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const
{
    QSize hint = QLabel::sizeHint();
    hint.setWidth(std::min(hint.width(), fontMetrics().averageCharWidth() * kPreferredChars));
    return hint;
}

QSize ElidedLabel::minimumSizeHint() const
{
    QSize hint = QLabel::minimumSizeHint();
    hint.setWidth(std::min(hint.width(), fontMetrics().averageCharWidth() * kLeastChars));
    return hint;
}

void ElidedLabel::paintEvent(QPaintEvent *)
{
    // QLabel's own painting is bypassed, since it would draw the whole text.
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    showWholeTextAsTip();
}

void ElidedLabel::showWholeTextAsTip()
{
    setToolTip(shownText() == text() ? QString() : text());
}

}  // namespace vantrel
