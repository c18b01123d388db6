// The main window's remaining connections, and the size box's keys. Handlers run
// guarded, so an error ends the command in the error box.
#include "app/TForm1.h"

#include "editing/Trruler.h"
#include "platform/HandlerGuard.h"
#include "platform/UpDown.h"
#include "richedit/TRichEdit98.h"
#include "workspace/TPageControl.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace nib {

// What is not a menu command or a button: the font boxes, the ruler and the page
// control. (Commands connect themselves where they are declared, in TForm1Menus.cpp.)
void TForm1::wireHandlers() {
    connect(fontname, &QComboBox::textActivated, this,
            [this] { guarded([this] { fontnameChange(); }); });
    connect(FontSize, &QLineEdit::textChanged, this,
            [this] { guarded([this] { FontSizeChange(); }); });
    FontSize->installEventFilter(this);
    connect(rruler1, &Trruler::tabChange, this,
            [this] { guarded([this] { rruler1TabChange(); }); });
    connect(PageControl1, &QTabWidget::currentChanged, this,
            [this] { guarded([this] { PageControl1Change(); }); });
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    // The size box: Enter gives the focus back to the document and is swallowed;
    // the arrow keys step the size.
    if (watched == FontSize && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            if (TRichEdit98* e = activeEditor()) e->setFocus();
            return true;
        }
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) {
            UpDown1->stepBy(key->key() == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace nib
