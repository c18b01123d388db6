#pragma once
// The header and footer language: placeholders, columns and their formats, fitting a
// text into a column, and where the lines, the logo and the borders go on the page.
// Pure functions; the print engine supplies the values and does the drawing.

#include <QLine>
#include <QLocale>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace nib {

struct TemplateValues {
    int line = 0;
    int page = 0;
    QString date;  // the locale's short date
    QString time;  // the locale's long time
    QString title; // the job's title
};

// The clock's values as the templates show them.
QString templateDate(const QLocale& locale);
QString templateTime(const QLocale& locale);

// Replaces every occurrence of placeholder by value, unless value itself contains it.
QString ReplaceAll(const QString& placeholder, const QString& value, QString text);
// Fills {$LINE}, {$PAGE}, {$DATE}, {$TIME} and {$TITLE}, in this order.
QString ExpandTemplate(const QString& text, const TemplateValues& values);
// Cuts at every "|"; an empty text is one empty part.
QStringList SplitColumns(const QString& text);

enum class ColumnAlignment { Left, Right, Center };
struct ColumnFormat {
    ColumnAlignment alignment = ColumnAlignment::Left;
    double width = 0; // in the engine's measure unit
};
// One format part: an alignment mark ("<", ">", "^") and a width read with the locale's
// decimal separator; a width that does not parse is defaultWidth.
ColumnFormat ParseColumnFormat(const QString& part, double defaultWidth,
                               const QLocale& locale = QLocale());

// Width in pixels of a prefix of the text; nullopt when it cannot be measured.
using PrefixWidth = std::function<std::optional<int>(const QString&)>;
// The longest prefix of text not wider than width (at least its first character).
QString FitText(const QString& text, int width, const PrefixWidth& measure);

// Horizontal offset of a text of width tw in a column of width w, pad included.
int ColumnTextOffset(ColumnAlignment alignment, int w, int tw, int dpiX);

// Placement, in page pixels. T, B: top and bottom margins; Hb: body height; h: line height.
int HeaderLineTop(int T, int h);
int FooterLineTop(int T, int Hb, int B, int h);

struct LogoPlacement {
    int T, L, Wb, Hb, h;
    double logoTop, logoLeft, logoWidth, logoHeight; // measure unit
    double paperWidth, paperHeight;                  // measure unit
};
QRect LogoRectangle(const LogoPlacement& p);

enum TPageBorderStyle { pbTop = 1, pbBottom = 2, pbLeft = 4, pbRight = 8 };
using TPageBorders = unsigned; // a set of TPageBorderStyle

struct BorderLine {
    QLine line;
    int penWidth; // 0: the thinnest line the device draws
};
// The border lines round the body L, T, Wb, Hb, in drawing order, with gaps gx, gy.
std::vector<BorderLine> BorderLines(TPageBorders borders, int L, int T, int Wb, int Hb, int gx,
                                    int gy, int dpiX, int dpiY);

} // namespace nib
