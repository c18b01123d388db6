// The reader's destinations: which group holds what, and what a group leaves behind
// when it closes (fields, pictures, objects, the entries of the header's tables).
#include "richedit/rtf/RtfReader.h"

#include "richedit/rtf/Rtf.h"
#include "richedit/rtf/RtfCodePage.h"
#include "richedit/rtf/RtfFields.h"

#include <QTextDocument>

#include <algorithm>

namespace nib::rtf {

void Reader::skipGroup() {
    // The group's state was pushed when its brace was read.
    tok_.skipGroup();
    if (stack_.size() > 1) stack_.pop_back();
}

bool Reader::destination(const Keyword& k) {
    GroupState& g = top();
    switch (k.act) {
    case Act::OpenFontTable:
        g.dest = Destination::FontTable;
        fonts_.open();
        return true;
    case Act::OpenColorTable:
        g.dest = Destination::ColorTable;
        colors_.open();
        return true;
    case Act::OpenInfo:
        g.dest = Destination::Info;
        return true;
    case Act::OpenTitle:
        g.dest = Destination::Title;
        title_.clear();
        return true;
    case Act::OpenPicture:
        g.dest = Destination::Picture;
        picture_.open();
        return true;
    case Act::OpenField:
        g.role = Role::Field;
        g.field = static_cast<int>(fields_.size());
        fields_.emplace_back();
        return true;
    case Act::OpenFieldInstruction:
        if (g.field < 0) return false;
        g.dest = Destination::FieldInstruction;
        return true;
    case Act::OpenFieldResult:
        g.dest = Destination::Body;
        if (g.field >= 0) {
            const QString target =
                hyperlinkTarget(fields_[static_cast<std::size_t>(g.field)].instruction);
            if (!target.isEmpty()) g.chr.href = target;
        }
        return true;
    case Act::OpenListTable:
        g.dest = Destination::ListTable;
        return true;
    case Act::OpenList:
        if (g.dest != Destination::ListTable) return false;
        g.role = Role::List;
        lists_.openList();
        return true;
    case Act::OpenListLevel:
        if (g.dest != Destination::ListTable) return false;
        g.role = Role::ListLevel;
        lists_.openLevel();
        return true;
    case Act::OpenLevelText:
        if (g.dest != Destination::ListTable) {
            skipGroup();
            return true;
        }
        g.dest = Destination::LevelText;
        return true;
    case Act::OpenListOverrideTable:
        g.dest = Destination::ListOverrideTable;
        return true;
    case Act::OpenListOverride:
        if (g.dest != Destination::ListOverrideTable) return false;
        g.role = Role::ListOverride;
        lists_.openOverride();
        return true;
    case Act::OpenLegacyNumbering:
        g.dest = Destination::LegacyNumbering;
        return true;
    case Act::OpenObject:
        g.dest = Destination::Object;
        g.role = Role::Object;
        objects_.push_back(Object{g.openOffset, 0, 0, {}});
        return true;
    case Act::OpenObjectResult:
        if (g.dest != Destination::Object) return false;
        g.dest = Destination::Body;
        g.objectResult = true;
        return true;
    case Act::OpenShapePicture:
        g.dest = Destination::Body;
        return true;
    case Act::OpenNestTableProps:
        g.dest = Destination::NestTableProps;
        rows_.nestCellx.clear();
        return true;
    case Act::OpenMarker:
        g.dest = Destination::Body;
        g.marker = true;
        return true;
    case Act::Skip:
        skipGroup();
        return true;
    default:
        break;
    }
    // Inside the header's tables and the document information, unknown groups are noise.
    if (g.dest == Destination::Info || g.dest == Destination::Object ||
        g.dest == Destination::ListOverrideTable) {
        skipGroup();
        return true;
    }
    return false;
}

void Reader::closed(const GroupState& group, bool complete) {
    switch (group.role) {
    case Role::List:
        lists_.closeList();
        break;
    case Role::ListLevel:
        lists_.closeLevel();
        break;
    case Role::ListOverride:
        lists_.closeOverride();
        break;
    case Role::Object:
        if (!objects_.empty()) {
            const Object object = objects_.back();
            objects_.pop_back();
            finishObject(object, complete);
        }
        break;
    default:
        break;
    }
    switch (group.dest) {
    case Destination::Picture:
        if (top().dest != Destination::Picture) finishPicture();
        break;
    case Destination::FontTable:
        fonts_.close();
        break;
    case Destination::LegacyNumbering:
        if (top().dest == Destination::Body) {
            ParaState& p = top().para;
            p.legacyKind = group.para.legacyKind;
            p.legacyStyle = group.para.legacyStyle;
            p.legacyLevel = group.para.legacyLevel;
        }
        break;
    default:
        break;
    }
}

void Reader::nestTableWord(const Keyword& k, const Token& t) {
    switch (k.act) {
    case Act::RowStart:
        rows_.nestCellx.clear();
        break;
    case Act::CellRight:
        rows_.nestCellx.push_back(t.param);
        break;
    case Act::RowEnd:
        if (k.value == 1) {
            flush();
            builder_.endRow(std::max(2, top().para.tableDepth()), rows_.nestCellx);
        }
        break;
    default:
        break;
    }
}

void Reader::objectWord(const Keyword& k, const Token& t) {
    if (objects_.empty()) return;
    if (k.act == Act::ObjectWidth)
        objects_.back().widthTwips = t.param;
    else if (k.act == Act::ObjectHeight)
        objects_.back().heightTwips = t.param;
}

void Reader::headerText(std::string_view bytes) {
    GroupState& g = top();
    switch (g.dest) {
    case Destination::FontTable:
        fonts_.text(bytes);
        break;
    case Destination::ColorTable:
        colors_.text(bytes);
        break;
    case Destination::LevelText:
        lists_.levelText(bytes);
        break;
    case Destination::Title:
        appendDecoded(fonts_.codePage(g.chr.font), bytes, title_);
        break;
    case Destination::FieldInstruction:
        if (g.field >= 0)
            appendDecoded(fonts_.codePage(g.chr.font), bytes,
                          fields_[static_cast<std::size_t>(g.field)].instruction);
        break;
    default:
        break;
    }
}

void Reader::finishPicture() {
    const QTextImageFormat f = picture_.finish();
    if (top().objectResult) {
        if (!objects_.empty()) objects_.back().image = f;
        return;
    }
    flush();
    builder_.image(f, top().para);
}

void Reader::finishObject(const Object& object, bool complete) {
    QTextImageFormat f = object.image;
    if (!f.isValid() || f.name().isEmpty())
        f = picture_.placeholderFormat(object.widthTwips, object.heightTwips);
    // Only a whole group can be written back; a cut one keeps just its picture.
    if (complete) {
        const std::string_view raw =
            tok_.data().substr(object.start, tok_.position() - object.start);
        f.setProperty(RtfObjectGroup, QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    flush();
    builder_.image(f, top().para);
}

} // namespace nib::rtf
