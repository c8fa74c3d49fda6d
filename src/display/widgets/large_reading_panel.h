#pragma once
// The large reading drawn: the value, its unit, AC or DC and the annunciators of the LCD, lettered as
// large as the panel allows, and the run's minimum, maximum and mean beneath them. The lettering
// follows the panel's size; in an alarm the text turns from the LCD's green to red.
#include <QFrame>

class QLabel;

namespace vantrel {

struct LargeReading;

class LargeReadingPanel final : public QFrame {
    Q_OBJECT
public:
    explicit LargeReadingPanel(QWidget *parent = nullptr);

    void apply(const LargeReading &reading);
    // Everything but the figures empty, as the LCD is at start-up and after Clear memory.
    void blank();
    // The run's figures, one a line as the statistics note writes them; none: no line.
    void setFigures(const QStringList &lines);
    void setAlarm(bool on);
    bool inAlarm() const { return alarm_; }

    QLabel *value;
    QLabel *unit;
    QLabel *acDc;
    QLabel *annunciators;
    QLabel *figures;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fitFonts();
    void fitFigures();

    bool alarm_ = false;
};

}  // namespace vantrel
