#pragma once
// The editor's documents. Qt's lists touch every item of a list each time one item joins or
// leaves it, so reading, pasting or deleting a long list cost the square of its length; the
// lists of this document touch each of their items once per change, whatever joins or leaves.

#include <QHash>
#include <QImage>
#include <QTextDocument>
#include <QUrl>

#include <functional>
#include <memory>

namespace nib {

class EditorDocument : public QTextDocument {
    Q_OBJECT
public:
    explicit EditorDocument(QObject* parent = nullptr);

    // What QTextDocument::clone() makes (content, pictures, fonts, page size, options), as a
    // document of this kind.
    static std::unique_ptr<QTextDocument> copyOf(const QTextDocument& source);

    // A picture made only when first shown or asked for: opening a document of large
    // pictures costs no decoding of those that are never seen.
    void addDeferredPicture(const QUrl& name, std::function<QImage()> make);

    void clear() override;

protected:
    QTextObject* createObject(const QTextFormat& format) override;
    QVariant loadResource(int type, const QUrl& name) override;

private:
    friend void copyPictures(const QTextDocument&, const QTextDocument&, QTextDocument&);
    QHash<QUrl, std::function<QImage()>> deferred_;
};

// Gives `to` the pictures of `from` that the text of `shownIn` shows: a copied part of a
// document names its pictures but does not hold them.
void copyPictures(const QTextDocument& shownIn, const QTextDocument& from, QTextDocument& to);

} // namespace nib
