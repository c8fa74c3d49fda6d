#pragma once
// DIGIT_FRAME: the virtual LCD, a panel of labels that repeats what the meter's display shows.
#include <QFrame>

class QLabel;

namespace vantrel {

struct LcdState;

class LcdPanel final : public QFrame {
    Q_OBJECT
public:
    explicit LcdPanel(QWidget *parent);

    // Start-up state: minus sign and MIN hidden, every caption empty.
    void blank();
    // SHOW_LCD's labels for one accepted frame; the panel becomes visible again (Clear memory hides it).
    void apply(const LcdState &state);
    // While a logged sample is beyond a limit, the digits and the minus sign are drawn in the alarm
    // colour instead of the display's green; the annunciators keep theirs.
    void setAlarm(bool on);
    bool inAlarm() const { return alarm_; }

    QLabel *DIGIT_LBL;
    QLabel *NEG_LBL;
    QLabel *MODE_LBL;
    QLabel *FUNCTION_LBL;
    QLabel *MIN_LBL;
    QLabel *HOLD_LBL;
    QLabel *AUTO_LBL;
    QLabel *BATTERY_LBL;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    bool alarm_ = false;
};

}  // namespace vantrel
