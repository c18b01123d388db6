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
    return qobject_cast<TDocumentPage*>(widget(index));
}

TDocumentPage* TPageControl::activePage() const {
    return page(currentIndex());
}

TRichEdit98* TPageControl::activeEditor() const {
    const TDocumentPage* p = activePage();
    return p ? p->editor() : nullptr;
}

TDocumentPage* TPageControl::addPage(const QString& caption, const QString& hint) {
    auto* p = new TDocumentPage(hint);
    const int index = addTab(p, QString());
    setCaption(index, caption);
    setCurrentIndex(index);
    return p;
}

void TPageControl::removePage(TDocumentPage* p) {
    const int index = indexOf(p);
    if (index < 0) return;
    removeTab(index);
    delete p;
}

int TPageControl::indexOfPage(const TDocumentPage* p) const {
    return indexOf(const_cast<TDocumentPage*>(p));
}

QString TPageControl::caption(int index) const {
    QString text = tabText(index);
    text.replace(QStringLiteral("&&"), QStringLiteral("&"));
    return text;
}

void TPageControl::setCaption(int index, const QString& caption) {
    QString text = caption;
    text.replace(QLatin1Char('&'), QStringLiteral("&&"));
    setTabText(index, text);
}

} // namespace nib
