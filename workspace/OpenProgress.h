#pragma once
// What the window shows while a document takes long to open: past half a second, a bar in
// the status bar with the part of the file read so far. Opening lets no event through (a
// half-read document must be neither drawn nor saved), so the bar draws itself at once.

#include "richedit/rtf/Rtf.h"

#include <QElapsedTimer>
#include <QString>

class QProgressBar;
class QStatusBar;
class QWidget;

namespace nib {

class OpenProgress {
public:
    // In statusBar, for the file named; the clock starts now. Nothing shows before delayMs.
    OpenProgress(QStatusBar* statusBar, const QString& fileName, int delayMs = 500);
    ~OpenProgress();
    OpenProgress(const OpenProgress&) = delete;
    OpenProgress& operator=(const OpenProgress&) = delete;

    // done: the part read, 0 to 1.
    void report(double done);
    // report, for the reader.
    ReadProgress reporter();
    bool shown() const { return box_ != nullptr; }
    int percent() const { return last_; }

private:
    QStatusBar* statusBar_;
    QString fileName_;
    int delayMs_;
    QElapsedTimer clock_;
    QElapsedTimer painted_;
    QWidget* box_ = nullptr;
    QProgressBar* bar_ = nullptr;
    int last_ = -1;
};

} // namespace nib
