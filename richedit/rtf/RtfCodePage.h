#pragma once
// The 8-bit and double-byte code pages of RTF text (\ansicpg, \fcharset, \cpg).

#include <QString>

#include <string_view>

namespace nib::rtf {

constexpr int kCodePageSymbol = 42; // the Symbol charset: bytes stand for themselves

// The code page a font's charset selects; 0 (ANSI) is Windows-1252, 1 (default) the document's.
int codePageForCharset(int charset, int documentCodePage);

bool isDoubleByteCodePage(int codePage);

// Appends the text of bytes in a code page; undecodable bytes become U+FFFD. The five
// bytes Windows-1252 leaves unassigned become the control characters of the same number,
// as Windows reads them.
void appendDecoded(int codePage, std::string_view bytes, QString& out);

// The Windows-1252 byte of a character, or -1 when the page has none; the control
// characters of the unassigned bytes have none, so they are written as \uN.
int windows1252Byte(char16_t c);

} // namespace nib::rtf
