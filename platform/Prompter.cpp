/*
 * Holds the process-wide Prompter in a function-local static and creates the Qt one on first use,
 * unless one was installed before. It adds helpers built on message(), and conversions between
 * Windows-style and Qt file filters.
 */
#include "platform/Prompter.h"

#include <QApplication>
#include <QFileInfo>
#include <QRegularExpression>

namespace nib {

namespace {
std::unique_ptr<Prompter>& current() {
    static std::unique_ptr<Prompter> p;
    return p;
}
} // namespace

Prompter& prompter() {
    auto& p = current();
    if (!p) p = makeQtPrompter();
    return *p;
}

std::unique_ptr<Prompter> installPrompter(std::unique_ptr<Prompter> p) {
    // The swap hands back whatever was held, which is null if no prompter had been used or
    // installed yet.
    std::swap(current(), p);
    return p;
}

void Prompter::error(const QString& text) {
    message(MessageKind::Error, QApplication::applicationDisplayName(), text, ButtonOk);
}

bool Prompter::confirmReplace(const QString& path) {
    // A missing path returns true without a dialog; any answer but Oui refuses.
    if (!QFileInfo::exists(path)) return true;
    return message(MessageKind::Confirmation, QStringLiteral("Confirmation"),
                   QStringLiteral("Le fichier %1 existe déjà.\nVoulez-vous le remplacer ?")
                       .arg(QFileInfo(path).fileName()),
                   ButtonYes | ButtonNo) == ButtonYes;
}

int filterIndexOf(const QStringList& filters, const QString& selected) {
    // A dialog that hides the patterns reports the name without its last "(...)".
    static const QRegularExpression patterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
    const QString wanted = selected.simplified();
    for (int i = 0; i < filters.size(); ++i) {
        const QString filter = filters[i].simplified();
        // Example: the filter "Texte (*.txt)" and a reported "Texte" match once the trailing
        // pattern group is removed, giving 1.
        if (filter == wanted || QString(filter).remove(patterns) == wanted) return i + 1;
    }
    return 0;
}

QString qtFilterFromWindows(const QString& windowsFilter) {
    const QStringList parts = windowsFilter.split(QLatin1Char('|'));
    QStringList filters;
    // Parts come in name/pattern pairs, and a trailing name without patterns is dropped.
    // "Texte|*.txt;*.doc" gives "Texte (*.txt *.doc)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        filters << QStringLiteral("%1 (%2)").arg(parts[i], patterns);
    }
    return filters.join(QStringLiteral(";;"));
}

} // namespace nib
