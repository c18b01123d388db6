/*
 * A tab widget whose tabs hold TDocumentPage widgets. addPage adds a tab and keeps its text in
 * step with the page's captionChanged signal. Lookups cast the tab's widget and give null for a
 * bad index or a widget that is not a page.
 */
#include "workspace/TPageControl.h"

#include "richedit/TRichEdit98.h"
#include "workspace/TDocumentPage.h"

#include <QTabBar>

namespace nib {

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {
    setMovable(true);
    setDocumentMode(true);
    setUsesScrollButtons(true);
    tabBar()->setCursor(Qt::PointingHandCursor);
    tabBar()->setToolTipDuration(0);
}

TDocumentPage* TPageControl::page(int index) const {
    // widget() gives null for an index out of range, and qobject_cast gives null for a widget that
    // is not a page.
    return qobject_cast<TDocumentPage*>(widget(index));
}

TDocumentPage* TPageControl::activePage() const {
    return page(currentIndex());
}

TRichEdit98* TPageControl::activeEditor() const {
    const TDocumentPage* p = activePage();
    return p ? p->editor() : nullptr;
}

TDocumentPage* TPageControl::addPage(TDocumentPage* p) {
    const int index = addTab(p, QString());
    // The tab gets its text right away, before any caption change is signalled.
    showCaptionOf(p);
    connect(p, &TDocumentPage::captionChanged, this, [this, p] { showCaptionOf(p); });
    setCurrentIndex(index);
    return p;
}

void TPageControl::removePage(TDocumentPage* p) {
    const int index = indexOf(p);
    if (index < 0) return;
    removeTab(index);
    // removeTab does not delete the widget, so it is deleted here; the editor goes with it as the
    // page's child.
    delete p;
}

int TPageControl::indexOfPage(const TDocumentPage* p) const {
    // The cast is only for indexOf's non-const parameter; the page is not changed.
    return indexOf(const_cast<TDocumentPage*>(p));
}

QList<TDocumentPage*> TPageControl::pages() const {
    QList<TDocumentPage*> all;
    for (int i = 0; i < count(); ++i)
        all << page(i);
    return all;
}

QString TPageControl::caption(int index) const {
    const TDocumentPage* p = page(index);
    return p ? p->caption() : QString();
}

void TPageControl::showCaptionOf(TDocumentPage* p) {
    const int index = indexOf(p);
    if (index < 0) return;
    QString text = p->caption();
    // Doubling "&" keeps the tab bar from reading it as a mnemonic: "R&D.txt" is set as "R&&D.txt"
    // and shown as "R&D.txt".
    setTabText(index, text.replace(QLatin1Char('&'), QStringLiteral("&&")));
}

} // namespace nib
