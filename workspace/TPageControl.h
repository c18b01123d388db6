#pragma once
// The page control holding the document pages. Each tab shows its page's caption as the
// page draws it; an "&" in a file name is shown as itself, not taken as a mnemonic.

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
    // Takes the page, puts it after the last one and makes it active.
    TDocumentPage* addPage(TDocumentPage* page);
    // Removes and deletes the page with its editor.
    void removePage(TDocumentPage* page);
    int indexOfPage(const TDocumentPage* page) const;
    QList<TDocumentPage*> pages() const;

    QString caption(int index) const;
    QString activeCaption() const { return caption(currentIndex()); }

private:
    void showCaptionOf(TDocumentPage* page);
};

} // namespace nib
