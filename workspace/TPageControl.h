#pragma once
// The page control holding the document pages. Captions are kept verbatim: an "&" in
// a file name is shown as itself, not taken as a mnemonic.

#include <QTabWidget>

namespace nib {

class TDocumentPage;
class TRichEdit98;

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    int pageCount() const { return count(); }
    TDocumentPage* page(int index) const;
    TDocumentPage* activePage() const;
    TRichEdit98* activeEditor() const;
    // Adds a page after the last one and makes it active.
    TDocumentPage* addPage(const QString& caption, const QString& hint);
    // Removes and deletes the page with its editor.
    void removePage(TDocumentPage* page);
    int indexOfPage(const TDocumentPage* page) const;

    QString caption(int index) const;
    void setCaption(int index, const QString& caption);
    QString activeCaption() const { return caption(currentIndex()); }
};

} // namespace nib
