#pragma once
// How running text falls into the words a spelling dictionary is asked about, with the
// rules French needs: elisions on either apostrophe (l’, qu’, d’ …), hyphenated words,
// no-break and narrow no-break spaces as separators, numbers and links left alone.

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace nib {

struct WordSpan {
    qsizetype start = 0;
    qsizetype length = 0;
    friend bool operator==(const WordSpan&, const WordSpan&) = default;
};

// The words of one paragraph to check, in order. Apostrophes and hyphens join letters on
// both sides; words holding a digit, and links or mail addresses, are not returned.
QList<WordSpan> splitWords(QStringView text);

// Length of an elided article or conjunction at the word's start, apostrophe included
// ("l’homme" gives 2, "qu'il" 3, "aujourd’hui" 0).
qsizetype elidedPrefixLength(QStringView word);

// The word with typographic apostrophes as the dictionaries spell them (').
QString plainApostrophes(QStringView word);

// What replaces word when the user picks suggestion: the elided prefix the user typed stays,
// and the apostrophe keeps the user's form.
QString replacementKeepingPrefix(QStringView word, QStringView suggestion);

// Whether a word is spelt right, given what the dictionary knows of single forms: the whole
// word, else the word after its elided prefix, else each part of a hyphenated word.
bool wordAccepted(QStringView word, const std::function<bool(const QString&)>& known);

} // namespace nib
