#pragma once
// What the editor offers other programs for its selection. Qt copies the selection into a
// document of its own each time the selection changes (X11's primary selection follows
// every shift+arrow and select all), which in a long document costs a tenth of a second or
// more per key. This offer takes the text at once and copies the selection only when a rich
// form is asked for, from the document as long as it has not changed since; handed to the
// clipboard (copy, cut), it copies it at once. Each rich form is made from that copy when
// first asked for.

#include "richedit/EditorDocument.h"

#include <QByteArray>
#include <QMetaObject>
#include <QMimeData>
#include <QString>
#include <QTextCursor>

#include <memory>

namespace nib {

class SelectionData : public QMimeData {
    Q_OBJECT
public:
    // The part also travels as RTF with the name of its document, for another of the
    // editor's windows: RTF keeps what HTML loses, pictures first (they are resources of
    // their document, which another cannot find).
    static const QString kRtf;
    static const QString kOrigin;

    SelectionData(const QTextCursor& selection, QByteArray origin);
    ~SelectionData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // Copies the selection now, from the document as it is.
    void keep() const;
    // The copy of the selection, made now if it still can be; null once it cannot.
    const QTextDocument* part() const;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Whether the rich forms can still be made, or were.
    bool rich() const { return made_ || (!changed_ && selection_.document()); }

    QTextCursor selection_;
    QByteArray origin_;
    QString text_;
    bool changed_ = false; // the document changed since the selection was offered
    QMetaObject::Connection watch_;
    mutable bool made_ = false;
    mutable std::unique_ptr<EditorDocument> part_;
    mutable QByteArray html_;
    mutable QByteArray odf_;
    mutable QByteArray rtf_;
};

// Plain text as Qt's plain text of a document gives it: paragraph and line ends and table
// borders as line feeds, no-break spaces as spaces.
QString plainTextOfSelection(QString selected);

} // namespace nib
