#pragma once
// One tab of the page control: exactly one editor, and the document it holds: its file
// (none while untitled), the form that file is written in, and whether it is modified.
// The tab's caption is drawn from this state, never read back.

#include "formats/DocumentForm.h"

#include <QElapsedTimer>
#include <QWidget>

#include <string>

namespace nib {

class TRichEdit98;

class TDocumentPage : public QWidget {
    Q_OBJECT
public:
    // A page without a file, shown as untitledName ("sans titre<n>") until saved.
    explicit TDocumentPage(const QString& untitledName, QWidget* parent = nullptr);

    bool isUntitled() const { return path_.isEmpty(); }
    // The document's file, absolute; empty while untitled.
    const QString& path() const { return path_; }
    // The form "&Enregistrer" writes; meaningful once the page has a file.
    DocumentForm form() const { return form_; }
    // The page is now that file's (after it was read, or saved under a name).
    void setFile(const QString& path, DocumentForm form);

    // The path, or the untitled name: what identifies the page to the user.
    QString hint() const { return isUntitled() ? untitledName_ : path_; }
    // The file name, or the untitled name.
    QString title() const;
    // The title, with "*" while modified.
    QString caption() const;

    bool isModified() const;
    void setModified(bool modified);

    // A protected document's key while the page is open, so that a copy kept for recovery
    // can be enciphered under it; empty for other forms. Never shown or written in clear;
    // wiped when replaced and when the page goes.
    const std::string& key() const { return key_; }
    void setKey(std::string key);
    ~TDocumentPage() override;

    // Every change of the document's content or formatting counts, so that a copy kept
    // for recovery is written again only when something changed; and when the last one was.
    quint64 changeCount() const { return changes_; }
    qint64 msSinceLastChange() const { return lastChange_.isValid() ? lastChange_.elapsed() : -1; }

    // The page's one editor; created by attachEditor (the page owns it).
    TRichEdit98* editor() const { return editor_; }
    TRichEdit98* attachEditor();

signals:
    void modifiedChanged(bool modified);
    void captionChanged();

private:
    QString untitledName_;
    QString path_;
    DocumentForm form_ = DocumentForm::PlainText;
    std::string key_;
    TRichEdit98* editor_ = nullptr;
    quint64 changes_ = 0;
    QElapsedTimer lastChange_;
};

} // namespace nib
