/*
 * Implements the header and footer language for the print engine: placeholders are filled by
 * ExpandTemplate, a line is cut into columns by SplitColumns, and each column's format part is
 * read by ParseColumnFormat. FitText shortens a column text by bisection over a measuring
 * callback, and the remaining functions turn margins, body size, resolution and the logo's
 * measure-unit box into pixel positions. Nothing here keeps state between calls; only templateDate
 * and templateTime read the clock.
 */
#include "printing/HeaderFooterTemplates.h"

#include <QDateTime>
#include <QRegularExpression>

#include <charconv>
#include <cmath>

namespace nib {

namespace {
int roundEven(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The shortest decimal form of a number, as a format part is completed with.
QString shortestDecimal(double v) {
    char buffer[32];
    // Without a format, to_chars gives the shortest form that reads back the same: 42.0 gives
    // "42", 0.1 gives "0.1".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, v);
    return QString::fromLatin1(buffer, int(result.ptr - buffer));
}
} // namespace

QString templateDate(const QLocale& locale) {
    return locale.toString(QDate::currentDate(), QLocale::ShortFormat);
}

QString templateTime(const QLocale& locale) {
    // The long time without the time zone, as a clock on a page shows it.
    QString format = locale.timeFormat(QLocale::LongFormat);
    // Drops each time-zone field with the spaces before it: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*\\bt+\\b")));
    return locale.toString(QTime::currentTime(), format.trimmed());
}

QString ReplaceAll(const QString& placeholder, const QString& value, QString text) {
    // A value containing the placeholder would be found again after every replacement, so the text
    // is returned unchanged; an empty placeholder likewise.
    if (placeholder.isEmpty() || value.contains(placeholder)) return text;
    // A replacement can join a new occurrence with its neighbours; each one consumes
    // text, but a bound keeps odd templates from running long.
    for (qsizetype guard = text.size() + 1; guard > 0; --guard) {
        const qsizetype at = text.indexOf(placeholder);
        if (at < 0) break;
        text.replace(at, placeholder.size(), value);
    }
    return text;
}

QString ExpandTemplate(const QString& text, const TemplateValues& v) {
    // Because the title is filled last, a title containing "{$PAGE}" is printed as typed.
    QString s = ReplaceAll(QStringLiteral("{$LINE}"), QString::number(v.line), text);
    s = ReplaceAll(QStringLiteral("{$PAGE}"), QString::number(v.page), s);
    s = ReplaceAll(QStringLiteral("{$DATE}"), v.date, s);
    s = ReplaceAll(QStringLiteral("{$TIME}"), v.time, s);
    return ReplaceAll(QStringLiteral("{$TITLE}"), v.title, s);
}

QStringList SplitColumns(const QString& text) {
    return text.split(QLatin1Char('|'));
}

ColumnFormat ParseColumnFormat(const QString& part, double defaultWidth, const QLocale& locale) {
    QString s = part;
    // An empty part becomes "<" plus the default width, and a lone mark is completed the same way,
    // so each part has both. "abc" has no mark and no number: Left at defaultWidth.
    if (s.isEmpty())
        s = QLatin1Char('<') + shortestDecimal(defaultWidth);
    else if (s == QLatin1String("<") || s == QLatin1String(">") || s == QLatin1String("^"))
        s += shortestDecimal(defaultWidth);

    ColumnFormat format;
    switch (s.front().unicode()) {
    case '<':
        format.alignment = ColumnAlignment::Left;
        s.remove(0, 1);
        break;
    case '>':
        format.alignment = ColumnAlignment::Right;
        s.remove(0, 1);
        break;
    case '^':
        format.alignment = ColumnAlignment::Center;
        s.remove(0, 1);
        break;
    default:
        break;
    }
    bool ok = false;
    // Read with the given locale: under a French locale "^2,5" gives Center, 2.5.
    const double width = locale.toDouble(s.trimmed(), &ok);
    format.width = ok ? width : defaultWidth;
    return format;
}

QString FitText(const QString& text, int width, const PrefixWidth& measure) {
    const auto whole = measure(text);
    // Returned whole when it fits, when it cannot be measured, or when it is empty.
    if (!whole || *whole <= width || text.isEmpty()) return text;
    // Bisection over the prefix length, as the engine has always cut column texts.
    int lo = 1, hi = int(text.size()), prev = 0, mid = 0;
    for (;;) {
        mid = (lo + hi) / 2;
        const auto w = measure(text.left(mid));
        if (!w) return text;
        if (*w > width)
            hi = mid;
        else if (*w < width)
            lo = mid;
        else
            lo = hi;
        // "abcdef" where exactly three characters fit: mid = 3 measures equal, lo becomes hi = 6,
        // the loop stops and "abc" is returned.
        if (mid == prev || hi <= lo) break;
        prev = mid;
    }
    return text.left(std::max(mid, 1));
}

int ColumnTextOffset(ColumnAlignment alignment, int w, int tw, int dpiX) {
    // 6 pixels per full 600 dpi: 0 at 300 dpi, 6 at 600, 12 at 1200.
    const int pad = (dpiX / 600) * 6;
    // Without room the text sits against the column's edge; centring ignores the pad.
    const bool room = tw < w - pad;
    switch (alignment) {
    case ColumnAlignment::Right:
        return w - tw - (room ? pad : 0);
    case ColumnAlignment::Center:
        return (w - tw) / 2;
    case ColumnAlignment::Left:
        break;
    }
    return room ? pad : 0;
}

int HeaderLineTop(int T, int h) {
    // Centred in the top margin: T 300 and h 50 give 125.
    return roundEven((T - h) / 2.0);
}

int FooterLineTop(int T, int Hb, int B, int h) {
    // Centred in the bottom margin under the body, the half truncated.
    return T + Hb + (B - h) / 2;
}

QRect LogoRectangle(const LogoPlacement& p) {
    // Starts under the header line; the logo's box is scaled from the paper's size to the body's
    // pixels.
    const int top = (p.T - p.h) / 2 + p.h + roundEven(p.logoTop / p.paperHeight * p.Hb);
    const int left = p.L + roundEven(p.logoLeft / p.paperWidth * p.Wb);
    const int right = left + roundEven(p.logoWidth / p.paperWidth * p.Wb);
    const int bottom = top + roundEven(p.logoHeight / p.paperHeight * p.Hb);
    return QRect(left, top, right - left, bottom - top);
}

std::vector<BorderLine> BorderLines(TPageBorders borders, int L, int T, int Wb, int Hb, int gx,
                                    int gy, int dpiX, int dpiY) {
    // 2 pixels per full 600 dpi, so 0, the thinnest line, below 600 dpi. Horizontal lines reach gy
    // past the body's ends, vertical ones gx.
    const int penY = (dpiY / 600) * 2, penX = (dpiX / 600) * 2;
    std::vector<BorderLine> lines;
    if (borders & pbTop) lines.push_back({QLine(L - gy, T - gy, L + Wb + gy, T - gy), penY});
    if (borders & pbBottom)
        lines.push_back({QLine(L - gy, T + Hb + gy, L + Wb + gy, T + Hb + gy), penY});
    if (borders & pbLeft) lines.push_back({QLine(L - gx, T - gx, L - gx, T + Hb + gx), penX});
    if (borders & pbRight)
        lines.push_back({QLine(L + Wb + gx, T - gx, L + Wb + gx, T + Hb + gx), penX});
    return lines;
}

} // namespace nib
