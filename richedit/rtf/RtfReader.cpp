/*
 * Reads RTF bytes into a QTextDocument. readRtf checks the signature, then runs a Reader inside
 * one edit block with undo turned off. Reader::run pulls tokens from the tokenizer and keeps a
 * stack of group states, each copied from its parent when a group opens. Control words go to the
 * handler of the current destination: body text, pictures, font, colour, list and style tables,
 * and others. Text goes through a blank buffer and a count of Unicode fallback characters to skip.
 * At the end the open groups are closed, the last paragraph is built, and document-wide properties
 * are set on the root frame.
 */
#include "richedit/rtf/RtfReader.h"

#include "richedit/TableParts.h"
#include "richedit/rtf/Rtf.h"
#include "richedit/rtf/RtfCodePage.h"

#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>

#include <algorithm>

namespace nib {

bool isRtf(QByteArrayView data) {
    qsizetype i = 0;
    // A UTF-8 byte order mark and leading whitespace are allowed before "{\rtf".
    if (data.startsWith("\xEF\xBB\xBF")) i = 3;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

bool readRtf(QByteArrayView data, QTextDocument& doc, const ReadProgress& progress,
             LongTables tables) {
    // The document is cleared before the check, so input that is not RTF also leaves it empty.
    doc.clear();
    if (!isRtf(data)) return false;
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    // One edit block: the document rescans its frames (every table) once, not per edit.
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    // A part size of 0 lets the builder keep long tables whole.
    rtf::Reader reader(std::string_view(data.data(), static_cast<std::size_t>(data.size())), doc,
                       tables == LongTables::InParts ? kRowsPerTablePart : 0);
    reader.run(progress);
    edit.endEditBlock();
    doc.setUndoRedoEnabled(undo);
    return true;
}

} // namespace nib

namespace nib::rtf {

namespace {

// Groups deeper than this are skipped whole: no real document nests so far, and the
// state stack stays small whatever the input.
constexpr std::size_t kMaxDepth = 1000;

} // namespace

Reader::Reader(std::string_view data, QTextDocument& doc, int rowsPerTablePart)
    : tok_(data), doc_(doc), builder_(doc, rowsPerTablePart) {
    // The bottom state stands for text outside every group and is never popped.
    stack_.emplace_back();
    stack_.back().chr.font = fonts_.defaultFont;
}

void Reader::run(const std::function<void(double)>& progress) {
    // Some ten thousand tokens between reports: a report costs nothing beside them.
    constexpr unsigned kTokensPerReport = 1 << 14;
    // At least 1, so an empty input divides by one rather than zero.
    const double size = static_cast<double>(std::max<std::size_t>(tok_.data().size(), 1));
    unsigned untilReport = kTokensPerReport;
    while (!done_) {
        // 1 << 14 is 16384 tokens between reports.
        if (progress && --untilReport == 0) {
            untilReport = kTokensPerReport;
            progress(static_cast<double>(tok_.position()) / size);
        }
        const Token t = tok_.next();
        switch (t.kind) {
        case Token::End:
            done_ = true;
            break;
        case Token::GroupStart:
            groupStart(t.offset);
            break;
        case Token::GroupEnd:
            groupEnd(true);
            break;
        case Token::Word:
            controlWord(t);
            break;
        case Token::Symbol:
            controlSymbol(t.word[0]);
            break;
        case Token::Hex: {
            const char byte = static_cast<char>(t.hex);
            textBytes(std::string_view(&byte, 1));
            break;
        }
        case Token::BadHex:
            if (skip_ > 0) --skip_;
            break;
        case Token::Text:
            textBytes(t.text);
            break;
        }
    }
    // A truncated file: close what is still open, keeping what was read.
    while (stack_.size() > 1)
        groupEnd(false);
    flush();
    text_.finish();
    flush();
    // The last paragraph goes to the builder with the list it belongs to.
    builder_.finish(top().para, listFor(top().para));
    if (!title_.isEmpty()) doc_.setMetaInformation(QTextDocument::DocumentTitle, title_);
    if (!pageSetup_.isEmpty()) setDocumentPageSetup(doc_, pageSetup_);
    QTextFrameFormat f = doc_.rootFrame()->frameFormat();
    if (!documentGroups_.isEmpty()) f.setProperty(RtfDocumentGroups, documentGroups_);
    if (!pageWords_.isEmpty()) f.setProperty(RtfPageWords, pageWords_);
    if (!keptFonts_.isEmpty()) f.setProperty(RtfKeptFonts, keptFonts_);
    if (!keptColors_.isEmpty()) f.setProperty(RtfKeptColors, keptColors_);
    if (hasFootnotes_) f.setProperty(RtfHasFootnotes, true);
    // The frame format is written only if a property was added, so a plain document's root frame
    // stays untouched.
    if (f != doc_.rootFrame()->frameFormat()) doc_.rootFrame()->setFrameFormat(f);
}

void Reader::releaseBlanks() {
    if (blanks_.empty()) return;
    // The string is moved out, and blanks_ cleared, before textBytes runs. With firstInGroup_
    // already false, the blanks are taken as text rather than buffered again.
    const std::string blanks = std::move(blanks_);
    blanks_.clear();
    firstInGroup_ = false;
    textBytes(blanks);
}

void Reader::groupStart(std::size_t offset) {
    releaseBlanks();
    flush();
    skip_ = 0;
    // Past the depth limit the tokenizer skips the whole group and nothing is pushed. The matching
    // close brace is then consumed with it, so the stack stays balanced.
    if (stack_.size() >= kMaxDepth) {
        tok_.skipGroup();
        return;
    }
    // The child copies its parent's state, but not its role.
    GroupState state = top();
    state.role = Role::None;
    state.openOffset = offset;
    stack_.push_back(std::move(state));
    // Only the first word of a group, or a word after \*, is checked as a destination.
    firstInGroup_ = true;
    ignorable_ = false;
}

void Reader::groupEnd(bool complete) {
    releaseBlanks();
    flush();
    skip_ = 0;
    ignorable_ = false;
    firstInGroup_ = false;
    if (stack_.size() <= 1) return;
    // Closing the outermost group ends reading, even if more bytes follow. Its state is still
    // popped and closed like any other group.
    if (stack_.size() == 2 && complete) {
        // The document's own group: anything after it is not part of the document.
        done_ = true;
    }
    GroupState ended = std::move(stack_.back());
    stack_.pop_back();
    closed(ended, complete);
}

void Reader::controlWord(const Token& t) {
    // While fallback characters are being skipped, a word counts as one of them. Data after \bin
    // is still consumed, so its bytes are not read as tokens.
    if (skip_ > 0) {
        --skip_;
        if (t.word == "bin" && t.hasParam) tok_.binary(t.param);
        return;
    }
    const Keyword& k = keyword(t.word);
    const bool first = firstInGroup_;
    releaseBlanks();
    firstInGroup_ = false;
    if (ignorable_ || first) {
        const bool wasIgnorable = ignorable_;
        ignorable_ = false;
        if (destination(k)) return;
        if (wasIgnorable) {
            // A destination we do not know: kept where it stands in the document's text,
            // dropped inside the header's tables.
            if (top().dest == Destination::Body && !top().objectResult)
                keepGroup();
            else
                skipGroup();
            return;
        }
    }
    GroupState& g = top();
    switch (k.act) {
    case Act::Unicode:
        unicode(t.param);
        return;
    case Act::Binary: {
        // \bin without a parameter reads nothing. Binary data outside a picture is consumed and
        // dropped.
        const std::string_view bytes = t.hasParam ? tok_.binary(t.param) : std::string_view();
        if (g.dest == Destination::Picture) picture_.binary(bytes);
        return;
    }
    case Act::UnicodeSkip:
        g.unicodeSkip = std::clamp(t.hasParam ? t.param : 1, 0, 16);
        return;
    default:
        break;
    }
    switch (g.dest) {
    case Destination::Body:
        bodyWord(k, t);
        break;
    case Destination::Picture:
        picture_.word(k, t);
        break;
    case Destination::FontTable:
        fonts_.word(k, t);
        break;
    case Destination::ColorTable:
        colors_.word(k, t);
        break;
    case Destination::ListTable:
        lists_.listWord(k, t);
        break;
    case Destination::ListOverrideTable:
        lists_.overrideWord(k, t);
        break;
    case Destination::LegacyNumbering:
        ListTables::legacyWord(k, t, g.para);
        break;
    case Destination::NestTableProps:
        nestTableWord(k, t);
        break;
    case Destination::Object:
        objectWord(k, t);
        break;
    case Destination::StyleSheet:
        styleWord(k, t);
        break;
    default:
        break;
    }
}

void Reader::controlSymbol(char c) {
    // \* returns before the blanks are released and before firstInGroup_ is cleared, so the word
    // after it is still checked as the group's first.
    if (c == '*') {
        ignorable_ = true;
        return;
    }
    releaseBlanks();
    firstInGroup_ = false;
    if (skip_ > 0) {
        --skip_;
        return;
    }
    switch (c) {
    case '\\':
    case '{':
    case '}':
        // Escaped braces and backslashes go through the same path as text, so they are decoded and
        // skipped the same way.
        textBytes(std::string_view(&c, 1));
        break;
    case '~':
        appendChar(0x00A0);
        break;
    case '-':
        appendChar(0x00AD);
        break;
    case '_':
        appendChar(0x2011);
        break;
    case '\t':
        appendChar(u'\t');
        break;
    case '\r':
    case '\n':
        // A backslash before a line break is \par in the body and nothing elsewhere.
        if (top().dest == Destination::Body) endParagraph();
        break;
    default:
        break;
    }
}

void Reader::textBytes(std::string_view bytes) {
    // Spaces only, as the first thing in a group, are held back. A destination word that follows
    // makes them part of that group's handling, and anything else releases them as text.
    if (firstInGroup_ && skip_ == 0 && bytes.find_first_not_of(' ') == std::string_view::npos) {
        blanks_.append(bytes);
        return;
    }
    releaseBlanks();
    firstInGroup_ = false;
    if (skip_ > 0) {
        // Fallback characters are skipped byte by byte: skip_ 1 and "?abc" leaves "abc" and skip_
        // 0.
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(skip_), bytes.size());
        skip_ -= static_cast<int>(n);
        bytes.remove_prefix(n);
        if (bytes.empty()) return;
    }
    switch (top().dest) {
    case Destination::Body:
        // Text of an object's result in the body is dropped; it is not added to the document's
        // text.
        if (!top().objectResult) {
            textBegun_ = true;
            text_.bytes(bytes, fonts_.codePage(top().chr.font));
        }
        break;
    case Destination::Picture:
        picture_.text(bytes);
        break;
    default:
        headerText(bytes);
        break;
    }
}

void Reader::unicode(int value) {
    releaseBlanks();
    firstInGroup_ = false;
    skip_ = 0;
    const char16_t c = static_cast<char16_t>(value < 0 ? value + 65536 : value);
    const GroupState& g = top();
    if (g.dest == Destination::Body) {
        if (!g.objectResult) {
            textBegun_ = true;
            text_.unicode(c);
        }
    } else {
        // Outside the body a single surrogate cannot be paired, so it becomes '?'.
        const char16_t ch = QChar::isSurrogate(c) ? char16_t(u'?') : c;
        if (g.dest == Destination::Title)
            title_.append(QChar(ch));
        else if (g.dest == Destination::FieldInstruction && g.field >= 0)
            fields_[static_cast<std::size_t>(g.field)].instruction.append(QChar(ch));
        else if (g.dest == Destination::FontTable)
            fonts_.unicode(ch);
        else if (g.dest == Destination::LevelText)
            lists_.levelTextChar(ch);
        else if (g.dest == Destination::StyleSheet && g.role == Role::Style)
            styleName_.append(QChar(ch));
    }
    skip_ = g.unicodeSkip;
}

} // namespace nib::rtf
