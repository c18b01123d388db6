/*
 * Picks the program's locale, French (France) when the system reports C, and installs Qt's French
 * translation when it loads.
 */
#include "platform/UserLocale.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace nib {

QLocale userLocaleOf(const QLocale& system) {
    if (system.language() == QLocale::C) return QLocale(QLocale::French, QLocale::France);
    return system;
}

QLocale userLocale() {
    return userLocaleOf(QLocale::system());
}

void installFrenchUserInterface(QCoreApplication& app) {
    QLocale::setDefault(userLocale());
    // Parented to the application so it lives as long as it; deleted at once when loading fails.
    auto* translator = new QTranslator(&app);
    if (translator->load(QStringLiteral("qtbase_fr"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace nib
