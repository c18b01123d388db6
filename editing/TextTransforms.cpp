/*
 * Maps characters through their Windows-1252 codes for case changes, word splitting and
 * capitalising. Each character goes to its code with cp1252::fromUnicode; a negative result means
 * the code page cannot hold it, and the character is left alone. Mapped codes come back through
 * cp1252::toUnicode. CountWords and CapitaliseText build on these maps and on isWordSeparator, and
 * dateTimeText formats with the given locale.
 */
#include "editing/TextTransforms.h"

#include "platform/CodePage1252.h"

namespace nib {

namespace {

// Case partners by Windows-1252 code: a-z, the accented letters 224-254 (but for the
// division sign) and the four letters of the 0x80 block. Codes without a partner map
// to themselves: ß and µ stay as they are.
int upperCode(int code) {
    // Upper case lies 32 codes below lower case: 97 becomes 65, and 224 becomes 192; 247 has no
    // partner.
    if ((code >= 'a' && code <= 'z') || (code >= 224 && code <= 254 && code != 247))
        return code - 32;
    switch (code) {
    case 0x9A:
        return 0x8A; // š
    case 0x9C:
        return 0x8C; // œ
    case 0x9E:
        return 0x8E; // ž
    case 0xFF:
        return 0x9F; // ÿ
    }
    return code;
}

int lowerCode(int code) {
    // The mirror of upperCode: 65 becomes 97, and 192 becomes 224; 215 is skipped as 247 is there.
    if ((code >= 'A' && code <= 'Z') || (code >= 192 && code <= 222 && code != 215))
        return code + 32;
    switch (code) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    }
    return code;
}

QChar mapped(QChar c, int (*map)(int)) {
    const int code = cp1252::fromUnicode(c);
    // A negative code means the character is outside the code page, so it is returned unchanged.
    return code < 0 ? c : cp1252::toUnicode(static_cast<unsigned char>(map(code)));
}

QString mappedText(const QString& text, int (*map)(int)) {
    QString out = text;
    for (QChar& c : out)
        c = mapped(c, map);
    return out;
}

// The long time format of the user's settings has no time zone; Qt's adds one ('t').
QString withoutTimeZone(const QString& format) {
    QString out;
    bool quoted = false;
    for (QChar c : format) {
        // A quote opens or closes a literal, and a 't' inside quotes is kept; simplified() then
        // drops the space left before the removed 't'.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        out += c;
    }
    return out.simplified();
}

} // namespace

bool isWordSeparator(QChar c) {
    const int code = cp1252::fromUnicode(c);
    // Characters outside the code page are never separators, so they become part of words.
    if (code < 0) return false;
    if (code <= 32) return true;
    switch (code) {
    case '(':
    case ')':
    case ',':
    case '.':
    case '/':
    case ':':
    case ';':
    case '?':
    case '\\':
        return true;
    }
    return false;
}

bool isCapitalisable(QChar c) {
    const int code = cp1252::fromUnicode(c);
    if (code >= 'a' && code <= 'z') return true;
    switch (code) {
    case 224:
    case 226:
    case 228:
    case 231:
    case 232:
    case 233:
    case 234:
    case 235:
    case 238:
    case 239:
    case 244:
    case 246:
    case 249:
    case 251:
    case 252:
        return true;
    }
    return false;
}

// Example: "  one, two." holds 2 words, because spaces, commas and full stops separate them.
int CountWords(const QString& text) {
    int count = 0;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        while (i < n && isWordSeparator(text[i]))
            ++i;
        if (i >= n) break;
        ++count;
        while (i < n && !isWordSeparator(text[i]))
            ++i;
    }
    return count;
}

QString CapitaliseText(const QString& text) {
    // Lowering first brings down capitals that are not at a word start.
    QString t = lowerCase(text);
    bool atStart = true;
    for (QChar& c : t) {
        if (atStart && isCapitalisable(c)) c = mapped(c, upperCode);
        // Only a plain space starts a new word here, not a tab or a line end; "jean-paul" becomes
        // "Jean-paul".
        atStart = c == QLatin1Char(' ');
    }
    return t;
}

QString upperCase(const QString& text) {
    return mappedText(text, upperCode);
}
QString lowerCase(const QString& text) {
    return mappedText(text, lowerCode);
}

QString dateTimeText(const QDateTime& when, const QLocale& locale) {
    const QString date = locale.toString(when.date(), QLocale::ShortFormat);
    const QTime time = when.time();
    // Midnight to the second gives the date alone; milliseconds are not checked.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) return date;
    return date + QLatin1Char(' ') +
           locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

} // namespace nib
