/*
 * A page widget whose editor is created on first request by attachEditor. Signals from the
 * editor's document count content changes, time the latest one and pass modification changes on as
 * modifiedChanged and captionChanged. The page's own state feeds the caption. The key is zeroed
 * when it is replaced or the page goes.
 */
#include "workspace/TDocumentPage.h"

#include "richedit/TRichEdit98.h"

#include <QFileInfo>

#include <QTextDocument>
#include <QVBoxLayout>
#include <algorithm>

namespace nib {

TDocumentPage::TDocumentPage(const QString& untitledName, QWidget* parent)
    : QWidget(parent), untitledName_(untitledName) {
    auto* layout = new QVBoxLayout(this);
    // No margins, so the editor fills the whole page.
    layout->setContentsMargins(0, 0, 0, 0);
}

TDocumentPage::~TDocumentPage() {
    // Zeroes the key before the page's memory is freed.
    setKey({});
}

void TDocumentPage::setKey(std::string key) {
    // The old key's characters are zeroed before the move assignment replaces them.
    std::fill(key_.begin(), key_.end(), '\0');
    key_ = std::move(key);
}

void TDocumentPage::setFile(const QString& path, DocumentForm form) {
    path_ = path;
    form_ = form;
    // Only the Nib form keeps a key; any other form drops and zeroes it.
    if (form != DocumentForm::Nib) setKey({});
    emit captionChanged();
}

QString TDocumentPage::title() const {
    return isUntitled() ? untitledName_ : QFileInfo(path_).fileName();
}

QString TDocumentPage::caption() const {
    return isModified() ? title() + QLatin1Char('*') : title();
}

bool TDocumentPage::isModified() const {
    // A page without an editor is never modified.
    return editor_ && editor_->modified();
}

void TDocumentPage::setModified(bool modified) {
    if (editor_) editor_->setModified(modified);
}

TRichEdit98* TDocumentPage::attachEditor() {
    // Later calls return the same editor, so its connections are made once only.
    if (!editor_) {
        editor_ = new TRichEdit98(this);
        layout()->addWidget(editor_);
        connect(editor_->document(), &QTextDocument::modificationChanged, this,
                [this](bool modified) {
                    emit modifiedChanged(modified);
                    emit captionChanged();
                });
        connect(editor_->document(), &QTextDocument::contentsChanged, this, [this] {
            // Restarted on each change, so msSinceLastChange counts from the latest change.
            ++changes_;
            lastChange_.start();
        });
    }
    return editor_;
}

} // namespace nib
