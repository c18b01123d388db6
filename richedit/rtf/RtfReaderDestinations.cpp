// The reader's destinations: which group holds what, and what a group leaves behind
// when it closes (fields, pictures, objects, the entries of the header's tables).
#include "richedit/rtf/RtfReader.h"

#include "richedit/rtf/Rtf.h"
#include "richedit/rtf/RtfCodePage.h"
#include "richedit/rtf/RtfFields.h"
#include "richedit/rtf/RtfKeptGroups.h"

#include "richedit/PlainText.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>
#include <cstring>

namespace nib::rtf {

void Reader::skipGroup() {
    // The group's state was pushed when its brace was read.
    tok_.skipGroup();
    // The bottom state is never popped, so top() stays valid even with an extra closing brace.
    if (stack_.size() > 1) stack_.pop_back();
}

// The brace's offset is read before skipping, since the state holding it is popped. The state is
// popped even when the input ends inside the group.
std::optional<QByteArray> Reader::takeGroup() {
    const std::size_t start = top().openOffset;
    const bool whole = tok_.skipGroup();
    if (stack_.size() > 1) stack_.pop_back();
    if (!whole) return std::nullopt;
    const std::string_view raw = tok_.data().substr(start, tok_.position() - start);
    // Kept groups name fonts and colours through their own tables. Fonts get numbers from 0 and
    // colours from 1, in the order first met, and the same number always maps to the same entry.
    // For example, fonts 5, 2, 5 become 0, 1, 0. An invalid colour maps to 0, meaning automatic.
    return renumberGroup(QByteArrayView(raw.data(), static_cast<qsizetype>(raw.size())),
                         [this](TableKind table, int number) {
                             if (table == TableKind::Font) {
                                 const auto [it, added] = keptFontNumber_.try_emplace(
                                     number, static_cast<int>(keptFonts_.size()));
                                 if (added) keptFonts_.append(fonts_.family(number));
                                 return it->second;
                             }
                             const QColor color = colors_.color(number);
                             if (!color.isValid()) return 0; // automatic
                             const auto [it, added] = keptColorNumber_.try_emplace(
                                 number, static_cast<int>(keptColors_.size()) + 1);
                             if (added) keptColors_.append(color);
                             return it->second;
                         });
}

// Groups before the text are the document's; later ones ride with the text beside them.
void Reader::keepGroup() {
    const bool beforeText = !textBegun_;
    const std::optional<QByteArray> group = takeGroup();
    if (!group) return;
    if (beforeText) {
        documentGroups_.append(*group);
    } else {
        // Buffered text is flushed first, so the group follows the text read before it.
        flush();
        builder_.raw(*group);
    }
}

// The note rides with its mark: the automatic number just read, else the character
// before it; its text, read as a document of its own, is the mark's tool tip.
void Reader::footnote() {
    // The flush puts the mark read just before ahead of the note.
    flush();
    const std::optional<QByteArray> group = takeGroup();
    if (!group) return;
    QTextDocument note;
    // The group, minus its "{\footnote" opening, is read as a complete RTF document under the
    // document's code page. The group's own closing brace closes that document.
    readRtf("{\\rtf1\\ansi\\ansicpg" + QByteArray::number(fonts_.documentCodePage) +
                group->mid(static_cast<qsizetype>(std::strlen("{\\footnote"))),
            note);
    // The note's own copy of its mark is left out of its text.
    for (QTextBlock block = note.begin(); block.isValid(); block = block.next()) {
        // The inner loop stops at the first mark fragment of each block, so at most one mark is
        // removed per block.
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (!it.fragment().charFormat().boolProperty(RtfFootnoteMark)) continue;
            QTextCursor mark(&note);
            mark.setPosition(it.fragment().position());
            mark.setPosition(it.fragment().position() + it.fragment().length(),
                             QTextCursor::KeepAnchor);
            mark.removeSelectedText();
            break;
        }
    }
    builder_.footnote(*group, documentPlainText(note).trimmed(), formats_.of(top().chr),
                      top().para);
    hasFootnotes_ = true;
}

// Returns true when the word was handled as a group opener, and false lets the caller treat it as
// an ordinary word. Several openers act only under the right parent destination.
bool Reader::destination(const Keyword& k) {
    GroupState& g = top();
    switch (k.act) {
    case Act::OpenFontTable:
        g.dest = Destination::FontTable;
        fonts_.open();
        return true;
    case Act::OpenStyleSheet:
        g.dest = Destination::StyleSheet;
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
        // The new field's index goes into the group's state. The instruction and result subgroups,
        // which start with copies of that state, use it to reach the same entry.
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
            // The target comes from the instruction read so far, so a result before its
            // instruction gets no link.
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
            // Level text outside a list table is skipped whole.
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
        // The opening offset is kept so that finishObject can copy the whole group.
        objects_.push_back(Object{g.openOffset, 0, 0, {}});
        return true;
    case Act::OpenObjectResult:
        if (g.dest != Destination::Object) return false;
        g.dest = Destination::Body;
        // The result is read as body, but objectResult keeps its text out and turns its picture
        // into the object's image.
        g.objectResult = true;
        return true;
    case Act::OpenShapePicture:
        g.dest = Destination::Body;
        return true;
    case Act::OpenNestTableProps:
        g.dest = Destination::NestTableProps;
        rows_.nested.clear();
        return true;
    case Act::OpenMarker:
        g.dest = Destination::Body;
        g.marker = true;
        return true;
    case Act::Skip:
        skipGroup();
        return true;
    case Act::OpenHeaderFooter:
        // Header and footer groups always go to the document's groups, whether or not the text has
        // begun.
        if (const std::optional<QByteArray> group = takeGroup()) documentGroups_.append(*group);
        return true;
    case Act::OpenKept:
        keepGroup();
        return true;
    case Act::OpenFootnote:
        // Footnotes outside the body, or inside an object's result, are skipped.
        if (g.dest != Destination::Body || g.objectResult) {
            skipGroup();
            return true;
        }
        footnote();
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

// Role actions run first, then destination actions.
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
    case Role::Style:
        styles_.add(group.style, group.chr, group.para, styleName_);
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
        // The picture is finished only when top() is no longer in the Picture destination, so
        // subgroups inside a picture do not finish it.
        if (top().dest != Destination::Picture) finishPicture();
        break;
    case Destination::FontTable:
        fonts_.close();
        // Cached formats are dropped because they were made from the old font or colour entries.
        formats_.forget();
        break;
    case Destination::ColorTable:
        formats_.forget();
        break;
    case Destination::LegacyNumbering:
        // The \pn settings carry over only into a body group, where they apply to the paragraph.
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

// Inside nested table properties, row words go to the nested definition. Only RowEnd value 1 ends
// a row here, at a depth of at least 2.
void Reader::nestTableWord(const Keyword& k, const Token& t) {
    switch (k.act) {
    case Act::RowStart:
        rows_.nested.clear();
        break;
    case Act::CellRight:
        rows_.nested.cell(t.param);
        break;
    case Act::CellMerge:
        rows_.nested.pending |= static_cast<unsigned>(k.value);
        break;
    case Act::RowEnd:
        if (k.value == 1) {
            flush();
            builder_.endRow(std::max(2, top().para.tableDepth()), rows_.nested);
        }
        break;
    default:
        break;
    }
}

// A style's group: its number, then the words of the formatting it sets.
void Reader::styleWord(const Keyword& k, const Token& t) {
    // The Style word opens a style: the character state is reset to plain and the paragraph state
    // to defaults, so the style records only its own words. Other words count only once a style
    // number is read.
    GroupState& g = top();
    if (k.act == Act::Style) {
        g.role = Role::Style;
        g.style = t.param;
        g.chr = plainState();
        g.para = ParaState{};
        styleName_.clear();
        return;
    }
    if (g.role == Role::Style && !charWord(k, t)) paraWord(k, t);
}

void Reader::objectWord(const Keyword& k, const Token& t) {
    // Width and height go to the innermost open object and are ignored when none is open.
    if (objects_.empty()) return;
    if (k.act == Act::ObjectWidth)
        objects_.back().widthTwips = t.param;
    else if (k.act == Act::ObjectHeight)
        objects_.back().heightTwips = t.param;
}

// Text is routed by destination, and text in any other destination is dropped.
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
    case Destination::StyleSheet:
        // The name ends at ";".
        if (g.role == Role::Style && !styleName_.endsWith(QLatin1Char(';')) &&
            styleName_.size() < 256)
            appendDecoded(fonts_.codePage(g.chr.font), bytes, styleName_);
        if (const qsizetype end = styleName_.indexOf(QLatin1Char(';')); end >= 0)
            styleName_.truncate(end);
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
    // Inside an object's result, the picture becomes that object's image instead of being
    // inserted.
    if (top().objectResult) {
        if (!objects_.empty()) objects_.back().image = f;
        return;
    }
    flush();
    builder_.image(f, top().para);
}

void Reader::finishObject(const Object& object, bool complete) {
    QTextImageFormat f = object.image;
    // Without a valid, named picture, a placeholder sized from the object's twips stands in.
    if (!f.isValid() || f.name().isEmpty())
        f = picture_.placeholderFormat(object.widthTwips, object.heightTwips);
    // Only a whole group can be written back; a cut one keeps just its picture.
    if (complete) {
        // The raw span runs from the object's brace to the tokenizer's current position.
        const std::string_view raw =
            tok_.data().substr(object.start, tok_.position() - object.start);
        f.setProperty(RtfObjectGroup, QByteArray(raw.data(), static_cast<qsizetype>(raw.size())));
    }
    flush();
    builder_.image(f, top().para);
}

} // namespace nib::rtf
