/*
 * Builds a mailto link from an editor's text. mailLines cuts the text into display lines, and
 * mailBody percent-encodes them while staying under kMailBodyLimit. mailLink then joins the
 * encoded recipient, subject and copy with the already-encoded body.
 */
#include "dialogs/MailLink.h"

#include "richedit/TRichEdit98.h"

#include <QUrl>

namespace nib {

namespace {

const QString kLineBreak = QStringLiteral("%0A%0D");

// Addresses keep "@", "," (several recipients) and "+" readable.
QString encodedAddress(const QString& address) {
    return QString::fromLatin1(QUrl::toPercentEncoding(address, "@,+"));
}

QString encodedText(const QString& text) {
    return QString::fromLatin1(QUrl::toPercentEncoding(text));
}

} // namespace

QStringList mailLines(const TRichEdit98& editor) {
    QStringList lines;
    const QString text = editor.text();
    const int count = editor.statusLineCount();
    for (int i = 0; i < count; ++i) {
        const int start = editor.lineIndex(i);
        // The last line runs to the end of the text, since it has no next line index.
        const int end = i + 1 < editor.lineCount() ? editor.lineIndex(i + 1) : text.size();
        QString line = text.mid(start, end - start);
        while (line.endsWith(QLatin1Char('\n')) || line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        line.remove(QChar::ObjectReplacementCharacter); // pictures do not travel
        lines << line;
    }
    return lines;
}

QString mailBody(const QStringList& lines) {
    QString body;
    // Appends one unbreakable piece; false once the limit is reached.
    auto add = [&body](const QString& piece) {
        if (body.size() + piece.size() > kMailBodyLimit) return false;
        body += piece;
        return true;
    };
    for (const QString& line : lines) {
        for (int i = 0; i < line.size(); ++i) {
            // A surrogate pair is encoded as one piece, so a cut at the limit never separates its
            // halves.
            const int width = line[i].isHighSurrogate() && i + 1 < line.size() ? 2 : 1;
            if (!add(encodedText(line.mid(i, width)))) return body;
            i += width - 1;
        }
        // The break goes in as two escapes of three characters each, so a body near the limit may
        // end after the first of them.
        if (!add(kLineBreak.left(3)) || !add(kLineBreak.mid(3))) return body;
    }
    return body;
}

QString mailLink(const QString& recipient, const QString& subject, const QString& copy,
                 const QString& body) {
    return QStringLiteral("mailto:") + encodedAddress(recipient) + QStringLiteral("?Subject=") +
           encodedText(subject) + QStringLiteral("&cc=") + encodedAddress(copy) +
           QStringLiteral("&body=") + body;
}

} // namespace nib
