/*
 * Converts between the settings file's stored forms and Qt values: colours as packed integers and
 * font styles as words. colorFromProfile and profileFromColor undo each other for plain RGB
 * colours and for the invalid colour. styleWord and applyStyleWord undo each other for the four
 * plain styles, and UserSettings::sampleFont uses applyStyleWord.
 */
#include "dialogs/UserSettings.h"

namespace nib {

QFont UserSettings::sampleFont() const {
    QFont font(fontName);
    applyStyleWord(font, style);
    return font;
}

QColor colorFromProfile(int value) {
    if (value == kSystemWindowColour) return QColor();
    if (value < 0) {
        // Other system colours: their classic light values, never the desktop's current
        // theme, since they colour documents and end up in saved files.
        switch (value & 0xFF) {
        case 8:  // window text
        case 18: // button text
            return QColor(0, 0, 0);
        case 15: // button face
            return QColor(240, 240, 240);
        case 13: // highlight
            return QColor(0, 120, 215);
        case 14: // highlighted text
        default:
            return QColor(255, 255, 255);
        }
    }
    // Byte 0 is red, byte 1 green and byte 2 blue, so 0x00FF8000 gives red 0, green 128, blue 255.
    return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF);
}

int profileFromColor(const QColor& color) {
    if (!color.isValid()) return kSystemWindowColour;
    // Packs the channels the same way as colorFromProfile reads them; alpha is dropped, so any
    // valid colour becomes a non-negative value.
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

QString styleWord(const QFont& font) {
    // A font with underline or strike-out has no word and gives an empty string, even when it is
    // also bold or italic.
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
    // The word is compared without regard to case, so "Bold" counts. An empty or unknown word
    // returns here before the font is touched.
    if (!bold && !italic && w != QLatin1String("regular")) return;
    font.setBold(bold);
    font.setItalic(italic);
    // A known word also clears underline and strike-out, since none of the four words carries
    // them.
    font.setUnderline(false);
    font.setStrikeOut(false);
}

} // namespace nib
