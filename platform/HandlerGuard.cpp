/*
 * Shows an escaped exception in the error box: a NibError by its own text, any other exception by
 * what().
 */
#include "platform/HandlerGuard.h"

namespace nib {

void showUncaught(const std::exception& e) {
    if (auto* nibError = dynamic_cast<const NibError*>(&e))
        prompter().error(nibError->text());
    else
        prompter().error(QString::fromUtf8(e.what()));
}

} // namespace nib
