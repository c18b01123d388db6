#pragma once
// One tab of the page control: exactly one editor, and the document's identity
// (its hint: "sans titre<n>" or the file's full path).

#include <QWidget>

namespace nib {

class TRichEdit98;

class TDocumentPage : public QWidget {
    Q_OBJECT
public:
    explicit TDocumentPage(const QString& hint, QWidget* parent = nullptr);

    const QString& hint() const { return hint_; }
    void setHint(const QString& hint) { hint_ = hint; }

    // The page's one editor; created by attachEditor (the page owns it).
    TRichEdit98* editor() const { return editor_; }
    TRichEdit98* attachEditor();

private:
    QString hint_;
    TRichEdit98* editor_ = nullptr;
};

} // namespace nib
