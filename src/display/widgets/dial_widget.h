#pragma once
// The analog gauge KNOB_ANALOG: a dial with one scale and named needles, drawn like a panel meter.
// "Pointer-1" is the reading, "Pointer-MAX" and "Pointer-MIN" mark full scale on the rim,
// "Pointer-FILLMAX" and "Pointer-FILLMIN" shade the scale from 0 to their value.
#include <QWidget>

#include <array>
#include <memory>

namespace vantrel {

// The needles' given names: the window sets each needle by its name.
inline constexpr char kReadingNeedle[] = "Pointer-1";
inline constexpr char kFullScaleMaxNeedle[] = "Pointer-MAX";
inline constexpr char kFullScaleMinNeedle[] = "Pointer-MIN";
inline constexpr char kFillMaxNeedle[] = "Pointer-FILLMAX";
inline constexpr char kFillMinNeedle[] = "Pointer-FILLMIN";

class DialWidget : public QWidget {
    Q_OBJECT
public:
    explicit DialWidget(QWidget *parent = nullptr);
    ~DialWidget() override;

    // An unknown name reads as 0 and is not stored.
    double needleValue(const QString &name) const;
    void setNeedleValue(const QString &name, double value);

    double scaleMinimum() const { return scaleMinimum_; }
    double scaleMaximum() const { return scaleMaximum_; }
    void setScaleMinimum(double value);
    void setScaleMaximum(double value);

    QSize sizeHint() const override;  // the design size, 2532 x 1452 twips
    QSize minimumSizeHint() const override;

signals:
    // A value really changed and a redraw was asked for; setting the value the dial already holds is silent.
    void changed();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int kNeedleCount = 5;
    bool store(double &field, double value);

    // The ring, its ticks and numbers, and where they stand: all a needle's move leaves as it was.
    struct Scale;
    const Scale &scale();
    std::unique_ptr<Scale> scale_;

    std::array<double, kNeedleCount> needles_{};
    double scaleMinimum_ = 0;
    double scaleMaximum_ = 10;
};

}  // namespace vantrel
