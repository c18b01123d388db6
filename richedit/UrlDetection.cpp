#include "richedit/UrlDetection.h"

#include <QRegularExpression>
#include <QTextCharFormat>
#include <QTextDocument>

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

bool mayHoldUrl(QStringView text) {
    return text.contains(QLatin1String("://")) || text.contains(QLatin1Char('@')) ||
           text.contains(QLatin1String("www."), Qt::CaseInsensitive) ||
           text.contains(QLatin1String("mailto:"), Qt::CaseInsensitive);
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
    QMetaObject::invokeMethod(this, "_q_reformatBlocks", Qt::DirectConnection,
                              Q_ARG(int, change.from), Q_ARG(int, change.removed),
                              Q_ARG(int, change.added));
}

void UrlHighlighter::highlightBlock(const QString& text) {
    if (links_) {
        QTextCharFormat link;
        link.setForeground(QColor(0, 0, 255));
        link.setFontUnderline(true);
        for (const UrlMatch& m : findUrls(text))
            setFormat(static_cast<int>(m.start), static_cast<int>(m.length), link);
    }
    if (!decoration_) return;
    for (const QTextLayout::FormatRange& r : decoration_->decorate(currentBlock(), text)) {
        // Merged character by character so that a link keeps its own look beneath.
        for (int i = r.start; i < r.start + r.length && i < text.size(); ++i) {
            QTextCharFormat f = format(i);
            f.merge(r.format);
            setFormat(i, 1, f);
        }
    }
}

} // namespace nib
