#include "converters/plugins/markdown/MarkdownWriter.h"

#include "converters/plugins/common/DocumentPictures.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <vector>

namespace nib::convkit {

namespace {

enum Marker { Bold, Italic, Underline, Strike, MarkerCount };
const char* const MarkerText[MarkerCount] = {"**", "*", "_", "~~"};

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isWordChar(QChar c) {
    return c.isLetterOrNumber();
}

std::vector<bool> markersOf(const QTextCharFormat& f) {
    std::vector<bool> m(MarkerCount);
    m[Bold] = f.fontWeight() >= QFont::DemiBold;
    m[Italic] = f.fontItalic();
    m[Strike] = f.fontStrikeOut();
    // A link's own underline is how links look, not emphasis.
    m[Underline] = f.fontUnderline() && !f.isAnchor();
    return m;
}

// One paragraph's inline content. Emphasis markers are opened after and closed before
// blanks, as Markdown only takes them next to text.
class InlineWriter {
public:
    InlineWriter(QString indent, const QTextDocument* document, bool inHeading)
        : continuation_(std::move(indent)), document_(document), inHeading_(inHeading) {}

    void fragment(QString text, const QTextCharFormat& f, bool wordBefore, bool wordAfter) {
        if (f.isImageFormat()) {
            picture(f.toImageFormat(), int(text.size()));
            return;
        }
        text.remove(QChar::ObjectReplacementCharacter);
        if (text.isEmpty()) return;
        const QString href = f.isAnchor() ? f.anchorHref() : QString();
        std::vector<bool> wanted = markersOf(f);
        // A heading is bold by itself.
        if (inHeading_) wanted[Bold] = false;
        // "_" is no emphasis inside a word: leave such underline out rather than the text
        // gaining underscores.
        if (wanted[Underline] &&
            ((wordBefore && isWordChar(text.front())) || (wordAfter && isWordChar(text.back()))))
            wanted[Underline] = false;
        qsizetype start = 0;
        while (start < text.size() && isBlank(text[start]))
            ++start;
        qsizetype end = text.size();
        while (end > start && isBlank(text[end - 1]))
            --end;
        if (start == end) { // blanks only: no emphasis of their own
            pendingBlanks_ += text;
            return;
        }
        if (href != href_) {
            closeAll();
            closeLink();
        }
        closeUnwanted(wanted);
        out_ += pendingBlanks_ + text.left(start);
        pendingBlanks_.clear();
        if (href != href_) openLink(href);
        open(wanted);
        escaped(text.mid(start, end - start));
        pendingBlanks_ = text.mid(end);
    }

    QString finish() {
        closeAll();
        closeLink();
        return out_ + pendingBlanks_;
    }

private:
    // Carried in the text as a data URL, so that the file stands alone.
    void picture(const QTextImageFormat& f, int count) {
        const QString source = document_ ? pictureDataUrl(*document_, f) : QString();
        if (source.isEmpty()) return;
        closeAll();
        out_ += pendingBlanks_;
        pendingBlanks_.clear();
        for (int i = 0; i < count; ++i)
            out_ += QLatin1String("![image](") + source + QLatin1Char(')');
        lineStart_ = false;
    }

    void closeUnwanted(const std::vector<bool>& wanted) {
        // Markers close in the reverse order of their opening; those opened after one that
        // must close are closed too, and opened again after.
        for (size_t i = 0; i < open_.size(); ++i)
            if (!wanted[open_[i]]) {
                while (open_.size() > i) {
                    out_ += QLatin1String(MarkerText[open_.back()]);
                    open_.pop_back();
                }
                return;
            }
    }
    void open(const std::vector<bool>& wanted) {
        for (int m = 0; m < MarkerCount; ++m)
            if (wanted[m] && std::find(open_.begin(), open_.end(), m) == open_.end()) {
                out_ += QLatin1String(MarkerText[m]);
                open_.push_back(Marker(m));
            }
    }
    void closeAll() { closeUnwanted(std::vector<bool>(MarkerCount)); }
    void openLink(const QString& href) {
        href_ = href;
        if (!href.isEmpty()) out_ += QLatin1Char('[');
    }
    void closeLink() {
        if (href_.isEmpty()) return;
        QString target = href_;
        target.replace(QLatin1Char('<'), QLatin1String("%3C"))
            .replace(QLatin1Char('>'), QLatin1String("%3E"));
        out_ += QLatin1String("](<") + target + QLatin1String(">)");
        href_.clear();
    }

    void escaped(const QString& text) {
        qsizetype listNumberEnd = -1; // the "." or ")" of "12." at the start of a line
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c == QChar::LineSeparator || c == QChar::ParagraphSeparator || c == u'\n') {
                out_ += QLatin1String("\\\n") + continuation_;
                lineStart_ = true;
                continue;
            }
            if (lineStart_ && c.isDigit()) {
                qsizetype end = i;
                while (end < text.size() && text[end].isDigit())
                    ++end;
                if (end < text.size() && (text[end] == u'.' || text[end] == u')'))
                    listNumberEnd = end;
            }
            // What starts a list, a rule or a heading at the start of a line is escaped too.
            if (QStringLiteral("\\`*_[]<>~|&#").contains(c) || i == listNumberEnd ||
                (lineStart_ && (c == u'-' || c == u'+' || c == u'=')))
                out_ += QLatin1Char('\\');
            out_ += c;
            if (!isBlank(c)) lineStart_ = false;
        }
    }

    QString out_;
    QString continuation_;
    QString pendingBlanks_;
    QString href_;
    std::vector<Marker> open_;
    bool lineStart_ = true;
    const QTextDocument* document_;
    bool inHeading_;
};

struct OpenList {
    QTextList* list;
    int contentWidth;
};

QString listMarker(QTextList* list, const QTextBlock& block) {
    switch (list->format().style()) {
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return QStringLiteral("- ");
    default:
        return QString::number(list->itemNumber(block) + 1) + QLatin1String(". ");
    }
}

QString inlineText(const QTextBlock& block, const QString& continuation) {
    InlineWriter w(continuation, block.document(), block.blockFormat().headingLevel() > 0);
    const QString all = block.text();
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        const qsizetype at = f.position() - block.position();
        const qsizetype after = at + f.length();
        w.fragment(f.text(), f.charFormat(), at > 0 && isWordChar(all[at - 1]),
                   after < all.size() && isWordChar(all[after]));
    }
    return w.finish();
}

} // namespace

// A table in GitHub's form: the first row heads it; a cell's paragraphs are joined by
// line breaks, a spanned cell's place left empty.
QString tableText(const QTextTable& table) {
    QString out;
    for (int r = 0; r < table.rows(); ++r) {
        out += QLatin1Char('|');
        for (int c = 0; c < table.columns(); ++c) {
            const QTextTableCell cell = table.cellAt(r, c);
            QStringList paragraphs;
            if (cell.row() == r && cell.column() == c) {
                const QTextBlock last = cell.lastCursorPosition().block();
                for (QTextBlock b = cell.firstCursorPosition().block(); b.isValid(); b = b.next()) {
                    const QString text = inlineText(b, QString()).replace('\n', ' ').trimmed();
                    if (!text.isEmpty()) paragraphs << text;
                    if (b == last) break;
                }
            }
            out += QLatin1Char(' ') + paragraphs.join(QLatin1String("<br>")) + QLatin1String(" |");
        }
        out += QLatin1Char('\n');
        if (r == 0) {
            out += QLatin1Char('|');
            for (int c = 0; c < table.columns(); ++c)
                out += QLatin1String(" --- |");
            out += QLatin1Char('\n');
        }
    }
    out.chop(1);
    return out;
}

QString writeMarkdown(const QTextDocument& document) {
    QString out;
    std::vector<OpenList> lists;
    bool first = true;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        if (QTextTable* table = QTextCursor(block).currentTable()) {
            // The outermost table, once; nested ones are read as its cells' text.
            for (QTextFrame* f = table->parentFrame(); f && f != document.rootFrame();
                 f = f->parentFrame())
                if (auto* outer = qobject_cast<QTextTable*>(f)) table = outer;
            if (!first) out += QLatin1String("\n\n");
            out += tableText(*table);
            first = false;
            lists.clear();
            block = table->lastCursorPosition().block();
            continue;
        }
        QTextList* list = block.textList();
        // A list without a style of its own has its printed markers in its text: its items
        // are written as the paragraphs they show.
        if (list && list->format().style() == QTextListFormat::ListStyleUndefined) list = nullptr;
        const bool continuesList = list && !lists.empty();
        // The lists this item belongs to: its own, inside those of smaller indent.
        if (!list) lists.clear();
        while (list && !lists.empty() && lists.back().list != list &&
               lists.back().list->format().indent() >= list->format().indent())
            lists.pop_back();
        QString prefix;
        if (list) {
            const QString marker = listMarker(list, block);
            if (lists.empty() || lists.back().list != list)
                lists.push_back({list, int(marker.size())});
            for (size_t i = 0; i + 1 < lists.size(); ++i)
                prefix += QString(lists[i].contentWidth, QLatin1Char(' '));
            prefix += marker;
        } else if (const int level = block.blockFormat().headingLevel(); level > 0) {
            prefix = QString(std::min(level, 6), QLatin1Char('#')) + QLatin1Char(' ');
        }
        const QString text = inlineText(block, QString(prefix.size(), QLatin1Char(' ')));
        if (text.trimmed().isEmpty() && !list) continue; // Markdown has no empty paragraphs
        if (!first) out += continuesList ? QLatin1String("\n") : QLatin1String("\n\n");
        out += prefix + text;
        first = false;
    }
    if (!out.isEmpty()) out += QLatin1Char('\n');
    return out;
}

} // namespace nib::convkit
