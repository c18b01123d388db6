/*
 * Scans a paragraph once into word spans, dropping runs with a digit or overlapping a link from
 * findUrls, then handles single words: the elided prefix from elidedPrefixLength is kept when a
 * suggestion is applied and stripped when the dictionary is asked again, and apostrophes are
 * folded to ASCII before every dictionary query.
 */
#include "editing/spelling/WordSplit.h"

#include "richedit/UrlDetection.h"

#include <array>

namespace nib {

namespace {

// Adding a form here changes splitting, elision and suggestion rewriting at once.
bool isApostrophe(QChar c) {
    return c == u'\'' || c == u'\u2019' || c == u'\u02BC';
}

bool isHyphen(QChar c) {
    return c == u'-' || c == u'\u2011';
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

// Spans are half-open, so a word that merely touches a link, starting right where it ends, does
// not count as inside it.
bool insideUrl(const QList<UrlMatch>& urls, qsizetype start, qsizetype end) {
    for (const UrlMatch& u : urls)
        if (start < u.start + u.length && u.start < end) return true;
    return false;
}

} // namespace

QList<WordSpan> splitWords(QStringView text) {
    QList<WordSpan> words;
    const QList<UrlMatch> urls = findUrls(text);
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        const qsizetype start = i;
        bool digit = false;
        while (i < n) {
            if (isWordChar(text[i])) {
                // One digit anywhere drops the whole run, as in "A4".
                digit = digit || text[i].isDigit();
                ++i;
            } else if ((isApostrophe(text[i]) || isHyphen(text[i])) && i + 1 < n &&
                       isWordChar(text[i + 1])) {
                // A joiner is taken only before a word character: "rock'" ends before its quote,
                // and "l’homme-là" stays one span of 10.
                ++i;
            } else {
                break;
            }
        }
        // A dotted or slashed run next to the word belongs to something else (a host name,
        // a path); links themselves are found by the link rules.
        if (!digit && !insideUrl(urls, start, i)) words.append({start, i - start});
    }
    return words;
}

qsizetype elidedPrefixLength(QStringView word) {
    static const std::array<QStringView, 16> elisions = {
        u"l",  u"d",     u"j",      u"m",      u"n",      u"s",      u"t",      u"c",
        u"qu", u"jusqu", u"lorsqu", u"puisqu", u"quoiqu", u"presqu", u"quelqu", u"entr"};
    // Only the first apostrophe counts: "qu'aujourd'hui" gives 3, and "qu'" gives 0, leaving no
    // empty stem.
    for (qsizetype i = 0; i < word.size(); ++i) {
        if (!isApostrophe(word[i])) continue;
        if (i + 1 >= word.size()) return 0;
        const QStringView head = word.left(i);
        for (QStringView e : elisions)
            if (head.compare(e, Qt::CaseInsensitive) == 0) return i + 1;
        return 0;
    }
    return 0;
}

QString plainApostrophes(QStringView word) {
    QString s = word.toString();
    for (QChar& c : s)
        if (isApostrophe(c)) c = u'\'';
    return s;
}

QString replacementKeepingPrefix(QStringView word, QStringView suggestion) {
    QChar apostrophe = u'\'';
    for (QChar c : word)
        if (isApostrophe(c)) {
            apostrophe = c;
            break;
        }
    QString s = suggestion.toString();
    for (QChar& c : s)
        if (isApostrophe(c)) c = apostrophe;
    const qsizetype prefix = elidedPrefixLength(word);
    if (prefix == 0) return s;
    const QStringView typed = word.left(prefix);
    // A suggestion that already carries the same elision keeps the user's spelling of it.
    if (plainApostrophes(QStringView(s).left(prefix))
            .compare(plainApostrophes(typed), Qt::CaseInsensitive) == 0)
        return typed.toString() + s.mid(prefix);
    // "L’hommme" with suggestion "l'homme" gets "L’homme" from the branch above; with suggestion
    // "homme" the prefix is added here, also giving "L’homme".
    return typed.toString() + s;
}

bool wordAccepted(QStringView word, const std::function<bool(const QString&)>& known) {
    const QString plain = plainApostrophes(word);
    if (known(plain)) return true;
    // Measured on word but cut from plain, which keeps every index because folding swaps single
    // characters.
    const qsizetype prefix = elidedPrefixLength(word);
    const QString stem = plain.mid(prefix);
    if (prefix > 0 && known(stem)) return true;
    if (!stem.contains(u'-') && !stem.contains(u'\u2011')) return false;
    // Each part alone, and a trailing part as the dictionaries list them ("-moi", "-t-il").
    QString rest = stem;
    rest.replace(u'\u2011', u'-');
    const QStringList parts = rest.split(u'-');
    // "a-t-il" passes when "a" and "-t-il" are known though "t" alone is not; an empty part, from
    // a doubled hyphen, fails the word.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (parts[i].isEmpty()) return false;
        if (known(parts[i])) continue;
        if (i > 0 && known(u'-' + parts[i])) continue;
        if (i > 0 && known(u'-' + parts.mid(i).join(u'-'))) return true;
        return false;
    }
    return true;
}

} // namespace nib
