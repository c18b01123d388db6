/*
 * A read-only viewer window. The constructor builds a read-only editor with a context menu for
 * copying and selecting all. showSnapshotOf clears the viewer, loads the source's RTF, shows the
 * window and then puts the caret at the source's line and column. The window is deleted when
 * closed.
 */
#include "workspace/TForm2.h"

#include "formats/EditorContent.h"
#include "richedit/TRichEdit98.h"

#include <QAction>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace nib {

TForm2::TForm2(QWidget* owner) : QWidget(owner, Qt::Window) {
    // Closing deletes the window, so a pointer to it is no longer valid after close.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(433, 357);
    // primaryScreen can be null; the window then stays where it was placed by default.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    rEditex = new TRichEdit98(this);
    rEditex->setReadOnly(true);
    rEditex->setUndoRedoEnabled(false);
    rEditex->setWordWrap(true);
    rEditex->setAutoUrlDetect(true);
    rEditex->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    rEditex->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Mouse and keyboard may select text for copying, but the text cannot be edited.
    rEditex->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    rEditex->setLocale(QLocale(QLocale::French, QLocale::France));
    layout->addWidget(rEditex);

    PopupMenu1 = new QMenu(this);
    Copier1 = PopupMenu1->addAction(QStringLiteral("Copier"));
    Selectionner1 = PopupMenu1->addAction(QStringLiteral("Tout sélectionner"));
    connect(Copier1, &QAction::triggered, this, &TForm2::Copier1Click);
    connect(Selectionner1, &QAction::triggered, this, &TForm2::Selectionner1Click);
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TForm2::PopupMenu1Popup);
    // A custom policy so right-clicking opens PopupMenu1 at the click point.
    rEditex->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(rEditex, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenu1->exec(rEditex->mapToGlobal(pos)); });
}

void TForm2::showSnapshotOf(const TRichEdit98& source, const QString& caption) {
    rEditex->clearAll();
    // An empty source is not streamed; the viewer simply stays cleared.
    if (source.textLength() > 0) loadDocumentInto(*rEditex, source.streamOut(StreamFormat::Rtf));
    // The loaded copy starts out unmodified.
    rEditex->setModified(false);
    setWindowTitle(caption);
    show();
    placeCaretLike(source);
}

void TForm2::placeCaretLike(const TRichEdit98& source) {
    const int line = source.caretLine();
    // The column is the caret's offset from the start of the source's caret line.
    const int column = source.selStart() - source.lineIndex(line);
    // When the viewer has that line, the caret moves there first, keeping its current column.
    // Otherwise it stays on its current line.
    if (line < rEditex->lineCount()) {
        const int currentColumn = rEditex->selStart() - rEditex->lineIndex(rEditex->caretLine());
        rEditex->setSelStart(rEditex->lineIndex(line) + currentColumn);
    }
    const int target = rEditex->lineIndex(rEditex->caretLine()) + column;
    rEditex->setSelStart(std::min(target, rEditex->textLength()));
}

void TForm2::Copier1Click() {
    rEditex->copy();
}

void TForm2::Selectionner1Click() {
    rEditex->selectAll();
}

void TForm2::PopupMenu1Popup() {
    // Checked each time the menu is about to show: Copier is enabled only while text is selected.
    Copier1->setEnabled(rEditex->selLength() > 0);
}

} // namespace nib
