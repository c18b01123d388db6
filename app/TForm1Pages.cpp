// Document pages, the active document and the status display.
#include "app/TForm1.h"

#include "editing/TableCommands.h"
#include "editing/Trruler.h"
#include "platform/HandlerGuard.h"
#include "platform/UpDown.h"
#include "richedit/TRichEdit98.h"
#include "workspace/SelectionState.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QStackedLayout>
#include <QStatusBar>
#include <QTextCursor>
#include <QTextDocument>
#include <QToolBar>
#include <QUrl>

namespace nib {

void TForm1::Nouveau1Click() {
    TRichEdit98* editor = makePage({}, DocumentForm::PlainText)->editor();
    AttachEditorEvents(*editor);
    editor->setFocus();
    editor->setModified(false);
    EditorSelectionChange(editor);
    rruler1->show();
    rruler1->setIndents(rruler1->firstIndent(), rruler1->leftIndent(),
                        rulerRightFromTwips(editor->paraFormat().rightIndentTwips));
    UpdateCommandStates();
}

void TForm1::SetupEditor(TRichEdit98& editor) {
    nib::SetupEditor(editor, editorDefaults);
    AttachEditorEvents(editor);
}

TDocumentPage* TForm1::makePage(const QString& path, DocumentForm form,
                                const QString& untitledName) {
    QString name = untitledName;
    if (path.isEmpty() && name.isEmpty())
        name = QStringLiteral("sans titre") + QString::number(++UntitledCount);
    auto* page = new TDocumentPage(name);
    if (!path.isEmpty()) page->setFile(path, form);
    connect(page, &TDocumentPage::modifiedChanged, this,
            [this, page] { guarded([this, page] { pageModifiedChanged(*page); }); });
    // In the window before the editor is made: joining it later would hand the editor
    // the window's font in place of the user's.
    PageControl1->addPage(page);
    TRichEdit98* editor = page->attachEditor();
    nib::SetupEditor(*editor, editorDefaults);
    // New documents take the user's font; read ones start from the control's own.
    if (!untitledName.isEmpty() || !path.isEmpty()) UseControlDefaults(*editor);
    return page;
}

// A page just filled from a file: its events are attached only now, so reading never
// marked it modified; the status bar and ruler show its first position.
void TForm1::showLoadedPage(TRichEdit98& editor) {
    const SelectionState state = readSelectionState(editor);
    FontSize->setText(QString::number(state.chars.sizePoints()));
    fontname->setEditText(state.chars.faceName);
    AttachEditorEvents(editor);
    editor.setFocus();
    editor.setModified(false);
    sbarPanels[0]->setText(QStringLiteral("L: 1"));
    sbarPanels[1]->setText(QStringLiteral("C: 1"));
    sbarPanels[2]->setText(state.counts);
    showZoom(&editor);
    sbar->update();
    rruler1->show();
    rruler1->setIndents(rruler1->firstIndent(), rruler1->leftIndent(), state.rulerRight);
    UpdateCommandStates();
}

void TForm1::AttachEditorEvents(TRichEdit98& editor) {
    TRichEdit98* e = &editor;
    connect(e, &TRichEdit98::change, this, [this] { guarded([this] { EditorChange(); }); });
    connect(e, &TRichEdit98::selectionChange, this,
            [this, e] { guarded([this, e] { EditorSelectionChange(e); }); });
    // Lines counted before the background layout reached them are counted again.
    connect(e, &TRichEdit98::linesLaidOut, this, [this, e] {
        if (e == activeEditor()) guarded([this, e] { EditorSelectionChange(e); });
    });
    connect(e, &TRichEdit98::zoomChanged, this, [this, e] {
        if (e == activeEditor()) showZoom(e);
    });
    connect(e, &TRichEdit98::urlClick, this,
            [this](const QString& link) { guarded([&] { EditorURLClick(link); }); });
    e->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(e, &QWidget::customContextMenuRequested, this, [this, e](const QPoint& pos) {
        // A click outside the selection first puts the caret where it was made, so that the
        // menu acts there (in a table, on the cell clicked).
        const QTextCursor at = e->cursorForPosition(pos);
        if (!selectionHolds(e->textCursor(), at.position())) e->setTextCursor(at);
        spellingMenuFor(*e, pos);
        PopupMenu1->exec(e->mapToGlobal(pos));
    });
    attachSpelling(editor);
}

void TForm1::EditorChange() {
    const TDocumentPage* page = activePage();
    saveButton->setEnabled(page && page->isModified());
}

// The tab's caption follows by itself; what the window shows of the active page follows
// here.
void TForm1::pageModifiedChanged(const TDocumentPage& page) {
    if (&page == activePage()) EditorChange();
}

bool TForm1::clipboardPasteable() const {
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return data && (data->hasText() || data->hasImage() || data->hasHtml());
}

void TForm1::EditorSelectionChange(TRichEdit98* editor) {
    if (!editor) return;
    const SelectionState s = readSelectionState(*editor);
    cutButton->setEnabled(s.hasSelection);
    copyButton->setEnabled(s.hasSelection);
    pasteButton->setEnabled(clipboardPasteable());
    undobutton->setEnabled(s.canUndo);
    for (QAction* a : {majusButton, minusButton, CapitButton})
        a->setEnabled(s.hasSelection);
    saveButton->setEnabled(activeEditor() != nullptr && s.modified);
    rruler1->setIndents(s.rulerFirst, s.rulerLeft, s.rulerRight);

    boldbutton->setChecked(s.chars.styles & fsBold);
    italicbutton->setChecked(s.chars.styles & fsItalic);
    underlinebutton->setChecked(s.chars.styles & fsUnderline);
    barreButton->setChecked(s.chars.styles & fsStrikeOut);
    expoButton->setChecked(s.chars.vertical == VerticalPosition::Superscript);
    indiceButton->setChecked(s.chars.vertical == VerticalPosition::Subscript);
    numberbutton->setChecked(s.para.numbering != PFN_NONE);
    FontSize->setText(QString::number(s.chars.sizePoints()));
    fontname->setEditText(s.chars.faceName);
    switch (s.para.alignment) {
    case Alignment::Left:
        gaucheButton->setChecked(true);
        break;
    case Alignment::Right:
        droitButton->setChecked(true);
        break;
    case Alignment::Center:
        centrerButton->setChecked(true);
        break;
    case Alignment::Justify:
        break; // no button matches: leave them as they are
    }

    sbarPanels[0]->setText(s.line);
    sbarPanels[1]->setText(s.column);
    sbarPanels[2]->setText(s.counts);
    showZoom(editor);
    sbar->update();
}

void TForm1::UpdateCommandStates() {
    const int n = PageControl1->pageCount();
    const bool any = n > 0;
    for (QMenu* m : {Chercher1, Edition1, Format1})
        m->menuAction()->setEnabled(any);
    for (QAction* a :
         {Imprimer1, Prvisualiser1, Close1, FermerTout1, Enregistrer1, ToutEnregistrer1, saveas,
          Chercher2, Remplacer1, printButton, dateButton, surlignButton})
        a->setEnabled(any);
    pasteButton->setEnabled(any && clipboardPasteable());
    saveButton->setEnabled(any && activePage()->isModified());
    // Commands on a document's text, its formatting and its status only stand while one
    // is open; the selection change sets them again for the page that becomes active.
    for (QAction* a : ToolBar1->actions())
        a->setEnabled(any);
    for (QWidget* w : {static_cast<QWidget*>(fontname), static_cast<QWidget*>(FontSize),
                       static_cast<QWidget*>(UpDown1)})
        w->setEnabled(any);
    if (!any) {
        for (QAction* a :
             {cutButton, copyButton, undobutton, majusButton, minusButton, CapitButton})
            a->setEnabled(false);
        for (int i = 0; i < 3; ++i) // line, column, counts
            sbarPanels[i]->clear();
        showZoom(nullptr);
        rruler1->hide();
    }
    Panel1->setVisible(!any);
    if (auto* stack = qobject_cast<QStackedLayout*>(Panel1->parentWidget()->layout()))
        stack->setCurrentWidget(any ? static_cast<QWidget*>(PageControl1) : Panel1);
}

void TForm1::PageControl1Change() {
    if (TRichEdit98* editor = activeEditor()) {
        editor->setFocus();
        EditorSelectionChange(editor);
    }
}

void TForm1::focusActivePage() {
    TDocumentPage* page = activePage();
    if (!page) return;
    const QWidget* focus = QApplication::focusWidget();
    const bool onAPageNotShown =
        focus && PageControl1->isAncestorOf(focus) && !page->isAncestorOf(focus);
    if (!focus || !focus->isVisible() || focus->window() != this || onAPageNotShown)
        page->editor()->setFocus(Qt::ActiveWindowFocusReason);
}

void TForm1::Fichier1Click() {
    const TRichEdit98* editor = activeEditor();
    Enregistrer1->setEnabled(editor && editor->modified());
    Exporter1->setEnabled(editor != nullptr);
}

void TForm1::EditorURLClick(const QString& link) {
    // Opened by the desktop, never through a shell command line; failures are ignored.
    QDesktopServices::openUrl(QUrl::fromUserInput(link));
}

void TForm1::ApplyAutoURL() {
    // Detected links are a display layer that switching re-applies to the whole text:
    // the document, its undo steps and its modified flag are left alone.
    if (TRichEdit98* editor = activeEditor()) editor->setAutoUrlDetect(AutoURL1->isChecked());
}

} // namespace nib
