/*
 * Asks for passwords through the prompter and turns them into cipher keys with PasswordToKey,
 * overwriting the typed text once it is used. Opening asks once. Saving asks twice and loops,
 * showing an error, until both entries match, a key can be made, and usableKey accepts it.
 */
#include "workspace/PasswordQuestions.h"

#include "container/PasswordKey.h"
#include "formats/ProtectedDocument.h"
#include "platform/Prompter.h"

namespace nib {

namespace {

const QString kCaption = QStringLiteral("Mot de passe");

// Overwrites the typed text before its memory is released.
void wipe(QString& text) {
    // The text is filled with spaces first, so its characters are overwritten before clear
    // releases the buffer.
    text.fill(QLatin1Char(' '));
    text.clear();
}

std::optional<std::string> keyOf(QString& password) {
    const QByteArray utf8 = password.toUtf8();
    std::optional<std::string> key = PasswordToKey(std::string_view(utf8.data(), utf8.size()));
    // The password is wiped whether or not a key came out of it.
    wipe(password);
    return key;
}

void refuse(const QString& why) {
    prompter().message(MessageKind::Error, QStringLiteral("Erreur"), why, ButtonOk);
}

} // namespace

std::string askKeyToOpen(const QString& prompt) {
    std::optional<QString> typed = prompter().input(kCaption, prompt, QString(), true);
    if (!typed) return {};
    // A password that yields no key gives the empty key, just as a cancel does.
    return keyOf(*typed).value_or(std::string());
}

std::optional<std::string> askKeyToSave() {
    for (;;) {
        std::optional<QString> first = prompter().input(kCaption, QString(), QString(), true);
        if (!first) return std::nullopt;
        std::optional<QString> second = prompter().input(
            kCaption, QStringLiteral("Confirmez le mot de passe :"), QString(), true);
        if (!second) {
            // Cancelling the confirmation wipes the first entry before giving up.
            wipe(*first);
            return std::nullopt;
        }
        const bool same = *first == *second;
        // The confirmation is no longer needed once compared; the first entry stays for keyOf,
        // which wipes it.
        wipe(*second);
        if (!same) {
            wipe(*first);
            refuse(QStringLiteral("Les deux mots de passe ne sont pas identiques."));
            continue;
        }
        std::optional<std::string> key = keyOf(*first);
        if (!key) {
            refuse(QStringLiteral("Ce mot de passe contient des caractères qui ne peuvent pas "
                                  "servir de clé.\nChoisissez-en un autre."));
            // Both entries are already wiped here, and the loop starts over with two fresh
            // questions.
            continue;
        }
        if (!usableKey(*key)) {
            refuse(QStringLiteral("Ce mot de passe ne peut pas servir de clé.\n"
                                  "Choisissez-en un autre."));
            continue;
        }
        return key;
    }
}

} // namespace nib
