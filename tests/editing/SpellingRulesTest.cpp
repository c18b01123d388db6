// How text falls into words for the dictionaries, and how a suggestion replaces a word.
#include "editing/spelling/WordSplit.h"

#include <QSet>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nib::test {
namespace {

std::vector<std::string> words(const QString& text) {
    std::vector<std::string> out;
    for (const WordSpan& w : splitWords(text))
        out.push_back(text.mid(w.start, w.length).toStdString());
    return out;
}

TEST(WordSplit, CutsTextTheWayFrenchNeeds) {
    struct Case {
        QString text;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        // Both apostrophes join an elision to its word; a closing quote does not.
        {QStringLiteral("l’homme qu'il voit"), {"l’homme", "qu'il", "voit"}},
        {QStringLiteral("aujourd’hui d’abord"), {"aujourd’hui", "d’abord"}},
        {QStringLiteral("'cité' fin’"), {"cité", "fin"}},
        // Hyphenated words stay whole; a dash between spaces is no hyphen.
        {QStringLiteral("peut-être dis-moi - non"), {"peut-être", "dis-moi", "non"}},
        // No-break and narrow no-break spaces separate words before ; : ! ?
        {QStringLiteral("Quoi\u202F? Oui\u00A0: bien\u202F!"), {"Quoi", "Oui", "bien"}},
        // Numbers and words holding digits are left alone.
        {QStringLiteral("le 14 juillet 1789, 2e étage, 3,5 kg"), {"le", "juillet", "étage", "kg"}},
        // Links and mail addresses are not words.
        {QStringLiteral("voir www.exemple.fr ou jean@exemple.fr ici"), {"voir", "ou", "ici"}},
        {QStringLiteral("lien https://nib.fr/aide?x=1 fin"), {"lien", "fin"}},
        // Letters beyond Latin, with combining marks, stay in one word.
        {QStringLiteral("e\u0301te\u0301 Ærø"), {"e\u0301te\u0301", "Ærø"}},
        {QString(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(words(c.text), c.words) << c.text.toStdString();
}

TEST(WordSplit, ElidedPrefixesAndSuggestionsKeepWhatTheUserTyped) {
    struct Prefix {
        QString word;
        qsizetype length;
    };
    const Prefix prefixes[] = {
        {QStringLiteral("l’homme"), 2},   {QStringLiteral("L'Homme"), 2},
        {QStringLiteral("qu’il"), 3},     {QStringLiteral("jusqu'ici"), 6},
        {QStringLiteral("lorsqu’on"), 7}, {QStringLiteral("aujourd’hui"), 0},
        {QStringLiteral("l’"), 0},        {QStringLiteral("homme"), 0},
    };
    for (const Prefix& p : prefixes)
        EXPECT_EQ(elidedPrefixLength(p.word), p.length) << p.word.toStdString();

    struct Replacement {
        QString word, suggestion, result;
    };
    const Replacement replacements[] = {
        // The dictionary's suggestion for the stem gets the user's elision back.
        {QStringLiteral("l’homle"), QStringLiteral("homme"), QStringLiteral("l’homme")},
        {QStringLiteral("qu'ill"), QStringLiteral("il"), QStringLiteral("qu'il")},
        // A suggestion that carries the elision keeps the user's apostrophe and case.
        {QStringLiteral("L’homle"), QStringLiteral("l'homme"), QStringLiteral("L’homme")},
        // Apostrophes inside a suggestion take the form the user typed.
        {QStringLiteral("aujourd’hiu"), QStringLiteral("aujourd'hui"),
         QStringLiteral("aujourd’hui")},
        {QStringLiteral("mesage"), QStringLiteral("message"), QStringLiteral("message")},
    };
    for (const Replacement& r : replacements)
        EXPECT_EQ(replacementKeepingPrefix(r.word, r.suggestion), r.result) << r.word.toStdString();
}

TEST(WordSplit, AWordPassesWholeAfterItsElisionOrPartByPart) {
    const QSet<QString> dictionary = {QStringLiteral("homme"),     QStringLiteral("aujourd'hui"),
                                      QStringLiteral("dis"),       QStringLiteral("moi"),
                                      QStringLiteral("peut-être"), QStringLiteral("-t-il")};
    const auto known = [&](const QString& w) { return dictionary.contains(w); };
    struct Case {
        QString word;
        bool accepted;
    };
    const Case cases[] = {
        {QStringLiteral("l’homme"), true},    {QStringLiteral("aujourd’hui"), true},
        {QStringLiteral("peut-être"), true},  {QStringLiteral("dis-moi"), true},
        {QStringLiteral("homme-t-il"), true}, {QStringLiteral("l’homle"), false},
        {QStringLiteral("dis-moa"), false},   {QStringLiteral("x’homme"), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(wordAccepted(c.word, known), c.accepted) << c.word.toStdString();
}

} // namespace
} // namespace nib::test
