#pragma once
// What the editor offers other programs for its selection. Qt copies the selection into a
// document of its own each time the selection changes (X11's primary selection follows
// every shift+arrow and select all), which in a long document costs a tenth of a second or
// more per key. This offer takes the text at once and makes the rich forms only when they
// are asked for, from the document as long as it has not changed since; handed to the
// clipboard (copy, cut), it makes them at once.

#include <QByteArray>
#include <QMetaObject>
#include <QMimeData>
#include <QString>
#include <QTextCursor>

#include <functional>
#include <optional>

namespace nib {

class SelectionData : public QMimeData {
    Q_OBJECT
public:
    // A part with pictures also travels as RTF (made by `rtfOf`) with the name of its
    // document: the pictures are resources of that document, which another cannot find.
    static const QString kRtf;
    static const QString kOrigin;

    SelectionData(const QTextCursor& selection, std::function<QByteArray(const QTextCursor&)> rtfOf,
                  QByteArray origin);
    ~SelectionData() override;

    QStringList formats() const override;
    bool hasFormat(const QString& mimeType) const override;
    // Makes every form now, from the document as it is.
    void keep() const;

protected:
    QVariant retrieveData(const QString& mimeType, QMetaType type) const override;

private:
    // Whether the rich forms can still be made, or were.
    bool rich() const { return made_ || (!changed_ && selection_.document()); }
    bool holdsPicture() const;

    QTextCursor selection_;
    std::function<QByteArray(const QTextCursor&)> rtfOf_;
    QByteArray origin_;
    QString text_;
    bool changed_ = false; // the document changed since the selection was offered
    QMetaObject::Connection watch_;
    mutable std::optional<bool> picture_;
    mutable bool made_ = false;
    mutable QByteArray html_;
    mutable QByteArray odf_;
    mutable QByteArray rtf_;
};

// Plain text as Qt's plain text of a document gives it: paragraph and line ends and table
// borders as line feeds, no-break spaces as spaces.
QString plainTextOfSelection(QString selected);

} // namespace nib
