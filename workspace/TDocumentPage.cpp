#include "workspace/TDocumentPage.h"

#include "richedit/TRichEdit98.h"

#include <QVBoxLayout>

namespace nib {

TDocumentPage::TDocumentPage(const QString& hint, QWidget* parent) : QWidget(parent), hint_(hint) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

TRichEdit98* TDocumentPage::attachEditor() {
    if (!editor_) {
        editor_ = new TRichEdit98(this);
        layout()->addWidget(editor_);
    }
    return editor_;
}

} // namespace nib
