#pragma once
// The ruler above the pages: first-line, left and right indent markers in whole points.

#include <QWidget>

namespace nib {

class Trruler : public QWidget {
    Q_OBJECT
public:
    enum class Marker { First, Left, Right };

    explicit Trruler(QWidget* parent = nullptr);

    int firstIndent() const { return first_; }
    int leftIndent() const { return left_; }
    int rightIndent() const { return right_; }
    // Sets the three values without raising tabChange.
    void setIndents(int first, int left, int right);

    QSize sizeHint() const override;

signals:
    // After the user dropped a marker.
    void tabChange(nib::Trruler::Marker marker, int value);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    int first_ = 4, left_ = 0, right_ = 7;
};

} // namespace nib
