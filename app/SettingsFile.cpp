#include "app/SettingsFile.h"

#include "platform/ProfileFile.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QPalette>

namespace nib {

namespace {
const QString user = QStringLiteral("user");
const QString window = QStringLiteral("window");
const QString editor = QStringLiteral("editor");
const QString page = QStringLiteral("page");
const QString mru = QStringLiteral("mru");

QStringList existingRecentFiles(const ProfileFile& file) {
    QStringList paths;
    for (const QString& line : file.readSectionEntries(mru)) {
        const QString path = line.mid(line.indexOf(QLatin1Char('=')) + 1).trimmed();
        if (!path.isEmpty() && QFileInfo(path).isFile()) paths << path;
    }
    return paths;
}
} // namespace

bool readInstanceSetting(const ProfileFile& file) {
    return file.readBool(user, QStringLiteral("instance"), true);
}

WindowPlacement readWindowPlacement(const ProfileFile& file) {
    WindowPlacement p;
    p.top = file.readInteger(window, QStringLiteral("top"), 0);
    p.left = file.readInteger(window, QStringLiteral("left"), 0);
    p.right = file.readInteger(window, QStringLiteral("width"), 0);
    p.bottom = file.readInteger(window, QStringLiteral("height"), 0);
    return p;
}

// Spelling: "editor" "lang" (a dictionary's name, fr_FR by default) and "user" "spell".
void readSpellingSettings(const ProfileFile& file, UserSettings& s) {
    s.spellLanguage = file.readString(editor, QStringLiteral("lang"), s.spellLanguage);
    s.spelling = file.readBool(user, QStringLiteral("spell"), s.spelling);
}

void writeSpellingSettings(ProfileFile& file, const UserSettings& s) {
    file.writeString(editor, QStringLiteral("lang"), s.spellLanguage);
    file.writeBool(user, QStringLiteral("spell"), s.spelling);
}

UserSettings readUserSettings(const ProfileFile& file) {
    UserSettings s;
    s.title = file.readString(editor, QStringLiteral("titre"), s.title);
    s.statusBar = file.readBool(user, QStringLiteral("sbar"), s.statusBar);
    s.multiLine = file.readBool(user, QStringLiteral("multi"), s.multiLine);
    s.tabsOnTop = file.readBool(user, QStringLiteral("tabpos"), s.tabsOnTop);
    s.tray = file.readBool(user, QStringLiteral("tray"), s.tray);
    s.autoUrl = file.readBool(user, QStringLiteral("url"), s.autoUrl);
    s.instance = readInstanceSetting(file);
    s.toolbars = file.readBool(user, QStringLiteral("toolbar"), s.toolbars);
    s.header = file.readBool(page, QStringLiteral("head"), s.header);
    s.footer = file.readBool(page, QStringLiteral("foot"), s.footer);
    s.blankPage = file.readBool(editor, QStringLiteral("open"), s.blankPage);
    s.fontName = file.readString(editor, QStringLiteral("Tname"), s.fontName);
    s.fontSize = file.readInteger(editor, QStringLiteral("Tsize"), s.fontSize);
    s.textColour = file.readInteger(editor, QStringLiteral("TFcolor"), s.textColour);
    s.backColour = file.readInteger(editor, QStringLiteral("TBcolor"), s.backColour);
    s.style = file.readString(editor, QStringLiteral("Tstyle"), s.style);
    s.recentFiles = existingRecentFiles(file);
    readSpellingSettings(file, s);
    return s;
}

void writeSettings(ProfileFile& file, const WindowPlacement& placement, const UserSettings& s) {
    file.writeInteger(window, QStringLiteral("top"), placement.top);
    file.writeInteger(window, QStringLiteral("left"), placement.left);
    file.writeInteger(window, QStringLiteral("width"), placement.right);
    file.writeInteger(window, QStringLiteral("height"), placement.bottom);

    file.writeBool(user, QStringLiteral("sbar"), s.statusBar);
    file.writeBool(user, QStringLiteral("multi"), s.multiLine);
    file.writeBool(user, QStringLiteral("tabpos"), s.tabsOnTop);
    file.writeBool(user, QStringLiteral("toolbar"), s.toolbars);
    file.writeBool(user, QStringLiteral("tray"), s.tray);
    file.writeBool(user, QStringLiteral("url"), s.autoUrl);
    file.writeBool(user, QStringLiteral("instance"), s.instance);

    file.writeString(editor, QStringLiteral("Tname"), s.fontName);
    file.writeString(editor, QStringLiteral("titre"), s.title);
    file.writeInteger(editor, QStringLiteral("Tsize"), s.fontSize);
    file.writeInteger(editor, QStringLiteral("TFcolor"), s.textColour);
    file.writeInteger(editor, QStringLiteral("TBcolor"), s.backColour);
    file.writeBool(editor, QStringLiteral("open"), s.blankPage);

    file.writeBool(page, QStringLiteral("head"), s.header);
    file.writeBool(page, QStringLiteral("foot"), s.footer);
    file.writeString(editor, QStringLiteral("Tstyle"), s.style);

    writeSpellingSettings(file, s);

    file.eraseSection(mru);
    for (int i = 0; i < s.recentFiles.size(); ++i)
        file.writeString(mru, QString::number(i), s.recentFiles[i]);
}

QColor colorFromProfile(int value) {
    if (value == kSystemWindowColour) return QColor();
    if (value < 0) {
        // Other system colours: the nearest role of the desktop's palette.
        const QPalette palette = QGuiApplication::palette();
        switch (value & 0xFF) {
        case 8: // window text
            return palette.color(QPalette::Text);
        case 15: // button face
            return palette.color(QPalette::Button);
        case 18: // button text
            return palette.color(QPalette::ButtonText);
        case 13: // highlight
            return palette.color(QPalette::Highlight);
        case 14: // highlighted text
            return palette.color(QPalette::HighlightedText);
        default:
            return palette.color(QPalette::Base);
        }
    }
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int profileFromColor(const QColor& color) {
    if (!color.isValid()) return kSystemWindowColour;
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString styleWord(const QFont& font) {
    if (font.underline() || font.strikeOut()) return QString();
    if (font.bold() && font.italic()) return QStringLiteral("bolditalic");
    if (font.bold()) return QStringLiteral("bold");
    if (font.italic()) return QStringLiteral("italic");
    return QStringLiteral("regular");
}

void applyStyleWord(QFont& font, const QString& word) {
    const QString w = word.toLower();
    const bool bold = w == QLatin1String("bold") || w == QLatin1String("bolditalic");
    const bool italic = w == QLatin1String("italic") || w == QLatin1String("bolditalic");
    if (!bold && !italic && w != QLatin1String("regular")) return;
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
}

} // namespace nib
