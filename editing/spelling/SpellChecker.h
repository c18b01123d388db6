#pragma once
// The spelling dictionaries: the installed Hunspell dictionaries, loaded per language on
// first use, the personal word list and the words ignored for this run.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <future>
#include <map>
#include <memory>

class Hunspell;

namespace nib {

class SpellChecker {
public:
    // dictionaryFolders: where "<lang>.aff" and "<lang>.dic" are looked for, first wins.
    // personalWords: the personal word list, one word per line in UTF-8.
    SpellChecker(QStringList dictionaryFolders, QString personalWords);
    // The system's folders and the user's word list.
    SpellChecker();
    ~SpellChecker();
    SpellChecker(const SpellChecker&) = delete;
    SpellChecker& operator=(const SpellChecker&) = delete;

    static QStringList systemDictionaryFolders();
    static QString defaultPersonalWordsPath(); // $XDG_CONFIG_HOME/nib/dictionnaire.txt

    // Installed languages ("en_US", "fr_FR" …), sorted.
    QStringList languages() const { return languages_; }
    // The installed language that serves lang: itself, or the first of the same tongue
    // ("fr" or "fr-FR" gives "fr_FR"); empty when none.
    QString resolve(const QString& lang) const;

    // Starts loading lang's dictionary on another thread, so that the first words checked
    // need not wait for it (a large one takes a tenth of a second).
    void preload(const QString& lang);

    // A word of the text as splitWords cut it. Without a dictionary for lang every word
    // passes: no underline is better than a page of false alarms.
    bool isCorrect(const QString& lang, QStringView word);
    // At most max suggestions, best first, as the dictionary spells them.
    QStringList suggestions(const QString& lang, QStringView word, int max = 8);

    void ignoreAll(QStringView word);
    // Appends the word to the personal list; false when the file cannot be written (the
    // word is then accepted for this run only).
    bool addToPersonal(QStringView word);

    // Changes whenever a word becomes accepted, so that cached results are redone.
    int generation() const { return generation_; }

private:
    struct Dictionary;
    Dictionary* dictionary(const QString& lang);
    static std::unique_ptr<Dictionary> load(const QStringList& folders, const QString& name);
    bool known(Dictionary& d, const QString& form);

    QStringList folders_;
    QString personalPath_;
    QStringList languages_;
    QSet<QString> accepted_; // ignored for this run and personal words
    std::map<QString, std::unique_ptr<Dictionary>> loaded_;
    std::map<QString, std::future<std::unique_ptr<Dictionary>>> loading_;
    int generation_ = 0;
};

} // namespace nib
