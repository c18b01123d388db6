/*
 * Decodes RTF text bytes to UTF-16 by code page. Bytes all below 0x80 are appended as Latin-1,
 * except under the Symbol charset. The four double-byte pages are converted through iconv on each
 * call. Every other page goes through a 256-entry table: built in for Windows-1252 and Symbol,
 * otherwise built once through iconv and cached under a mutex. Windows-1252 stands in for pages
 * without a name here or that iconv cannot open.
 */
#include "richedit/rtf/RtfCodePage.h"

#include "container/Windows1252Table.h"

#include <iconv.h>

#include <array>
#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace nib::rtf {

namespace {

// Only the pages listed here can be read through iconv; any other number yields nullptr and ends
// up read as Windows-1252.
const char* iconvName(int codePage) {
    switch (codePage) {
    case 437:
        return "CP437";
    case 850:
        return "CP850";
    case 866:
        return "CP866";
    case 874:
        return "CP874";
    case 932:
        return "CP932";
    case 936:
        return "CP936";
    case 949:
        return "CP949";
    case 950:
        return "CP950";
    case 1250:
        return "CP1250";
    case 1251:
        return "CP1251";
    case 1253:
        return "CP1253";
    case 1254:
        return "CP1254";
    case 1255:
        return "CP1255";
    case 1256:
        return "CP1256";
    case 1257:
        return "CP1257";
    case 1258:
        return "CP1258";
    case 10000:
        return "MACINTOSH";
    case 10007:
        return "MACCYRILLIC";
    default:
        return nullptr;
    }
}

using Table = std::array<char16_t, 256>;

Table cp1252Table() {
    Table t{};
    for (int b = 0; b < 256; ++b) {
        const auto byte = static_cast<unsigned char>(b);
        // Unassigned bytes map to the control character of the same number.
        t[b] = windows1252::isUnassigned(byte) ? char16_t(b) : windows1252::toUnicode(byte);
    }
    return t;
}

// Symbol fonts: bytes from 0x20 stand for the font's glyphs in the private-use page.
Table symbolTable() {
    Table t{};
    for (int b = 0; b < 256; ++b)
        t[b] = static_cast<char16_t>(b < 0x20 ? b : 0xF000 + b);
    return t;
}

// A single-byte page as a table, built once through iconv.
std::unique_ptr<Table> buildTable(const char* name) {
    // UTF-16LE output makes each pair of output bytes one code unit, low byte first.
    iconv_t cd = iconv_open("UTF-16LE", name);
    if (cd == reinterpret_cast<iconv_t>(-1)) return nullptr;
    auto table = std::make_unique<Table>();
    for (int b = 0; b < 256; ++b) {
        char in = static_cast<char>(b);
        char out[8] = {};
        char* inp = &in;
        char* outp = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        // Resetting the state converts each byte on its own, unaffected by the one before.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        // A failure or fewer than two output bytes leaves U+FFFD; otherwise the first code unit
        // becomes the table entry.
        const size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
        (*table)[b] = r == static_cast<size_t>(-1) || outp - out < 2
                          ? static_cast<char16_t>(0xFFFD)
                          : static_cast<char16_t>(static_cast<unsigned char>(out[0]) |
                                                  (static_cast<unsigned char>(out[1]) << 8));
    }
    iconv_close(cd);
    return table;
}

std::mutex& cacheMutex() {
    static std::mutex m;
    return m;
}

const Table* singleByteTable(int codePage) {
    // Function-local statics are built once, on first use, and are initialised safely across
    // threads; these two pages need no lock.
    static const Table cp1252 = cp1252Table();
    static const Table symbol = symbolTable();
    // Code page 0 is read as Windows-1252 as well.
    if (codePage == 1252 || codePage == 0) return &cp1252;
    if (codePage == kCodePageSymbol) return &symbol;
    static std::map<int, std::unique_ptr<Table>> cache;
    std::lock_guard lock(cacheMutex());
    auto it = cache.find(codePage);
    if (it == cache.end()) {
        const char* name = iconvName(codePage);
        // A page that could not be built is cached as nullptr too, so iconv is tried for it only
        // once.
        it = cache.emplace(codePage, name ? buildTable(name) : nullptr).first;
    }
    // Entries are never removed from the map, so the returned table stays valid after the lock is
    // released.
    return it->second ? it->second.get() : &cp1252;
}

void appendDoubleByte(int codePage, std::string_view bytes, QString& out) {
    iconv_t cd = iconv_open("UTF-16LE", iconvName(codePage));
    // When iconv cannot open the page, the bytes are read as Windows-1252 instead.
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        appendDecoded(1252, bytes, out);
        return;
    }
    // Four output bytes per input byte plus slack; if the buffer still fills, E2BIG appends what
    // was produced and converts the rest into the emptied buffer.
    std::vector<char> buffer(bytes.size() * 4 + 8);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = bytes.size();
    while (inLeft > 0) {
        char* outp = buffer.data();
        size_t outLeft = buffer.size();
        const size_t r = iconv(cd, &in, &inLeft, &outp, &outLeft);
        // produced counts UTF-16 units, two output bytes each.
        const auto produced = static_cast<qsizetype>((outp - buffer.data()) / 2);
        out.append(reinterpret_cast<const QChar*>(buffer.data()), produced);
        if (r == static_cast<size_t>(-1)) {
            if (errno == E2BIG) continue;
            // A byte the page cannot start a character with, or a lead byte without its
            // trail: one replacement character, then go on after it.
            out.append(QChar(0xFFFD));
            ++in;
            --inLeft;
            // The reset drops a lead byte left half read before conversion goes on.
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
        }
    }
    iconv_close(cd);
}

} // namespace

// Charsets not listed fall back to the document's page, as charset 1 does.
int codePageForCharset(int charset, int documentCodePage) {
    switch (charset) {
    case 0:
        return 1252;
    case 1:
        return documentCodePage;
    case 2:
        return kCodePageSymbol;
    case 77:
        return 10000;
    case 128:
        return 932;
    case 129:
        return 949;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return documentCodePage;
    }
}

bool isDoubleByteCodePage(int codePage) {
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950;
}

void appendDecoded(int codePage, std::string_view bytes, QString& out) {
    bool ascii = true;
    for (char b : bytes)
        if (static_cast<unsigned char>(b) >= 0x80) {
            ascii = false;
            break;
        }
    // Symbol is excluded because its table moves even ASCII bytes from 0x20 into the private-use
    // page.
    if (ascii && codePage != kCodePageSymbol) {
        out.append(QLatin1StringView(bytes.data(), static_cast<qsizetype>(bytes.size())));
        return;
    }
    if (isDoubleByteCodePage(codePage)) {
        appendDoubleByte(codePage, bytes, out);
        return;
    }
    const Table& table = *singleByteTable(codePage);
    const qsizetype start = out.size();
    // A single-byte page gives one character per byte, so the string grows once and is filled in
    // place.
    out.resize(start + static_cast<qsizetype>(bytes.size()));
    QChar* dst = out.data() + start;
    for (char b : bytes)
        *dst++ = QChar(table[static_cast<unsigned char>(b)]);
}

int windows1252Byte(char16_t c) {
    return windows1252::fromUnicode(c);
}

} // namespace nib::rtf
