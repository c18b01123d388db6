/*
 * Pure rules with no editor state: style-bit arithmetic, vertical-position toggles, parsing the
 * size box, ruler offsets, point-to-twip conversion and link targets for "Liens". Only
 * parseFontSize can throw.
 */
#include "editing/FormatRules.h"

#include "platform/Errors.h"

#include <cmath>

namespace nib {

unsigned withStyle(unsigned styles, unsigned member, bool down) {
    // For example, styles 0b0101 with member 0b0100 released gives 0b0001.
    return down ? styles | member : styles & ~member;
}

VerticalPosition toggledSubscript(VerticalPosition current) {
    // Superscript also toggles to None here, not to subscript.
    return current == VerticalPosition::None ? VerticalPosition::Subscript : VerticalPosition::None;
}

VerticalPosition toggledSuperscript(VerticalPosition current) {
    return current == VerticalPosition::None ? VerticalPosition::Superscript
                                             : VerticalPosition::None;
}

int parseFontSize(const QString& text) {
    bool ok = false;
    // Parses base 10 only: "12" gives 12 and "-3" gives -3, while "12pt" or an empty text throws.
    const int value = text.toInt(&ok, 10);
    if (!ok) throw NibError(QStringLiteral("'%1' n'est pas une valeur entière correcte").arg(text));
    return value;
}

int firstIndentFromRuler(int rulerFirst) {
    // For example, a ruler value of 10 gives a first-line indent of 6 points.
    return rulerFirst - 4;
}
int leftIndentFromRuler(int rulerLeft) {
    return rulerLeft;
}
int rightIndentFromRuler(int rulerRight) {
    return rulerRight - 7;
}

int pointsToTwips(double points) {
    // std::lround rounds halves away from zero: 10.5 points gives 210 twips, and 0.025 points
    // gives 0.5, rounded up to 1 twip.
    return static_cast<int>(std::lround(points * 20.0));
}

QString linkTarget(const QString& selection) {
    qsizetype from = 0, to = selection.size();
    // Trims every code unit at or below 32, meaning spaces and control characters, from both ends.
    while (from < to && selection[from].unicode() <= 32)
        ++from;
    while (to > from && selection[to - 1].unicode() <= 32)
        --to;
    QString s = selection.mid(from, to - from);
    if (s.isEmpty()) return s;
    // Any '@' makes the text a mail address: "x@y" becomes "mailto:x@y". An existing prefix is
    // kept whatever its case.
    if (s.contains(QLatin1Char('@'))) {
        // A mail address stays one, even when its host name holds "www".
        if (!s.startsWith(QLatin1String("mailto:"), Qt::CaseInsensitive))
            s.prepend(QStringLiteral("mailto:"));
        return s;
    }
    QString ascii = s;
    for (QChar& c : ascii)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + 32);
    if (!ascii.contains(QLatin1String("http")) && ascii.contains(QLatin1String("www")))
        s.prepend(QStringLiteral("http://"));
    return s;
}

} // namespace nib
