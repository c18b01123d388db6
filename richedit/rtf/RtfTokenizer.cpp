/*
 * Reads RTF bytes front to back from a view it doesn't own. next returns one token at a time, and
 * controlWord reads everything after a backslash. binary lets the caller take raw bytes after
 * \bin, and skipGroup steps over a whole group without handing out tokens. All of them share pos_:
 * a caller that meets \bin must call binary before next, or the raw bytes would be read as tokens.
 */
#include "richedit/rtf/RtfTokenizer.h"

#include <algorithm>
#include <limits>

namespace nib::rtf {

namespace {

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Names are at most 32 letters; longer runs are still consumed as one word.
constexpr std::size_t kMaxDigits = 10;

} // namespace

Token Tokenizer::next() {
    const std::size_t n = data_.size();
    for (;;) {
        // At the end of the input, a Token with its default kind End.
        if (pos_ >= n) return Token{};
        const char c = data_[pos_];
        Token t;
        t.offset = pos_;
        switch (c) {
        case '{':
            ++pos_;
            t.kind = Token::GroupStart;
            return t;
        case '}':
            ++pos_;
            t.kind = Token::GroupEnd;
            return t;
        case '\\':
            return controlWord(pos_);
        // Line ends and NULs are not text in RTF; they are skipped.
        case '\r':
        case '\n':
        case '\0':
            ++pos_;
            continue;
        default:
            break;
        }
        // A text run reaches up to the next brace, backslash, line end or NUL. Its view points
        // into the input.
        std::size_t end = pos_;
        while (end < n) {
            const char d = data_[end];
            if (d == '{' || d == '}' || d == '\\' || d == '\r' || d == '\n' || d == '\0') break;
            ++end;
        }
        t.kind = Token::Text;
        t.text = data_.substr(pos_, end - pos_);
        pos_ = end;
        return t;
    }
}

Token Tokenizer::controlWord(std::size_t start) {
    const std::size_t n = data_.size();
    Token t;
    t.offset = start;
    std::size_t p = start + 1;
    // A backslash as the last byte ends the input.
    if (p >= n) {
        pos_ = n;
        return Token{};
    }
    const char c = data_[p];
    if (!isLetter(c)) {
        if (c == '\'') {
            // Two hex digits; anything else is a damaged escape that still takes two bytes,
            // except a brace or backslash: taking those would unbalance the groups and carry
            // one run's formatting over the rest of the document.
            const auto delimiter = [&](std::size_t i) {
                return i >= n || data_[i] == '{' || data_[i] == '}' || data_[i] == '\\';
            };
            std::size_t end = p + 1;
            // Stops early at a delimiter. For example, "\'4{" stops before the brace: hi is 4 and
            // lo is -1, giving BadHex. pos_ is left on the brace, so the next token is GroupStart.
            while (end < p + 3 && !delimiter(end))
                ++end;
            const int hi = end > p + 1 ? hexValue(data_[p + 1]) : -1;
            const int lo = end > p + 2 ? hexValue(data_[p + 2]) : -1;
            pos_ = end;
            if (hi >= 0 && lo >= 0) {
                t.kind = Token::Hex;
                t.hex = static_cast<std::uint8_t>(hi * 16 + lo);
            } else {
                t.kind = Token::BadHex;
            }
            return t;
        }
        // Any other non-letter after the backslash, such as \\, \{, \~ or \*, is a one-character
        // symbol.
        t.kind = Token::Symbol;
        t.word = data_.substr(p, 1);
        pos_ = p + 1;
        return t;
    }
    std::size_t q = p;
    while (q < n && isLetter(data_[q]))
        ++q;
    t.kind = Token::Word;
    t.word = data_.substr(p, q - p);
    bool negative = false;
    // A minus counts only with a digit after it. With "\li-x", the word li has no parameter, and
    // the minus is left to be read as text.
    if (q < n && data_[q] == '-' && q + 1 < n && isDigit(data_[q + 1])) {
        negative = true;
        ++q;
    }
    if (q < n && isDigit(data_[q])) {
        std::int64_t v = 0;
        std::size_t digits = 0;
        while (q < n && isDigit(data_[q])) {
            // Only the first ten digits count, so v can't overflow 64 bits. "\fs999999999999"
            // reads 9999999999, which the clamp below turns into INT_MAX.
            if (digits < kMaxDigits) v = v * 10 + (data_[q] - '0');
            ++digits;
            ++q;
        }
        if (negative) v = -v;
        v = std::clamp<std::int64_t>(v, std::numeric_limits<int>::min(),
                                     std::numeric_limits<int>::max());
        t.hasParam = true;
        t.param = static_cast<int>(v);
    }
    // One space after a word is its delimiter and is consumed with it; any further spaces are
    // text.
    if (q < n && data_[q] == ' ') ++q;
    pos_ = q;
    return t;
}

std::string_view Tokenizer::binary(std::int64_t n) {
    // A zero or negative count takes nothing.
    if (n <= 0) return {};
    const std::size_t take =
        std::min<std::size_t>(static_cast<std::size_t>(n), data_.size() - pos_);
    std::string_view bytes = data_.substr(pos_, take);
    pos_ += take;
    return bytes;
}

bool Tokenizer::skipGroup() {
    int depth = 1;
    const std::size_t n = data_.size();
    while (pos_ < n) {
        const char c = data_[pos_];
        if (c == '{') {
            ++depth;
            ++pos_;
        } else if (c == '}') {
            ++pos_;
            if (--depth == 0) return true;
        } else if (c == '\\') {
            // Control words are read whole, so escaped \{ and \} don't change the depth. \bin
            // data, which may hold braces, is skipped raw.
            const Token t = controlWord(pos_);
            if (t.kind == Token::Word && t.word == "bin" && t.hasParam) binary(t.param);
        } else {
            // Jump straight to the next character that matters.
            const char* base = data_.data() + pos_;
            const std::size_t left = n - pos_;
            std::size_t k = 0;
            for (; k < left; ++k) {
                const char d = base[k];
                if (d == '{' || d == '}' || d == '\\') break;
            }
            pos_ += k;
        }
    }
    // The input ran out with the group still open; pos_ is at the end.
    return false;
}

} // namespace nib::rtf
