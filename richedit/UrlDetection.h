#pragma once
// Automatic link detection: finds links written in the text and shows them as links
// without touching the document (the highlighter's formats live in the layout only).

#include <QList>
#include <QString>
#include <QSyntaxHighlighter>

namespace nib {

struct UrlMatch {
    qsizetype start = 0;
    qsizetype length = 0;
    QString target; // what opening the link opens ("www." gets "http://", e-mail "mailto:")
};

// Links in one paragraph's text: http, https, ftp, mailto, "www." and e-mail addresses.
QList<UrlMatch> findUrls(QStringView text);

// The link at a position of the text, if one covers it.
QString urlAt(QStringView text, qsizetype position);

class UrlHighlighter : public QSyntaxHighlighter {
    Q_OBJECT
public:
    explicit UrlHighlighter(QTextDocument* doc);

protected:
    void highlightBlock(const QString& text) override;
};

} // namespace nib
