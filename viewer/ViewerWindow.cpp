/*
 * Builds the viewer's main window around a read-only TRichEdit98 that shows the carried document,
 * with French File and Edit menus and a context menu offering copy and select all. Clicked links
 * are handed to the desktop's URL handler.
 */
#include "viewer/ViewerWindow.h"

#include "formats/EditorContent.h"
#include "richedit/TRichEdit98.h"

#include <QAction>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QUrl>

namespace nib {

// editor_ is parented to the window, which owns and deletes it.
ViewerWindow::ViewerWindow(const QByteArray& document) : editor_(new TRichEdit98(this)) {
    setWindowTitle(QStringLiteral("Visionneuse de document"));
    resize(700, 550);
    editor_->setReadOnly(true);
    editor_->setUndoRedoEnabled(false);
    editor_->setWordWrap(true);
    editor_->setAutoUrlDetect(true);
    loadDocumentInto(*editor_, document);
    // Cleared after loading, so the freshly loaded document does not start out marked modified.
    editor_->setModified(false);
    setCentralWidget(editor_);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    QAction* quit = file->addAction(QStringLiteral("&Quitter"), this, &QWidget::close);
    quit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edition"));
    QAction* copy = edit->addAction(QStringLiteral("&Copier"), editor_, &QTextEdit::copy);
    copy->setShortcut(QKeySequence::Copy);
    edit->addAction(QStringLiteral("&Tout sélectionner"), editor_, &QTextEdit::selectAll)
        ->setShortcut(QKeySequence::SelectAll);
    // Copy is enabled only when there is a selection, checked again each time the Edit menu is
    // about to show.
    connect(edit, &QMenu::aboutToShow, this,
            [this, copy] { copy->setEnabled(editor_->selLength() > 0); });

    editor_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(editor_, &QWidget::customContextMenuRequested, this, &ViewerWindow::showContextMenu);
    // QUrl::fromUserInput turns link text without a scheme into a usable URL before it is opened.
    connect(editor_, &TRichEdit98::urlClick, this,
            [](const QString& link) { QDesktopServices::openUrl(QUrl::fromUserInput(link)); });
}

// A new menu is built on each request and placed at the click point mapped to screen coordinates;
// exec blocks until the menu closes, and the menu is destroyed on return.
void ViewerWindow::showContextMenu(const QPoint& pos) {
    QMenu menu(this);
    QAction* copy = menu.addAction(QStringLiteral("Copier"), editor_, &QTextEdit::copy);
    copy->setEnabled(editor_->selLength() > 0);
    menu.addAction(QStringLiteral("Tout sélectionner"), editor_, &QTextEdit::selectAll);
    menu.exec(editor_->mapToGlobal(pos));
}

} // namespace nib
