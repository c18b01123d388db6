/*
 * Reads and writes the user's settings through a ProfileFile. A single table maps each section and
 * key name to a member pointer of UserSettings. readUserSettings and writeSettings walk that table
 * with std::visit, so KeyReader and KeyWriter pick the typed call for each member, and a key added
 * to the table is both read and written. Recent files and the session are stored as lists under
 * numbered keys, and each write erases and rewrites them whole. The window placement is read on
 * its own, at creation, and written first.
 */
#include "app/SettingsFile.h"

#include "platform/ProfileFile.h"

#include <QFileInfo>

#include <algorithm>
#include <variant>

namespace nib {

namespace {
// Section names. kSettingKeys holds references to them, which is valid because they are defined
// earlier in this translation unit and so are initialised first.
const QString user = QStringLiteral("user");
const QString window = QStringLiteral("window");
const QString editor = QStringLiteral("editor");
const QString page = QStringLiteral("page");
const QString mru = QStringLiteral("mru");
const QString recovery = QStringLiteral("recovery");
const QString session = QStringLiteral("session");
const QString current = QStringLiteral("current");
// Upper bound for autosaveSeconds: one day, 86400 seconds.
constexpr int kLongestAutosaveSeconds = 24 * 3600;

// Takes the text after the first '=' of each entry, so the numbered key is ignored and the order
// is that of readSectionEntries. A line without '=' gives indexOf -1, and mid(0) then keeps the
// whole line. Empty paths and paths that are not an existing regular file are dropped.
QStringList existingRecentFiles(const ProfileFile& file) {
    QStringList paths;
    for (const QString& line : file.readSectionEntries(mru)) {
        const QString path = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (!path.isEmpty() && QFileInfo(path).isFile()) paths << path;
    }
    return paths;
}

// Every key of UserSettings once: its section, name and member, in the writing order.
struct SettingKey {
    const QString& section;
    const char* name;
    // The alternative held here chooses which KeyReader or KeyWriter overload runs, and so which
    // typed profile call is made.
    std::variant<bool UserSettings::*, int UserSettings::*, QString UserSettings::*> member;
};

// Sections interleave (editor, page, then editor again), so this order, not the section, decides
// the writing order.
const SettingKey kSettingKeys[] = {
    {user, "sbar", &UserSettings::statusBar},
    {user, "multi", &UserSettings::multiLine},
    {user, "tabpos", &UserSettings::tabsOnTop},
    {user, "toolbar", &UserSettings::toolbars},
    {user, "tray", &UserSettings::tray},
    {user, "url", &UserSettings::autoUrl},
    {user, "instance", &UserSettings::instance},
    {editor, "Tname", &UserSettings::fontName},
    {editor, "titre", &UserSettings::title},
    {editor, "Tsize", &UserSettings::fontSize},
    {editor, "TFcolor", &UserSettings::textColour},
    {editor, "TBcolor", &UserSettings::backColour},
    {editor, "open", &UserSettings::blankPage},
    {page, "head", &UserSettings::header},
    {page, "foot", &UserSettings::footer},
    {editor, "Tstyle", &UserSettings::style},
    {editor, "lang", &UserSettings::spellLanguage},
    {user, "spell", &UserSettings::spelling},
    {recovery, "autosave", &UserSettings::autosaveSeconds},
    {recovery, "session", &UserSettings::restoreSession},
};

// The files open at the last quit, in page order; "current" is the page then shown.
void readSession(const ProfileFile& file, UserSettings& s) {
    // "current" shares the section with the paths, so it is skipped by its key. Every other
    // non-empty value counts as a path.
    for (const QString& line : file.readSectionEntries(session)) {
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.left(equals).trimmed() == current) continue;
        const QString path = line.mid(equals + 1).trimmed();
        if (!path.isEmpty()) s.sessionFiles << path;
    }
    s.sessionCurrent = file.readInteger(session, current, -1);
    // An index past the list becomes -1: for example, current=3 with two files. A missing key
    // already gives -1.
    if (s.sessionCurrent >= s.sessionFiles.size()) s.sessionCurrent = -1;
}

// Passes the member's present value, the UserSettings default, as the fallback for a missing key.
struct KeyReader {
    const ProfileFile& file;
    const SettingKey& key;
    UserSettings& s;
    QString name() const { return QString::fromLatin1(key.name); }
    void operator()(bool UserSettings::*m) const {
        s.*m = file.readBool(key.section, name(), s.*m);
    }
    void operator()(int UserSettings::*m) const {
        s.*m = file.readInteger(key.section, name(), s.*m);
    }
    void operator()(QString UserSettings::*m) const {
        s.*m = file.readString(key.section, name(), s.*m);
    }
};

struct KeyWriter {
    ProfileFile& file;
    const SettingKey& key;
    const UserSettings& s;
    QString name() const { return QString::fromLatin1(key.name); }
    void operator()(bool UserSettings::*m) const { file.writeBool(key.section, name(), s.*m); }
    void operator()(int UserSettings::*m) const { file.writeInteger(key.section, name(), s.*m); }
    void operator()(QString UserSettings::*m) const { file.writeString(key.section, name(), s.*m); }
};

} // namespace

// The default comes from a fresh UserSettings, so it agrees with what readUserSettings falls back
// to.
bool readInstanceSetting(const ProfileFile& file) {
    return file.readBool(user, QStringLiteral("instance"), UserSettings().instance);
}

// The "width" and "height" keys hold the right and bottom edges, not sizes. Missing keys give all
// zeros, which stored() treats as no placement.
WindowPlacement readWindowPlacement(const ProfileFile& file) {
    WindowPlacement p;
    p.top = file.readInteger(window, QStringLiteral("top"), 0);
    p.left = file.readInteger(window, QStringLiteral("left"), 0);
    p.right = file.readInteger(window, QStringLiteral("width"), 0);
    p.bottom = file.readInteger(window, QStringLiteral("height"), 0);
    return p;
}

UserSettings readUserSettings(const ProfileFile& file) {
    UserSettings s;
    for (const SettingKey& key : kSettingKeys)
        std::visit(KeyReader{file, key, s}, key.member);
    s.recentFiles = existingRecentFiles(file);
    // Runs after the table has filled the value: -5 becomes 0, and 100000 becomes 86400.
    s.autosaveSeconds = std::clamp(s.autosaveSeconds, 0, kLongestAutosaveSeconds);
    readSession(file, s);
    return s;
}

void writeSettings(ProfileFile& file, const WindowPlacement& placement, const UserSettings& s) {
    file.writeInteger(window, QStringLiteral("top"), placement.top);
    file.writeInteger(window, QStringLiteral("left"), placement.left);
    file.writeInteger(window, QStringLiteral("width"), placement.right);
    file.writeInteger(window, QStringLiteral("height"), placement.bottom);

    for (const SettingKey& key : kSettingKeys)
        std::visit(KeyWriter{file, key, s}, key.member);

    // Erasing first drops old entries beyond the new list's length. The keys are renumbered from
    // 0.
    file.eraseSection(mru);
    for (int i = 0; i < s.recentFiles.size(); ++i)
        file.writeString(mru, QString::number(i), s.recentFiles[i]);

    file.eraseSection(session);
    for (int i = 0; i < s.sessionFiles.size(); ++i)
        file.writeString(session, QString::number(i), s.sessionFiles[i]);
    // With no files, "current" is not written. The erased section stays empty, and readSession
    // then falls back to -1.
    if (!s.sessionFiles.isEmpty()) file.writeInteger(session, current, s.sessionCurrent);
}

} // namespace nib
