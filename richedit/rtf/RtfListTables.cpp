#include "richedit/rtf/RtfListTables.h"

#include <algorithm>
#include <string>

namespace nib::rtf {

namespace {

// Numbering styles the document model draws itself; others keep their printed marker.
bool drawnNfc(int nfc) {
    return (nfc >= 0 && nfc <= 4) || nfc == 23 || nfc == 255;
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
}

void ListTables::openOverride() {
    listId_ = 0;
    overrideLs_ = 0;
}

void ListTables::closeList() {
    lists_[listId_] = levels_;
}

void ListTables::closeLevel() {
    if (levels_.size() < 9) levels_.push_back(level_);
}

void ListTables::closeOverride() {
    overrides_[overrideLs_] = listId_;
}

void ListTables::listWord(const Keyword& k, const Token& t) {
    if (k.act == Act::ListId)
        listId_ = t.param;
    else if (k.act == Act::LevelNfc)
        level_.nfc = t.param;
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

ListRef ListTables::listFor(const ParaState& para) const {
    ListRef ref;
    const int level = std::clamp(para.listOverride >= 0 ? para.listLevel : para.legacyLevel, 0, 8);
    QTextListFormat::Style style = QTextListFormat::ListDecimal;
    if (para.listOverride >= 0) {
        const auto ov = overrides_.find(para.listOverride);
        const auto def = ov == overrides_.end() ? lists_.end() : lists_.find(ov->second);
        if (def != lists_.end() && level < static_cast<int>(def->second.size())) {
            const int nfc = def->second[static_cast<std::size_t>(level)].nfc;
            if (!drawnNfc(nfc)) return ref;
            style = styleForNfc(nfc);
        } else if (para.legacyKind == 1) {
            style = QTextListFormat::ListDisc;
        } else if (para.legacyKind == 2) {
            style = static_cast<QTextListFormat::Style>(para.legacyStyle);
        } else {
            return ref; // a list we know nothing of: its printed marker stays
        }
        ref.group = "ls" + std::to_string(para.listOverride);
    } else if (para.legacyKind != 0) {
        style = para.legacyKind == 1 ? QTextListFormat::ListDisc
                                     : static_cast<QTextListFormat::Style>(para.legacyStyle);
        ref.group = "pn" + std::to_string(legacySerial_) + ":" + std::to_string(para.legacyKind);
    } else {
        return ref;
    }
    ref.level = level;
    ref.key = ref.group + ":" + std::to_string(level);
    ref.format.setStyle(style);
    ref.format.setIndent(level + 1);
    return ref;
}

} // namespace nib::rtf
