#pragma once
// Up-down arrows attached to a line edit: step its integer text within a range.

#include <QWidget>

class QLineEdit;
class QToolButton;

namespace nib {

class UpDown : public QWidget {
    Q_OBJECT
public:
    UpDown(QLineEdit* buddy, int minimum, int maximum, QWidget* parent = nullptr);

    int position() const;
    void setPosition(int value); // writes the buddy's text
    int minimum() const { return min_; }
    int maximum() const { return max_; }
    void stepBy(int steps); // no wrapping

private:
    QLineEdit* buddy_;
    int min_, max_;
};

} // namespace nib
