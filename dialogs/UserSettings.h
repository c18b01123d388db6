#pragma once
// The user's settings: one value, held by the main window, edited as a copy by the
// preferences dialog and written to "nib.ini" when the main window closes. Colours and
// the font style are kept as the settings file stores them.

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

namespace nib {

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
    QString style = QStringLiteral("regular"); // or "bold", "italic", "bolditalic", other
    QStringList recentFiles;
    // Spelling: the default language of pages (a dictionary's name) and the switch.
    QString spellLanguage = QStringLiteral("fr_FR");
    bool spelling = true;
    // Recovery: seconds between two autosaves of unsaved work (0: none), and whether the
    // files open at quit are opened again at the next start, with the page then current.
    int autosaveSeconds = 30;
    bool restoreSession = false;
    QStringList sessionFiles;
    int sessionCurrent = -1;

    // The font of new documents: name and style (the size is fontSize).
    QFont sampleFont() const;
};

// Platform colour values: 24-bit BGR, or a negative system colour.
QColor colorFromProfile(int value);        // invalid for the system window colour
int profileFromColor(const QColor& color); // invalid: the system window colour

// Font styles as the settings file names them: only regular, bold, italic and bold
// italic have a word; any other style (underline, strike-out) gives an empty word.
QString styleWord(const QFont& font);
// Applies a style word; any other word leaves the font as it is.
void applyStyleWord(QFont& font, const QString& word);

} // namespace nib
