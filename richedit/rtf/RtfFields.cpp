#include "richedit/rtf/RtfFields.h"

#include <QStringList>

namespace nib::rtf {

namespace {

// Splits an instruction into words; quoted words keep their blanks.
QStringList instructionWords(const QString& instruction) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype i = 0; i < instruction.size(); ++i) {
        const QChar c = instruction[i];
        // A quote toggles quoting, is not kept and starts a word, so `ab"c d"e` gives the one word
        // "abc de" and a bare `""` gives an empty word.
        if (c == QLatin1Char('"')) {
            quoted = !quoted;
            inWord = true;
        } else if (!quoted && c.isSpace()) {
            if (inWord) words.append(word);
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('\\') && quoted && i + 1 < instruction.size() &&
                   (instruction[i + 1] == QLatin1Char('"') ||
                    instruction[i + 1] == QLatin1Char('\\'))) {
            word.append(instruction[++i]);
            inWord = true;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    if (inWord) words.append(word);
    return words;
}

} // namespace

QString hyperlinkTarget(const QString& instruction) {
    const QStringList words = instructionWords(instruction);
    // compare returns nonzero on a mismatch, so any first word other than HYPERLINK, in any letter
    // case, yields an empty target.
    if (words.isEmpty() || words.first().compare(QLatin1String("HYPERLINK"), Qt::CaseInsensitive))
        return {};
    QString target;
    QString bookmark;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& w = words[i];
        if (w.startsWith(QLatin1Char('\\')) && w.size() == 2) {
            const QChar sw = w[1].toLower();
            if (sw == QLatin1Char('l') && i + 1 < words.size())
                bookmark = words[++i];
            else if ((sw == QLatin1Char('o') || sw == QLatin1Char('t')) && i + 1 < words.size())
                ++i; // tooltip, target frame
        } else if (target.isEmpty()) {
            target = w;
        }
    }
    if (!bookmark.isEmpty()) target += QLatin1Char('#') + bookmark;
    return target;
}

QString hyperlinkInstruction(const QString& target) {
    QString escaped = target;
    // Backslashes are doubled first; escaping quotes first would double the backslash just put
    // before each quote.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QStringLiteral("HYPERLINK \"%1\"").arg(escaped);
}

} // namespace nib::rtf
