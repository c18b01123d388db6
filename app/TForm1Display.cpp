// What the window shows of a page without touching its document: the display zoom, and the
// desktop's light or dark palette around the pages.
#include "app/TForm1.h"

#include "app/ThemeIcons.h"
#include "editing/Trruler.h"
#include "richedit/TRichEdit98.h"
#include "richedit/Zoom.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QStatusBar>
#include <QToolBar>

namespace nib {

void TForm1::ZoomAvant1Click() {
    if (TRichEdit98* e = activeEditor()) e->setZoom(zoomStep(e->zoom(), 1));
}

void TForm1::ZoomArriere1Click() {
    if (TRichEdit98* e = activeEditor()) e->setZoom(zoomStep(e->zoom(), -1));
}

void TForm1::ZoomNormal1Click() {
    if (TRichEdit98* e = activeEditor()) e->setZoom(kZoomNormal);
}

void TForm1::showZoom(const TRichEdit98* editor) {
    if (!editor) {
        sbarZoom->clear();
        rruler1->setScale(1.0);
        return;
    }
    sbarZoom->setText(zoomText(editor->zoom()));
    rruler1->setScale(editor->zoom() / double(kZoomNormal));
}

void TForm1::applyDesktopPalette() {
    const QPalette desktop = QApplication::palette();
    const bool dark = isDarkPalette(desktop);
    // A light desktop gets the program's own warm greys; a dark one its own colours.
    sbar->setStyleSheet(dark ? QString()
                             : QStringLiteral("QStatusBar { background: rgb(223, 219, 208); }"));
    QPalette panel = desktop;
    panel.setColor(QPalette::Window,
                   dark ? desktop.color(QPalette::Window) : QColor(231, 222, 207));
    panel.setColor(QPalette::WindowText, dark ? QColor(96, 96, 96) : QColor(192, 192, 192));
    Panel1->setPalette(panel);
    for (QToolBar* bar : {ToolBar1, ToolBar2, ToolBar3})
        for (QAction* a : bar->actions())
            if (const QString icon = a->property(kIconProperty).toString(); !icon.isEmpty())
                a->setIcon(themedIcon(icon, dark));
}

} // namespace nib
