#pragma once
// The keys of "nib.ini": what is read at start, at creation and at the first showing,
// and what the closing main window writes, in the file's reading and writing orders.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

namespace nib {

class ProfileFile;

// The restored window rectangle by its edges, in screen pixels.
struct WindowPlacement {
    int top = 0, left = 0, right = 0, bottom = 0;

    bool stored() const { return top + left + right + bottom != 0; }
    QRect rect() const { return QRect(left, top, right - left, bottom - top); }
    static WindowPlacement fromRect(const QRect& r) {
        return {r.top(), r.left(), r.left() + r.width(), r.top() + r.height()};
    }
};

// The platform colour value of the system window colour.
inline constexpr int kSystemWindowColour = -2147483643;

struct UserSettings {
    QString title = QStringLiteral("Nib");
    bool statusBar = true;
    bool multiLine = false;
    bool tabsOnTop = true;
    bool tray = false;
    bool autoUrl = true;
    bool toolbars = true;
    bool header = false;
    bool footer = false;
    bool blankPage = true;
    bool instance = true;
    QString fontName = QStringLiteral("arial");
    int fontSize = 8;
    int textColour = 0;
    int backColour = kSystemWindowColour;
    QString style; // "bold", "italic", "regular", "bolditalic" or anything else
    QStringList recentFiles;
    // Spelling: the default language of pages and the switch.
    QString spellLanguage = QStringLiteral("fr_FR");
    bool spelling = true;
};

// Read at program start, before any window exists.
bool readInstanceSetting(const ProfileFile& file);
// Read when the main window is created.
WindowPlacement readWindowPlacement(const ProfileFile& file);
// Everything else, read when the main window is first shown. Recent files whose file no
// longer exists are left out.
UserSettings readUserSettings(const ProfileFile& file);

// The spelling keys alone: "editor" "lang" and "user" "spell".
void readSpellingSettings(const ProfileFile& file, UserSettings& settings);
void writeSpellingSettings(ProfileFile& file, const UserSettings& settings);

// Every key, in the writing order; the first write the system refuses raises NibError
// and the remaining keys are not written.
void writeSettings(ProfileFile& file, const WindowPlacement& placement,
                   const UserSettings& settings);

// Platform colour values: 24-bit BGR, or a negative system colour.
QColor colorFromProfile(int value);        // invalid for the system window colour
int profileFromColor(const QColor& color); // invalid: the system window colour

// Font styles as the settings file names them: only regular, bold, italic and bold
// italic have a word; any other style (underline, strike-out) gives an empty word.
QString styleWord(const QFont& font);
// Applies a style word; any other word leaves the font as it is.
void applyStyleWord(QFont& font, const QString& word);

} // namespace nib
