/*
 * Keeps a profile as a list of lines, with line breaks normalised, and answers lookups by scanning
 * that list: findSection locates the first header with a matching name, sectionEnd finds where
 * that section stops, and findKey searches only between the two. The writers edit lines_ in place
 * and text() joins the lines back, so untouched lines keep their exact text. The helpers work on
 * indices into lines_, so each call recomputes its indices instead of keeping them across changes.
 */
#include "platform/ProfileText.h"

namespace nib {

namespace {

// Any trimmed line starting with '[' counts as a header. Without a ']' the rest of the line is the
// name, so "[ Options" names "Options"; text after ']' is ignored.
std::optional<QString> headerName(const QString& line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const int close = t.indexOf(QLatin1Char(']'));
    return (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
}

bool sameName(const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Key and value of a "key=value" line; comments and lines without "=" have none.
std::optional<std::pair<QString, QString>> entry(const QString& line) {
    const QString t = line.trimmed();
    // Only lines whose first non-blank character is ';' are comments; a ';' later in a line stays
    // part of the value.
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const int eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    // The key ends at the first '=', so "a=b=c" gives key "a" and value "b=c".
    return std::pair{t.left(eq).trimmed(), t.mid(eq + 1).trimmed()};
}

QString unquoted(const QString& v) {
    // Strips one pair of matching quotes: "x" in double or single quotes gives x. A lone quote, or
    // a pair that differs such as a double quote then a single one, is returned unchanged.
    if (v.size() >= 2 && (v.front() == QLatin1Char('"') || v.front() == QLatin1Char('\'')) &&
        v.back() == v.front())
        return v.mid(1, v.size() - 2);
    return v;
}

// A line break inside a value would start a new line of the file and could forge keys.
QString oneLine(QString v) {
    v.replace(QLatin1Char('\r'), QLatin1Char(' '));
    v.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return v;
}

} // namespace

ProfileText::ProfileText(const QString& text) {
    QString normal = text;
    // CRLF is folded first so that it becomes one break, not two; a lone CR then becomes a break
    // too.
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines_ = normal.split(QLatin1Char('\n'));
    // split leaves an empty last element when the text ends with a break: "a\nb\n" gives a, b and
    // "". Dropping it lets text() give back the same text; empty input ends as no lines at all.
    if (!lines_.isEmpty() && lines_.back().isEmpty()) lines_.removeLast();
}

int ProfileText::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i)
        if (const auto name = headerName(lines_[i]); name && sameName(*name, section)) return i;
    return -1;
}

int ProfileText::sectionEnd(int header) const {
    int i = header + 1;
    // Stops at the next header or at the end of lines_, so the body holds the section's blank
    // lines and comments too.
    while (i < lines_.size() && !headerName(lines_[i]))
        ++i;
    return i;
}

int ProfileText::findKey(int header, const QString& key) const {
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (const auto e = entry(lines_[i]); e && sameName(e->first, key)) return i;
    return -1;
}

std::optional<QString> ProfileText::value(const QString& section, const QString& key) const {
    const int header = findSection(section);
    if (header < 0) return std::nullopt;
    const int line = findKey(header, key);
    if (line < 0) return std::nullopt;
    // entry() cannot fail here, because findKey matched this line through it.
    return unquoted(entry(lines_[line])->second);
}

QStringList ProfileText::sectionEntries(const QString& section) const {
    QStringList result;
    const int header = findSection(section);
    if (header < 0) return result;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (entry(lines_[i])) result << lines_[i].trimmed();
    return result;
}

void ProfileText::setValue(const QString& section, const QString& key, const QString& value) {
    const QString line = oneLine(key) + QLatin1Char('=') + oneLine(value);
    int header = findSection(section);
    if (header < 0) {
        // A new section goes at the end of the file with its one line, with no blank line before
        // it.
        lines_ << QLatin1Char('[') + section + QLatin1Char(']') << line;
        return;
    }
    if (const int existing = findKey(header, key); existing >= 0) {
        lines_[existing] = line;
        return;
    }
    // After the section's last non-blank line, so blank separators stay between sections.
    int at = sectionEnd(header);
    // Example: header at 0, then "a=1", "" and "[B]" at 1 to 3. sectionEnd gives 3, the blank at 2
    // moves at back to 2, and the new line lands right after "a=1". The at > header + 1 bound
    // keeps an empty section's line after its header.
    while (at > header + 1 && lines_[at - 1].trimmed().isEmpty())
        --at;
    lines_.insert(at, line);
}

void ProfileText::eraseSection(const QString& section) {
    const int header = findSection(section);
    // Only the first matching section goes. Its trailing blank lines and comments go with it,
    // since they lie before the next header.
    if (header >= 0) lines_.erase(lines_.begin() + header, lines_.begin() + sectionEnd(header));
}

QString ProfileText::text() const {
    QString out;
    for (const QString& l : lines_)
        out += l + QLatin1Char('\n');
    return out;
}

int parseProfileInteger(const QString& text, int defaultValue) {
    const QString t = text.trimmed();
    bool ok = false;
    if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        const QString digits = t.mid(2);
        // For "0x" alone the digits are empty and ok stays false, so the default is returned.
        const qulonglong v = digits.isEmpty() ? 0 : digits.toULongLong(&ok, 16);
        if (!ok || v > 0xFFFFFFFFull) return defaultValue;
        // Values up to 0xFFFFFFFF keep their bit pattern: "0xFFFFFFFF" gives -1 and "0x80000000"
        // gives INT_MIN.
        return static_cast<int>(static_cast<quint32>(v));
    }
    const int v = t.toInt(&ok, 10);
    // toInt fails on out-of-range numbers and on trailing text, and both give the default.
    return ok ? v : defaultValue;
}

} // namespace nib
