#pragma once
// A grid of the 16 standard colours, 8 columns by 2 rows. The left mouse button picks
// the text colour, the right one the background colour; either change raises changed().

#include <QColor>
#include <QWidget>

#include <array>

namespace nib {

class ColorGrid : public QWidget {
    Q_OBJECT
public:
    static const std::array<QColor, 16>& colors();
    // The cell holding a colour, or -1 when it is none of the 16.
    static int indexOf(const QColor& color);

    explicit ColorGrid(QWidget* parent = nullptr);

    int foregroundIndex() const { return foreground_; }
    int backgroundIndex() const { return background_; }
    // -1 chooses no cell. These do not raise changed(): they mirror a stored setting.
    void setForegroundIndex(int index);
    void setBackgroundIndex(int index);
    QColor foregroundColor() const; // invalid when no cell is chosen
    QColor backgroundColor() const;

    // The cell under a point of the widget, or -1.
    int cellAt(const QPoint& point) const;
    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QRect cellRect(int index) const;

    int foreground_ = 0;
    int background_ = 15;
};

} // namespace nib
