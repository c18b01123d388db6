#include "richedit/rtf/RtfFontTable.h"

#include "richedit/rtf/RtfCodePage.h"

namespace nib::rtf {

void FontTable::open() {
    entry_ = -1;
}

void FontTable::word(const Keyword& k, const Token& t) {
    switch (k.act) {
    case Act::Font:
        entry_ = t.param;
        name_.clear();
        nameText_.clear();
        // try_emplace leaves an existing entry alone, so a repeated font number keeps the name it
        // got first.
        fonts_.try_emplace(entry_);
        break;
    case Act::Charset:
        if (entry_ >= 0) fonts_[entry_].charset = t.param;
        break;
    case Act::FontCodePage:
        if (entry_ >= 0) fonts_[entry_].codePage = t.param;
        break;
    default:
        break;
    }
}

void FontTable::text(std::string_view bytes) {
    for (char c : bytes) {
        // Each ';' ends a name; bytes beyond 256 in one name are dropped.
        if (c == ';')
            commitName();
        else if (name_.size() < 256)
            name_.push_back(c);
    }
}

void FontTable::unicode(char16_t c) {
    if (entry_ < 0) return;
    const auto font = fonts_.find(entry_);
    if (font != fonts_.end()) nameText_ += decodeName(font->second);
    name_.clear();
    nameText_.append(QChar(c));
}

void FontTable::close() {
    if (!name_.empty() || !nameText_.isEmpty()) commitName();
}

int FontTable::codePageOf(const Font& font) const {
    if (font.codePage > 0) return font.codePage;
    return font.charset < 0 ? documentCodePage : codePageForCharset(font.charset, documentCodePage);
}

int FontTable::codePage(int font) const {
    const auto it = fonts_.find(font);
    return it == fonts_.end() ? documentCodePage : codePageOf(it->second);
}

QString FontTable::family(int font) const {
    const auto it = fonts_.find(font);
    return it == fonts_.end() ? QString() : it->second.name;
}

// The first name an entry gets is its name; later text in the table is noise.
void FontTable::commitName() {
    if (entry_ >= 0) {
        Font& font = fonts_[entry_];
        if (!font.named) {
            font.name = (nameText_ + decodeName(font)).trimmed();
            font.named = true;
        }
    }
    name_.clear();
    nameText_.clear();
}

QString FontTable::decodeName(const Font& font) const {
    const int cp = codePageOf(font);
    QString name;
    // Names of fonts on the symbol code page are decoded as code page 1252.
    appendDecoded(cp == kCodePageSymbol ? 1252 : cp, name_, name);
    return name;
}

} // namespace nib::rtf
