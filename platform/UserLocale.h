#pragma once
// The program speaks French: Qt's own dialogs are translated, and dates and numbers
// follow the user's locale unless the system has none (C or POSIX), then French.

#include <QLocale>

class QCoreApplication;

namespace nib {

// The system locale, or French (France) when the system's is C or POSIX.
QLocale userLocale();
QLocale userLocaleOf(const QLocale& system);

// Makes userLocale() the default locale and loads Qt's French translations (colour,
// font, print and file dialogs, message-box buttons) when they are installed.
void installFrenchUserInterface(QCoreApplication& app);

} // namespace nib
