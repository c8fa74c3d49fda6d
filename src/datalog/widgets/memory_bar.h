#pragma once
// The memory bar MEMORY_BAR: a slide indicator of the free part of the sample buffer, 0 to 100 %,
// captioned "Time Remain". The program sets its pointer value and its tooltip (the time remaining).
#include <QWidget>

namespace vantrel {

class MemoryBar : public QWidget {
    Q_OBJECT
public:
    explicit MemoryBar(QWidget *parent = nullptr);

    double value() const { return value_; }
    void setValue(double percent);  // drawn within 0..100; the value itself is kept as given

    QSize sizeHint() const override;  // the design size, 1452 x 1212 twips
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double value_ = 0;
};

}  // namespace vantrel
