#pragma once
// Windows that fit the screen they open on, and labels that a long path cannot widen: a window sized
// for a desktop must still fit an 800 x 600 screen or a large one at twice the scale, and a path of
// thousands of characters (a link's target, a typed entry) must not carry the buttons off the screen.
#include <QLabel>
#include <QRect>
#include <QSize>
#include <QString>

namespace vantrel {

// `wanted`, made smaller where `available` (a screen's room without its panels) has less: the window
// then takes at most nine tenths of each side, so its frame fits too.
QSize sizeWithin(QSize wanted, const QRect &available);
// Resizes a window to `wanted`, within the room of the screen it opens on.
void resizeWithinScreen(QWidget *window, QSize wanted);

// The longest word a wrapped message shows whole; a longer one, most often a path, loses its middle.
inline constexpr int kLongestShownWord = 100;
// `text` with each word longer than maxChars cut to maxChars characters, "…" standing for its middle.
QString withLongWordsCut(const QString &text, int maxChars = kLongestShownWord);
// Makes a wrapping label one whose width its text never sets, so that a word that cannot wrap is cut
// where the label ends instead of widening the window.
void keepWidthFromText(QLabel *label);
// Sets such a label's text with its long words cut; the whole text is its tooltip when something was cut.
void setCutText(QLabel *label, const QString &text);

// A label of one line, cut in its middle to the width it is given, the whole text in its tooltip when
// cut. text() stays the whole text, and so does the name a screen reader reads.
class ElidedLabel final : public QLabel {
public:
    explicit ElidedLabel(QWidget *parent = nullptr) : QLabel(parent) {}
    void setText(const QString &text);
    // What is drawn at the label's width now.
    QString shownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showWholeTextAsTip();
};

}  // namespace vantrel
