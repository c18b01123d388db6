#pragma once
// The ruler above the pages: a scale and three indent markers in whole points. The
// first-line marker is measured from the ruler's left end, the left marker from the
// first-line marker, the right marker from the ruler's right end. Dropping a marker
// that moved raises tabChange; setIndents never does.

#include <QWidget>

#include <optional>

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

    // Where a marker is drawn, in pixels from the ruler's left edge.
    int markerX(Marker marker) const;
    double pixelsPerPoint() const;
    // The page's display zoom (1 = actual size): the scale follows the text it measures.
    void setScale(double scale);

    QSize sizeHint() const override;

signals:
    // After the user dropped a marker somewhere else than where it was taken.
    void tabChange(nib::Trruler::Marker marker, int value);

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    std::optional<Marker> markerAt(const QPoint& pos) const;
    void dragTo(int x);
    int pointsAt(double pixels) const;
    void drawScale(class QPainter& p) const;

    int first_ = 4, left_ = 0, right_ = 7;
    double scale_ = 1.0;
    std::optional<Marker> dragged_;
    int pressFirst_ = 0, pressLeft_ = 0, pressRight_ = 0;
};

} // namespace nib
