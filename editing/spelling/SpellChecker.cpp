/*
 * Checks words against Hunspell dictionaries, found as .aff and .dic pairs of the same name in a
 * list of folders, and against a personal list of accepted words. The constructor lists the
 * language names available and reads the personal file. resolve maps a requested language onto one
 * of those names, and dictionary loads it on first use; it takes the result of a preload started
 * with std::async when there is one. Each lookup checks accepted_ first, then the dictionary's
 * cache, then Hunspell. ignoreAll and addToPersonal add to accepted_.
 */
#include "editing/spelling/SpellChecker.h"

#include "editing/spelling/WordSplit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <hunspell.hxx>

namespace nib {

struct SpellChecker::Dictionary {
    std::unique_ptr<Hunspell> hunspell; // null when the files could not be loaded
    // Set from the encoding the dictionary declares; it decides how words are turned into bytes
    // for Hunspell.
    bool utf8 = true;
    QHash<QString, bool> cache; // forms asked before; a text repeats its words a lot

    std::string encode(const QString& s) const {
        return utf8 ? s.toStdString() : s.toLatin1().toStdString();
    }
    QString decode(const std::string& s) const {
        return utf8 ? QString::fromStdString(s) : QString::fromLatin1(s);
    }
};

SpellChecker::SpellChecker(QStringList dictionaryFolders, QString personalWords)
    : folders_(std::move(dictionaryFolders)), personalPath_(std::move(personalWords)) {
    QSet<QString> found;
    for (const QString& folder : folders_) {
        const QDir dir(folder);
        // A language counts only when both its files sit in the same folder; a name found in
        // several folders is kept once by the set.
        for (const QFileInfo& aff : dir.entryInfoList({QStringLiteral("*.aff")}, QDir::Files)) {
            const QString lang = aff.completeBaseName();
            if (QFileInfo::exists(dir.filePath(lang + QStringLiteral(".dic")))) found.insert(lang);
        }
    }
    languages_ = QStringList(found.begin(), found.end());
    // Sorted, so resolve's fallback loop takes the first matching name in that order.
    languages_.sort();

    QFile file(personalPath_);
    // A missing personal file leaves accepted_ empty, without any error.
    if (file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QString word = QString::fromUtf8(line).trimmed();
            // Lines are read as UTF-8, trimmed, and skipped when blank; they are stored through
            // plainApostrophes, as lookups are.
            if (!word.isEmpty()) accepted_.insert(plainApostrophes(word));
        }
    }
}

SpellChecker::SpellChecker()
    : SpellChecker(systemDictionaryFolders(), defaultPersonalWordsPath()) {}

SpellChecker::~SpellChecker() = default;

QStringList SpellChecker::systemDictionaryFolders() {
    return {QStringLiteral("/usr/share/hunspell"), QStringLiteral("/usr/share/myspell/dicts")};
}

QString SpellChecker::defaultPersonalWordsPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/nib/dictionnaire.txt");
}

QString SpellChecker::resolve(const QString& lang) const {
    // Example: "fr-CA" becomes "fr_CA"; if that is absent, "fr" is tried, and then the first
    // listed name whose part before '_' equals "fr" in any case.
    QString wanted = lang;
    wanted.replace(u'-', u'_');
    if (languages_.contains(wanted)) return wanted;
    const QString tongue = wanted.section(u'_', 0, 0);
    if (tongue.isEmpty()) return {};
    if (languages_.contains(tongue)) return tongue;
    for (const QString& l : languages_)
        if (l.section(u'_', 0, 0).compare(tongue, Qt::CaseInsensitive) == 0) return l;
    return {};
}

std::unique_ptr<SpellChecker::Dictionary> SpellChecker::load(const QStringList& folders,
                                                             const QString& name) {
    auto d = std::make_unique<Dictionary>();
    // The first folder, in list order, that holds both files wins.
    for (const QString& folder : folders) {
        const QString aff = QDir(folder).filePath(name + QStringLiteral(".aff"));
        const QString dic = QDir(folder).filePath(name + QStringLiteral(".dic"));
        if (!QFileInfo::exists(aff) || !QFileInfo::exists(dic)) continue;
        d->hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                 QFile::encodeName(dic).constData());
        const std::string encoding = d->hunspell->get_dict_encoding();
        // Any other declared encoding is treated as Latin-1.
        d->utf8 = encoding == "UTF-8" || encoding == "utf-8";
        break;
    }
    // When no folder had the files, the Dictionary comes back with a null hunspell; dictionary()
    // stores it and then answers null, so the load is not tried again.
    return d;
}

void SpellChecker::preload(const QString& lang) {
    const QString name = resolve(lang);
    // A name already loaded or still loading is not started twice.
    if (name.isEmpty() || loaded_.count(name) || loading_.count(name)) return;
    // std::async receives its own copies of folders_ and name, and load touches no member, so the
    // background task shares no state with the checker.
    loading_.emplace(name, std::async(std::launch::async, &SpellChecker::load, folders_, name));
}

SpellChecker::Dictionary* SpellChecker::dictionary(const QString& lang) {
    const QString name = resolve(lang);
    if (name.isEmpty()) return nullptr;
    auto it = loaded_.find(name);
    if (it == loaded_.end()) {
        auto pending = loading_.find(name);
        std::unique_ptr<Dictionary> d;
        if (pending != loading_.end()) {
            // get() waits until the background load has finished.
            d = pending->second.get();
            loading_.erase(pending);
        } else {
            d = load(folders_, name);
        }
        it = loaded_.emplace(name, std::move(d)).first;
    }
    return it->second->hunspell ? it->second.get() : nullptr;
}

bool SpellChecker::known(Dictionary& d, const QString& form) {
    if (accepted_.contains(form)) return true;
    auto cached = d.cache.constFind(form);
    if (cached != d.cache.cend()) return *cached;
    const bool ok = d.hunspell->spell(d.encode(form));
    d.cache.insert(form, ok);
    return ok;
}

bool SpellChecker::isCorrect(const QString& lang, QStringView word) {
    Dictionary* d = dictionary(lang);
    // A language without a usable dictionary accepts every word.
    if (!d) return true;
    if (accepted_.contains(plainApostrophes(word))) return true;
    return wordAccepted(word, [&](const QString& form) { return known(*d, form); });
}

QStringList SpellChecker::suggestions(const QString& lang, QStringView word, int max) {
    Dictionary* d = dictionary(lang);
    if (!d) return {};
    QStringList out;
    for (const std::string& s : d->hunspell->suggest(d->encode(plainApostrophes(word)))) {
        const QString suggestion = d->decode(s);
        // Suggestions that decode to the same text are kept once, and the list stops at max
        // entries.
        if (!out.contains(suggestion)) out.append(suggestion);
        if (out.size() >= max) break;
    }
    return out;
}

void SpellChecker::ignoreAll(QStringView word) {
    accepted_.insert(plainApostrophes(word));
    ++generation_;
}

bool SpellChecker::addToPersonal(QStringView word) {
    const QString plain = plainApostrophes(word);
    // The word is accepted for this session even when the file cannot be written.
    ignoreAll(plain);
    QDir().mkpath(QFileInfo(personalPath_).absolutePath());
    QByteArray content;
    QFile old(personalPath_);
    if (old.open(QIODevice::ReadOnly)) content = old.readAll();
    // Makes sure the new word starts on a line of its own.
    if (!content.isEmpty() && !content.endsWith('\n')) content += '\n';
    content += plain.toUtf8() + '\n';
    // Written whole beside the old list and renamed over it, so a failed write keeps it.
    QSaveFile file(personalPath_);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(content);
    // False when the file cannot be opened or the commit fails.
    return file.commit();
}

} // namespace nib
