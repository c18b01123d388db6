#pragma once
// Every command handler runs through guarded(): an error it raises ends the command
// and is shown in the error box instead of crossing the event loop.

#include "platform/Errors.h"
#include "platform/Prompter.h"

#include <QApplication>

#include <exception>
#include <utility>

namespace nib {

void showUncaught(const std::exception& e);

template <class F> void guarded(F&& handler) {
    try {
        std::forward<F>(handler)();
    } catch (const std::exception& e) {
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        showUncaught(e);
    }
}

} // namespace nib
