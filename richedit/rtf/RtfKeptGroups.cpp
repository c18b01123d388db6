/*
 * Rewrites a kept group through the tokenizer: the bytes between font and colour words are copied
 * unchanged, and each such word is written again with the number renumber returns, so every other
 * byte, spacing included, stays as it was.
 */
#include "richedit/rtf/RtfKeptGroups.h"

#include "richedit/rtf/RtfTokenizer.h"

#include <string_view>

namespace nib::rtf {

QByteArray renumberGroup(QByteArrayView group,
                         const std::function<int(TableKind table, int number)>& renumber) {
    const std::string_view data(group.data(), static_cast<std::size_t>(group.size()));
    QByteArray out;
    out.reserve(group.size() + 16);
    Tokenizer tok(data);
    std::size_t copied = 0; // what is before this is in out already
    for (Token t = tok.next(); t.kind != Token::End; t = tok.next()) {
        if (t.kind != Token::Word || !t.hasParam) continue;
        if (t.word == "bin") {
            // Skipping the \bin payload keeps bytes in it that look like control words from being
            // rewritten.
            tok.binary(t.param); // binary bytes are not RTF
            continue;
        }
        const bool font = t.word == "f" || t.word == "af";
        const bool color =
            t.word == "cf" || t.word == "cb" || t.word == "highlight" || t.word == "chcbpat";
        if (!font && !color) continue;
        // The word ends where the tokenizer stopped; a blank ending it stays.
        std::size_t end = tok.position();
        // The tokenizer stops past the word's delimiter; a blank is left for the next copy, so
        // "\f2 x" with 2 renumbered to 5 becomes "\f5 x".
        if (end > t.offset && data[end - 1] == ' ') --end;
        out.append(data.data() + copied, static_cast<qsizetype>(t.offset - copied));
        out.append('\\');
        out.append(t.word.data(), static_cast<qsizetype>(t.word.size()));
        out.append(
            QByteArray::number(renumber(font ? TableKind::Font : TableKind::Color, t.param)));
        copied = end;
    }
    out.append(data.data() + copied, static_cast<qsizetype>(data.size() - copied));
    return out;
}

} // namespace nib::rtf
