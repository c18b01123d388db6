#pragma once
// The frame of the program's small dialogs: a title and a close button, not resizable.

#include <Qt>

namespace nib {

inline constexpr Qt::WindowFlags kFixedDialogFlags =
    Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;

} // namespace nib
