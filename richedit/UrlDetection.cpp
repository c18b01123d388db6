#include "richedit/UrlDetection.h"

#include "richedit/EditorLayout.h"

#include <private/qtextengine_p.h>

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <utility>

namespace nib {

namespace {

const QRegularExpression& urlPattern() {
    static const QRegularExpression re(
        QStringLiteral(R"((?<![\w@.])(?:(?:https?|ftp)://|mailto:|www\.)[^\s<>"]+)"
                       R"(|(?<![\w.+-])[\w.%+-]+@[\w-]+(?:\.[\w-]+)*\.[A-Za-z]{2,})"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return re;
}

// Whether the text holds "://", "@", "www." or "mailto:", as every link does: one pass,
// for every paragraph of a document is asked.
bool mayHoldUrl(QStringView text) {
    const auto endsWith = [&](qsizetype end, QStringView word) {
        return end >= word.size() &&
               text.sliced(end - word.size(), word.size()).compare(word, Qt::CaseInsensitive) == 0;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c == u'@' ||
            (c == u':' && (text.sliced(i + 1).startsWith(u"//") || endsWith(i, u"mailto"))) ||
            (c == u'.' && endsWith(i, u"www")))
            return true;
    }
    return false;
}

// Ranges of formats as a highlighter leaves them: sorted, apart, none empty, and no two
// touching ones alike.
QList<QTextLayout::FormatRange> compact(const QList<QTextLayout::FormatRange>& ranges) {
    QList<QTextLayout::FormatRange> out;
    for (const QTextLayout::FormatRange& r : ranges) {
        if (r.length <= 0 || r.format.properties().isEmpty()) continue;
        if (!out.isEmpty() && out.last().start + out.last().length == r.start &&
            out.last().format == r.format)
            out.last().length += r.length;
        else
            out.append(r);
    }
    return out;
}

// Punctuation that ends a sentence is not part of the link before it.
qsizetype trimmedLength(QStringView match) {
    qsizetype n = match.size();
    while (n > 0) {
        const QChar c = match[n - 1];
        if (QStringLiteral(".,;:!?'").contains(c) ||
            (c == QLatin1Char(')') && !match.left(n).contains(QLatin1Char('('))) ||
            (c == QLatin1Char(']') && !match.left(n).contains(QLatin1Char('['))))
            --n;
        else
            break;
    }
    return n;
}

} // namespace

QList<UrlMatch> findUrls(QStringView text) {
    QList<UrlMatch> found;
    if (!mayHoldUrl(text)) return found;
    auto it = urlPattern().globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        const QStringView whole = text.mid(m.capturedStart(), m.capturedLength());
        const qsizetype length = trimmedLength(whole);
        QString link = whole.left(length).toString();
        const QString lower = link.toLower();
        if (lower.startsWith(QLatin1String("www.")))
            link.prepend(QLatin1String("http://"));
        else if (!lower.contains(QLatin1Char(':')) && link.contains(QLatin1Char('@')))
            link.prepend(QLatin1String("mailto:"));
        // A scheme alone is not a link.
        if (lower.endsWith(QLatin1String("://")) || lower == QLatin1String("mailto:") ||
            lower == QLatin1String("www."))
            continue;
        found.append(UrlMatch{m.capturedStart(), length, link});
    }
    return found;
}

QString urlAt(QStringView text, qsizetype position) {
    for (const UrlMatch& m : findUrls(text))
        if (position >= m.start && position < m.start + m.length) return m.target;
    return {};
}

UrlHighlighter::UrlHighlighter(QTextDocument* doc) : QSyntaxHighlighter(doc) {
    // The base class highlights each change as it comes; here changes may be held first.
    disconnect(doc, SIGNAL(contentsChange(int, int, int)), this,
               SLOT(_q_reformatBlocks(int, int, int)));
    connect(doc, &QTextDocument::contentsChange, this, &UrlHighlighter::contentsChange);
}

void UrlHighlighter::hold() {
    ++holds_;
}

void UrlHighlighter::release(bool textChanged) {
    if (holds_ == 0 || --holds_ > 0) return;
    const QList<Change> changes = std::exchange(held_, {});
    if (textChanged)
        for (const Change& c : changes)
            highlight(c);
}

void UrlHighlighter::contentsChange(int from, int removed, int added) {
    if (holds_ > 0)
        held_.append({from, removed, added});
    else
        highlight({from, removed, added});
}

void UrlHighlighter::highlight(const Change& change) {
    // The paragraphs the change touched, and the one after a removal.
    QTextDocument* doc = document();
    const QTextBlock last =
        doc->findBlock(change.from + change.added + (change.removed > 0 ? 1 : 0));
    const int end = last.isValid() ? last.position() + last.length() : doc->characterCount();
    for (QTextBlock b = doc->findBlock(change.from); b.isValid() && b.position() < end;
         b = b.next())
        redraw(b);
}

void UrlHighlighter::redraw(const QTextBlock& block) {
    QTextLayout* layout = block.layout();
    // Text being composed by an input method keeps its own formats: the base class's pass
    // knows them.
    if (!layout->preeditAreaText().isEmpty()) {
        rehighlightBlock(block);
        return;
    }
    const QList<QTextLayout::FormatRange> ranges = formatsFor(block, block.text());
    if (ranges == layout->formats()) return;
    if (layout->lineCount() == 0) {
        // Not laid out yet (a document being read, or one laid out in steps): it is laid
        // out with its formats when it is first shown, at no further cost here.
        layout->engine()->setFormats(ranges);
        return;
    }
    if (auto* laidOut = qobject_cast<EditorLayout*>(document()->documentLayout());
        laidOut && laidOut->reformatInPlace(block, ranges))
        return;
    layout->setFormats(ranges);
    document()->markContentsDirty(block.position(), block.length());
}

QList<QTextLayout::FormatRange> UrlHighlighter::formatsFor(const QTextBlock& block,
                                                           const QString& text) {
    QList<QTextLayout::FormatRange> links;
    if (links_) {
        QTextCharFormat link;
        link.setForeground(QColor(0, 0, 255));
        link.setFontUnderline(true);
        for (const UrlMatch& m : findUrls(text))
            links.append({static_cast<int>(m.start), static_cast<int>(m.length), link});
    }
    const QList<QTextLayout::FormatRange> over =
        decoration_ ? decoration_->decorate(block, text) : QList<QTextLayout::FormatRange>();
    if (over.isEmpty()) return compact(links);
    // The decoration is merged over the links, so that a link keeps its own look beneath:
    // the text is cut wherever a range starts or ends.
    const std::array<const QList<QTextLayout::FormatRange>*, 2> layers{&links, &over};
    QList<int> cuts;
    for (const auto* list : layers)
        for (const QTextLayout::FormatRange& r : *list)
            cuts << std::clamp(r.start, 0, int(text.size()))
                 << std::clamp(r.start + r.length, 0, int(text.size()));
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    QList<QTextLayout::FormatRange> pieces;
    for (qsizetype i = 0; i + 1 < cuts.size(); ++i) {
        QTextLayout::FormatRange piece{cuts[i], cuts[i + 1] - cuts[i], {}};
        for (const auto* list : layers)
            for (const QTextLayout::FormatRange& r : *list)
                if (r.start <= piece.start && piece.start < r.start + r.length)
                    piece.format.merge(r.format);
        pieces.append(piece);
    }
    return compact(pieces);
}

void UrlHighlighter::highlightBlock(const QString& text) {
    for (const QTextLayout::FormatRange& r : formatsFor(currentBlock(), text))
        setFormat(r.start, r.length, r.format);
}

} // namespace nib
