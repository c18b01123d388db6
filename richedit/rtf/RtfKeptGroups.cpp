#include "richedit/rtf/RtfKeptGroups.h"

#include <cctype>
#include <string_view>

namespace nib::rtf {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

} // namespace

QByteArray renumberGroup(QByteArrayView group,
                         const std::function<int(TableKind table, int number)>& renumber) {
    QByteArray out;
    out.reserve(group.size() + 16);
    const qsizetype n = group.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = group[i];
        if (c != '\\' || i + 1 >= n || !isLetter(group[i + 1])) {
            // Text, braces and control symbols (\\ \{ \' and the like) stay.
            const qsizetype len = c == '\\' && i + 1 < n ? 2 : 1;
            out.append(group.sliced(i, len));
            i += len;
            continue;
        }
        qsizetype end = i + 1;
        while (end < n && isLetter(group[end]))
            ++end;
        const std::string_view word(group.data() + i + 1, static_cast<std::size_t>(end - i - 1));
        qsizetype digits = end;
        if (digits < n && group[digits] == '-') ++digits;
        while (digits < n && isDigit(group[digits]))
            ++digits;
        const bool hasParam = digits > end && isDigit(group[digits - 1]);
        const bool font = word == "f" || word == "af";
        const bool color = word == "cf" || word == "cb" || word == "highlight" || word == "chcbpat";
        if (hasParam && (font || color)) {
            const int number = group.sliced(end, digits - end).toInt();
            out.append('\\');
            out.append(word.data(), static_cast<qsizetype>(word.size()));
            out.append(
                QByteArray::number(renumber(font ? TableKind::Font : TableKind::Color, number)));
            i = digits;
            continue;
        }
        if (word == "bin" && hasParam) {
            // Binary bytes follow the word and its delimiter; they are not RTF.
            const qsizetype count = group.sliced(end, digits - end).toLongLong();
            qsizetype stop = digits + (digits < n && group[digits] == ' ' ? 1 : 0);
            stop = std::min(n, stop + std::max<qsizetype>(count, 0));
            out.append(group.sliced(i, stop - i));
            i = stop;
            continue;
        }
        out.append(group.sliced(i, digits - i));
        i = digits;
    }
    return out;
}

} // namespace nib::rtf
