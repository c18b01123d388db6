#pragma once
// The "mailto:" link that hands a short text to the user's mail program.

#include <QString>
#include <QStringList>

namespace nib {

class TRichEdit98;

inline constexpr int kMailBodyLimit = 1800;

// The editor's lines as displayed (wrapped lines count), without the empty last line.
QStringList mailLines(const TRichEdit98& editor);

// Each line percent-encoded and followed by "%0A%0D"; at most kMailBodyLimit characters,
// cut between escapes so that no escape and no character is split.
QString mailBody(const QStringList& lines);

// "mailto:" recipient "?Subject=" subject "&cc=" copy "&body=" body. The fields are
// percent-encoded so that "&", "?", "#", "%" or spaces in them arrive whole.
QString mailLink(const QString& recipient, const QString& subject, const QString& copy,
                 const QString& body);

} // namespace nib
