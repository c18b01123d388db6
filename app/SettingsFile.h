#pragma once
// The keys of "nib.ini": what is read at start, at creation and at the first showing,
// and what the closing main window writes, in the file's reading and writing orders.

#include "dialogs/UserSettings.h"

#include <QRect>

namespace nib {

class ProfileFile;

// The restored window rectangle by its edges, in screen pixels.
struct WindowPlacement {
    int top = 0, left = 0, right = 0, bottom = 0;

    bool stored() const { return top + left + right + bottom != 0; }
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
    static WindowPlacement fromRect(const QRect& r) {
        return {r.top(), r.left(), r.left() + r.width(), r.top() + r.height()};
    }
};

// Read at program start, before any window exists.
bool readInstanceSetting(const ProfileFile& file);
// Read when the main window is created.
WindowPlacement readWindowPlacement(const ProfileFile& file);
// Everything else, read when the main window is first shown. Recent files whose file no
// longer exists are left out.
UserSettings readUserSettings(const ProfileFile& file);

// Every key, in the writing order; the first write the system refuses raises NibError
// and the remaining keys are not written.
void writeSettings(ProfileFile& file, const WindowPlacement& placement,
                   const UserSettings& settings);

} // namespace nib
