#pragma once
#include <QProgressBar>

// The bar of the progress panel: a fraction from 0 to 1, shown at once when it changes.
class GaugeView : public QProgressBar {
public:
    explicit GaugeView(QWidget* parent = nullptr);

    // Fractions above 1 show a full bar (and below 0 an empty one).
    void setPercentage(float fraction);
    float percentage() const { return percentage_; }
    void setBorderStyle(int type);
    int borderType() const { return borderType_; }

    bool isIndeterminate() const { return indeterminate_; }
    void setIndeterminate(bool flag);

    static constexpr int Steps = 10000;

private:
    float percentage_ = 0;
    int borderType_ = 0;
    bool indeterminate_ = false;
};
