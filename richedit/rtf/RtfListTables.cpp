#include "richedit/rtf/RtfListTables.h"

#include "richedit/rtf/Rtf.h"
#include "richedit/rtf/RtfCodePage.h"

#include <algorithm>
#include <string>

namespace nib::rtf {

namespace {

bool isBulletNfc(int nfc) {
    return nfc == 23 || nfc == 255;
}

// Numbering styles the document model draws itself; others keep their printed marker.
bool drawnNfc(int nfc) {
    return (nfc >= 0 && nfc <= 4) || isBulletNfc(nfc);
}

// The model's bullet that looks most like a marker glyph (Symbol and Wingdings glyphs
// read as the private-use characters of their codes).
QTextListFormat::Style bulletStyleFor(const QString& glyph) {
    const char16_t c = glyph.isEmpty() ? u'\x2022' : glyph[0].unicode();
    switch (c) {
    case u'o':
    case 0x25E6:
    case 0x25CB:
    case 0xF06F:
        return QTextListFormat::ListCircle;
    case 0x25AA:
    case 0x25A0:
    case 0xF0A7:
    case 0xF06E:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

QTextListFormat::Style styleForNfc(int nfc) {
    switch (nfc) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
    case 255:
        return QTextListFormat::ListDisc;
    default:
        return QTextListFormat::ListDecimal;
    }
}

} // namespace

void ListTables::openList() {
    levels_.clear();
    listId_ = 0;
}

void ListTables::openLevel() {
    level_ = Level{};
    textBytes_.clear();
}

void ListTables::openOverride() {
    listId_ = 0;
    overrideLs_ = 0;
}

void ListTables::closeList() {
    lists_[listId_] = levels_;
}

// The level text ends with ";" after as many characters as its first one counts. The
// marker's font may come after the text in the level, so the text is decoded at its end.
void ListTables::closeLevel() {
    decodeLevelText();
    QString& text = level_.text;
    if (text.endsWith(QLatin1Char(';'))) text.chop(1);
    if (!text.isEmpty() && text[0].unicode() < text.size() - 1)
        text.truncate(text[0].unicode() + 1);
    if (levels_.size() < 9) levels_.push_back(level_);
}

void ListTables::closeOverride() {
    overrides_[overrideLs_] = listId_;
}

void ListTables::listWord(const Keyword& k, const Token& t) {
    switch (k.act) {
    case Act::ListId:
        listId_ = t.param;
        break;
    case Act::LevelNfc:
        level_.nfc = t.param;
        break;
    case Act::LevelStartAt:
        level_.start = t.param;
        break;
    case Act::Font:
        level_.font = t.param;
        break;
    case Act::LeftIndent:
        level_.left = std::clamp(t.param, -31680, 31680);
        break;
    case Act::FirstIndent:
        level_.first = std::clamp(t.param, -31680, 31680);
        break;
    default:
        break;
    }
}

void ListTables::levelText(std::string_view bytes) {
    if (textBytes_.size() < 256) textBytes_.append(bytes);
}

void ListTables::levelTextChar(char16_t c) {
    decodeLevelText();
    if (level_.text.size() < 256) level_.text.append(QChar(c));
}

// The text's bytes are in the code page of the marker's font, else of the document.
void ListTables::decodeLevelText() {
    if (textBytes_.empty()) return;
    appendDecoded(level_.font >= 0 ? fonts_.codePage(level_.font) : fonts_.documentCodePage,
                  textBytes_, level_.text);
    textBytes_.clear();
}

void ListTables::overrideWord(const Keyword& k, const Token& t) {
    if (k.act == Act::ListId)
        listId_ = t.param;
    else if (k.act == Act::ListOverride)
        overrideLs_ = t.param;
}

void ListTables::legacyWord(const Keyword& k, const Token& t, ParaState& p) {
    switch (k.act) {
    case Act::LegacyBullet:
        p.legacyKind = 1;
        p.legacyLevel = 0;
        break;
    case Act::LegacyBody:
        p.legacyKind = 2;
        p.legacyLevel = 0;
        break;
    case Act::LegacyLevel:
        p.legacyKind = 2;
        p.legacyLevel = std::clamp(t.param - 1, 0, 8);
        break;
    case Act::LegacyStyle:
        p.legacyStyle = k.value;
        break;
    default:
        break;
    }
    if (p.legacyKind == 2 && p.legacyStyle == 0) p.legacyStyle = QTextListFormat::ListDecimal;
}

void ListTables::paragraphEnded(const ParaState& para) {
    const bool legacy = para.legacyKind != 0 && para.listOverride < 0;
    if (legacy && !lastLegacy_) ++legacySerial_;
    lastLegacy_ = legacy;
}

QTextListFormat ListTables::formatOf(const Level& level) const {
    QTextListFormat f;
    // The text after the length: the marker, with the level numbers as placeholders.
    const QString marker = level.text.mid(1);
    if (isBulletNfc(level.nfc)) {
        f.setStyle(bulletStyleFor(marker));
    } else if (!drawnNfc(level.nfc)) {
        // The model draws no such numbers: it draws none, and the printed marker stays.
        f.setStyle(QTextListFormat::ListStyleUndefined);
        f.setNumberPrefix(QString());
        f.setNumberSuffix(QString());
    } else {
        f.setStyle(styleForNfc(level.nfc));
        // The number of the list's own level, with the text around it.
        qsizetype own = -1;
        for (qsizetype i = 0; i < marker.size(); ++i)
            if (marker[i].unicode() < 9) own = i;
        if (own >= 0) {
            qsizetype from = own;
            while (from > 0 && marker[from - 1].unicode() >= 9)
                --from;
            qsizetype to = own + 1;
            while (to < marker.size() && marker[to].unicode() >= 9)
                ++to;
            f.setNumberPrefix(marker.mid(from, own - from));
            f.setNumberSuffix(marker.mid(own + 1, to - own - 1));
        }
    }
    f.setProperty(RtfLevelNfc, level.nfc);
    if (!level.text.isEmpty()) f.setProperty(RtfLevelText, level.text);
    if (level.font >= 0) {
        if (const QString family = fonts_.family(level.font); !family.isEmpty())
            f.setProperty(RtfLevelFont, family);
    }
    f.setProperty(RtfLevelStart, level.start);
    f.setProperty(RtfLevelLeft, level.left);
    f.setProperty(RtfLevelFirst, level.first);
    return f;
}

ListRef ListTables::listFor(const ParaState& para) const {
    ListRef ref;
    const int level = std::clamp(para.listOverride >= 0 ? para.listLevel : para.legacyLevel, 0, 8);
    int group = 0;
    const Level* definition = nullptr;
    if (para.listOverride >= 0) {
        const auto ov = overrides_.find(para.listOverride);
        const auto def = ov == overrides_.end() ? lists_.end() : lists_.find(ov->second);
        // A list the tables do not define is no list, whatever \pn says for readers
        // without list tables: its printed marker stays.
        if (def == lists_.end() || level >= static_cast<int>(def->second.size())) return ref;
        definition = &def->second[static_cast<std::size_t>(level)];
        ref.format = formatOf(*definition);
        ref.group = "ls" + std::to_string(para.listOverride);
        group = para.listOverride;
    } else if (para.legacyKind != 0) {
        ref.format.setStyle(para.legacyKind == 1
                                ? QTextListFormat::ListDisc
                                : static_cast<QTextListFormat::Style>(para.legacyStyle));
        ref.group = "pn" + std::to_string(legacySerial_) + ":" + std::to_string(para.legacyKind);
        group = -(legacySerial_ * 2 + para.legacyKind);
    } else {
        return ref;
    }
    ref.level = level;
    ref.key = ref.group + ":" + std::to_string(level);
    // The paragraph's own indents, else its level's.
    const bool own = para.leftTwips != 0 || para.firstTwips != 0;
    ref.leftTwips = own || !definition ? para.leftTwips : definition->left;
    ref.firstTwips = own || !definition ? para.firstTwips : definition->first;
    ref.format.setIndent(level + 1);
    ref.format.setProperty(RtfListGroup, group);
    ref.format.setProperty(RtfListLevel, level);
    return ref;
}

} // namespace nib::rtf
