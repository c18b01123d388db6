// Editing commands: formatting, transformations, find, edit and context menus.
#include "app/TForm1.h"

#include "dialogs/Tcaracteres.h"
#include "editing/FindDialogs.h"
#include "editing/FontDialogChoice.h"
#include "editing/FormatCommands.h"
#include "editing/FormatRules.h"
#include "editing/Pictures.h"
#include "editing/Search.h"
#include "editing/TextTransforms.h"
#include "editing/TransformCommands.h"
#include "editing/Trruler.h"
#include "platform/HandlerGuard.h"
#include "platform/Prompter.h"
#include "platform/UserLocale.h"
#include "richedit/TRichEdit98.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPointer>
#include <QScopedValueRollback>
#include <QStatusBar>
#include <QTabBar>
#include <QToolBar>
#include <QUrl>
#include <QWindow>

namespace nib {

namespace {

// A style button has already changed its look when its click arrives.
void applyStyleButton(TRichEdit98* editor, unsigned member, const QAction* button) {
    if (editor)
        writeStyles(*editor,
                    withStyle(editor->selCharFormat().styles, member, button->isChecked()));
}

void applyAlignmentButton(TRichEdit98* editor, Alignment alignment, const QAction* button) {
    if (editor && button->isChecked()) writeAlignment(*editor, alignment);
}

// Set once the application is on its way out, so that a replace-all stops.
bool applicationQuitting() {
    static bool quitting = false;
    static const bool watched = [] {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] { quitting = true; });
        return true;
    }();
    (void)watched;
    return quitting || QCoreApplication::closingDown();
}

// The main window's commands stay off, the hourglass shows and the document does not
// repaint for the whole of a replace; everything comes back however the replace ends.
// The dialogs are separate windows and stay usable.
class ReplaceSession {
public:
    ReplaceSession(TForm1& form, TRichEdit98& editor) : form_(form), editor_(&editor) {
        for (QWidget* w : commandWidgets())
            w->setEnabled(false);
        // Shortcuts belong to the actions: those that were on are switched off meanwhile.
        for (QAction* a : form_.findChildren<QAction*>())
            if (a->isEnabled() && !a->shortcut().isEmpty()) {
                a->setEnabled(false);
                switchedOff_ << a;
            }
        QApplication::setOverrideCursor(Qt::WaitCursor);
        editor.setRedraw(false);
    }
    ~ReplaceSession() {
        for (QWidget* w : commandWidgets())
            w->setEnabled(true);
        for (const QPointer<QAction>& a : switchedOff_)
            if (a) a->setEnabled(true);
        if (QApplication::overrideCursor()) QApplication::restoreOverrideCursor();
        if (editor_) {
            editor_->setRedraw(true);
            editor_->viewport()->repaint();
        }
    }
    ReplaceSession(const ReplaceSession&) = delete;
    ReplaceSession& operator=(const ReplaceSession&) = delete;

    // Between replacements: lets pending events through now and then, so the program
    // stays responsive without paying for an event round per replacement.
    bool keepGoing() {
        if (!clock_.isValid()) clock_.start();
        if (clock_.elapsed() >= 50) {
            QApplication::processEvents();
            clock_.restart();
        }
        return editor_ && !applicationQuitting();
    }

private:
    QList<QWidget*> commandWidgets() const {
        QList<QWidget*> widgets{form_.menuBar(), form_.centralWidget()};
        for (QToolBar* bar : {form_.ToolBar1, form_.ToolBar2, form_.ToolBar3})
            widgets << bar;
        return widgets;
    }

    TForm1& form_;
    QPointer<TRichEdit98> editor_;
    QElapsedTimer clock_;
    QList<QPointer<QAction>> switchedOff_;
};

} // namespace

// ---- Character formatting -------------------------------------------------------

void TForm1::boldbuttonClick() {
    applyStyleButton(activeEditor(), fsBold, boldbutton);
}
void TForm1::italicbuttonClick() {
    applyStyleButton(activeEditor(), fsItalic, italicbutton);
}
void TForm1::underlinebuttonClick() {
    applyStyleButton(activeEditor(), fsUnderline, underlinebutton);
}
void TForm1::barreButtonClick() {
    applyStyleButton(activeEditor(), fsStrikeOut, barreButton);
}

void TForm1::expoButtonClick() {
    if (TRichEdit98* e = activeEditor())
        writeVertical(*e, expoButton->isChecked() ? VerticalPosition::Superscript
                                                  : VerticalPosition::None);
}

void TForm1::indiceButtonClick() {
    if (TRichEdit98* e = activeEditor())
        writeVertical(*e, indiceButton->isChecked() ? VerticalPosition::Subscript
                                                    : VerticalPosition::None);
}

void TForm1::Exposant1Click() {
    if (TRichEdit98* e = activeEditor())
        writeVertical(*e, toggledSuperscript(e->selCharFormat().vertical));
}

void TForm1::Indice1Click() {
    if (TRichEdit98* e = activeEditor())
        writeVertical(*e, toggledSubscript(e->selCharFormat().vertical));
}

void TForm1::ToolButton6Click() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    ColorDialog1Color = shownTextColor(e->selCharFormat());
    const std::optional<QColor> chosen = prompter().color(ColorDialog1Color);
    if (!chosen) return;
    ColorDialog1Color = *chosen;
    // The colour dialog always gives a colour: the text gets an explicit one.
    writeTextColor(*e, *chosen, false);
}

void TForm1::Surligner2Click() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    const std::optional<QColor> chosen = prompter().color(ColorDialog1Color);
    if (!chosen) return;
    ColorDialog1Color = *chosen;
    writeBackColor(*e, *chosen);
}

void TForm1::fontnameChange() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    // A picked entry puts its exact name in the box; a typed name is applied as typed.
    writeFaceName(*e, fontname->currentText());
    e->setFocus();
}

void TForm1::FontSizeChange() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    const int size = parseFontSize(FontSize->text());
    if (size != e->selCharFormat().sizePoints()) writeSizePoints(*e, size);
}

void TForm1::Police1Click() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    const FontChoice shown = fontDialogInitial(e->selCharFormat());
    const std::optional<FontChoice> chosen = prompter().font(shown);
    if (!chosen) return;
    // Only what the user changed, in one write: one undo step.
    const CharFormat changes = fontDialogChanges(shown, *chosen);
    if (changes.mask != 0) e->setSelCharFormat(changes);
}

// ---- Paragraph formatting and the ruler -----------------------------------------

// The button shows the selection's state: pressing it gives the other one.
void TForm1::Gras1Click() {
    boldbutton->trigger();
}
void TForm1::Italique1Click() {
    italicbutton->trigger();
}
void TForm1::Souligne1Click() {
    underlinebutton->trigger();
}

void TForm1::Format1Click() {
    if (const TRichEdit98* e = activeEditor())
        Puces1->setChecked(e->paraFormat().numbering == PFN_BULLET);
}

void TForm1::alignClick() {
    const TRichEdit98* e = activeEditor();
    if (!e) return;
    switch (e->paraFormat().alignment) {
    case Alignment::Left:
        Gauche1->setChecked(true);
        break;
    case Alignment::Right:
        Droite1->setChecked(true);
        break;
    case Alignment::Center:
        Centr1->setChecked(true);
        break;
    case Alignment::Justify:
        break; // no item matches: the ticks stay as they were
    }
}

void TForm1::Gauche1Click() {
    if (TRichEdit98* e = activeEditor()) writeAlignment(*e, Alignment::Left);
}

void TForm1::Droite1Click() {
    if (TRichEdit98* e = activeEditor()) writeAlignment(*e, Alignment::Right);
}

void TForm1::Centr1Click() {
    if (TRichEdit98* e = activeEditor()) writeAlignment(*e, Alignment::Center);
}

void TForm1::Puces1Click() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    const int numbering = e->paraFormat().numbering == PFN_NONE ? PFN_BULLET : PFN_NONE;
    writeNumbering(*e, numbering);
    Puces1->setChecked(numbering == PFN_BULLET);
}

void TForm1::gaucheButtonClick() {
    applyAlignmentButton(activeEditor(), Alignment::Left, gaucheButton);
}
void TForm1::centrerButtonClick() {
    applyAlignmentButton(activeEditor(), Alignment::Center, centrerButton);
}
void TForm1::droitButtonClick() {
    applyAlignmentButton(activeEditor(), Alignment::Right, droitButton);
}

void TForm1::numberbuttonClick() {
    if (TRichEdit98* e = activeEditor())
        writeNumbering(*e, numberbutton->isChecked() ? PFN_BULLET : PFN_NONE);
}

void TForm1::rruler1TabChange() {
    // Whichever marker moved, the three indents are written from the ruler.
    if (TRichEdit98* e = activeEditor())
        writeIndents(*e, firstIndentFromRuler(rruler1->firstIndent()),
                     leftIndentFromRuler(rruler1->leftIndent()),
                     rightIndentFromRuler(rruler1->rightIndent()));
}

// ---- Transformations and word count ---------------------------------------------

void TForm1::Majuscule2Click() {
    if (TRichEdit98* e = activeEditor()) transformSelection(*e, upperCase);
}

void TForm1::Minuscule2Click() {
    if (TRichEdit98* e = activeEditor()) transformSelection(*e, lowerCase);
}

void TForm1::Capitalise2Click() {
    if (TRichEdit98* e = activeEditor()) transformSelection(*e, CapitaliseText);
}

void TForm1::DateHeure2Click() {
    if (TRichEdit98* e = activeEditor())
        e->replaceSelection(dateTimeText(QDateTime::currentDateTime(), userLocale()));
}

void TForm1::Mots1Click() {
    if (const TRichEdit98* e = activeEditor())
        prompter().message(
            MessageKind::Information, QStringLiteral("Information"),
            QStringLiteral("Nombre de mots : ") + QString::number(CountWords(e->text())), ButtonOk);
}

// ---- Find and replace -----------------------------------------------------------

void TForm1::makeSearchDialogs() {
    if (FindDialog1) return;
    // Separate windows rather than children, so that they stay usable while a
    // replace-all has the main window's commands switched off.
    FindDialog1 = new TFindDialog;
    ReplaceDialog1 = new TReplaceDialog;
    for (QDialog* d : {static_cast<QDialog*>(FindDialog1), static_cast<QDialog*>(ReplaceDialog1)}) {
        d->winId();
        if (d->windowHandle() && windowHandle())
            d->windowHandle()->setTransientParent(windowHandle());
        connect(this, &QObject::destroyed, d, [d] { delete d; });
    }
    connect(FindDialog1, &TFindDialog::find, this,
            [this] { guarded([this] { FindDialog1Find(*FindDialog1); }); });
    connect(ReplaceDialog1, &TFindDialog::find, this,
            [this] { guarded([this] { FindDialog1Find(*ReplaceDialog1); }); });
    connect(ReplaceDialog1, &TReplaceDialog::replace, this,
            [this] { guarded([this] { ReplaceDialog1Replace(); }); });
}

void TForm1::Chercher1Click() {
    makeSearchDialogs();
    Suivant1->setEnabled(!FindDialog1->findText().isEmpty());
}

namespace {

// A selection of 1 to 29 characters becomes the search text of the dialog about to open.
void takeSearchText(const TRichEdit98* editor, TFindDialog& dialog) {
    if (editor && editor->selLength() > 0 && editor->selLength() < 30)
        dialog.setFindText(editor->selText());
}

} // namespace

void TForm1::Chercher2Click() {
    makeSearchDialogs();
    takeSearchText(activeEditor(), *FindDialog1);
    FindDialog1->execute();
}

void TForm1::Remplacer1Click() {
    makeSearchDialogs();
    takeSearchText(activeEditor(), *ReplaceDialog1);
    ReplaceDialog1->execute();
}

void TForm1::Suivant1Click() {
    makeSearchDialogs();
    if (activeEditor()) FindDialog1Find(*FindDialog1);
}

void TForm1::FindDialog1Find(TFindDialog& dialog) {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    if (!searchForward(*e, dialog.request())) prompter().beep();
    const QString text = dialog.findText();
    FindDialog1->setFindText(text);
    ReplaceDialog1->setFindText(FindDialog1->findText());
}

void TForm1::ReplaceDialog1Replace() {
    // The dialog stays usable during a replace-all; a second replace started from it
    // meanwhile would switch the first one's window, cursor and redrawing back on.
    static bool replacing = false;
    TRichEdit98* e = activeEditor();
    if (!e || replacing) return;
    const QScopedValueRollback<bool> busy(replacing, true);
    const SearchRequest request = ReplaceDialog1->request();
    const QString replacement = ReplaceDialog1->replaceText();
    const bool all = ReplaceDialog1->replaceAll();
    bool failed = false;
    {
        ReplaceSession session(*this, *e);
        replaceMatches(
            *e, request, replacement, all, [&session] { return session.keepGoing(); }, &failed);
    }
    if (failed) prompter().beep();
    FindDialog1->setFindText(request.text);
    ReplaceDialog1->setFindText(request.text);
}

// ---- "&Edition" and the context menu --------------------------------------------

void TForm1::Edition1Click() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    wwrap->setChecked(e->wordWrap());
    e->setFocus();
    Coller1->setEnabled(clipboardPasteable());
    CollerTexte1->setEnabled(QApplication::clipboard()->mimeData() &&
                             QApplication::clipboard()->mimeData()->hasText());
    dfaire1->setEnabled(e->canUndo());
    Refaire1->setEnabled(e->canRedo());
    const bool selection = e->selLength() != 0;
    for (QAction* a : {Couper1, Copier1, Supprimer1})
        a->setEnabled(selection);
    ToutSlectionner1->setEnabled(e->textLength() > 0);
}

void TForm1::dfaire1Click() {
    if (TRichEdit98* e = activeEditor()) e->undo();
}

void TForm1::Refaire1Click() {
    if (TRichEdit98* e = activeEditor()) e->redo();
}

void TForm1::Couper1Click() {
    if (TRichEdit98* e = activeEditor()) e->cut();
}

void TForm1::Copier1Click() {
    if (TRichEdit98* e = activeEditor()) e->copy();
}

void TForm1::Coller1Click() {
    if (TRichEdit98* e = activeEditor()) e->paste();
}

void TForm1::CollerTexte1Click() {
    if (TRichEdit98* e = activeEditor()) e->pastePlainText();
}

void TForm1::Supprimer1Click() {
    if (TRichEdit98* e = activeEditor(); e && e->selLength() > 0) e->replaceSelection(QString());
}

void TForm1::ToutSlectionner1Click() {
    if (TRichEdit98* e = activeEditor()) e->selectAll();
}

void TForm1::wwrapClick() {
    // The item has flipped its tick; only the active document follows it.
    if (TRichEdit98* e = activeEditor()) e->setWordWrap(wwrap->isChecked());
}

void TForm1::PopupMenu1Popup() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    const CharFormat format = e->selCharFormat();
    ColorDialog1Color =
        format.backColor.isValid() ? format.backColor : e->palette().color(QPalette::Base);
    Indice1->setChecked(format.vertical == VerticalPosition::Subscript);
    Exposant1->setChecked(format.vertical == VerticalPosition::Superscript);
    const bool selection = e->selLength() != 0;
    for (QAction* a : {Majuscule2, Minuscule2, Capitalise2, Couper2, Copier2, Liens1})
        a->setEnabled(selection);
    Coller2->setEnabled(clipboardPasteable());
    CollerTexte2->setEnabled(QApplication::clipboard()->mimeData() &&
                             QApplication::clipboard()->mimeData()->hasText());
    tableMenuPopup();
}

void TForm1::Insrerobjet1Click() {
    TRichEdit98* e = activeEditor();
    if (!e) return;
    FileDialogRequest request;
    request.caption = QStringLiteral("Insérer objet");
    request.filter = pictureFilter();
    const std::optional<FileDialogResult> file = prompter().openFile(request);
    if (!file) return;
    insertPicture(*e, loadPicture(file->fileName));
}

void TForm1::Liens1Click() {
    const TRichEdit98* e = activeEditor();
    if (!e) return;
    const QString target = linkTarget(e->selText());
    if (target.isEmpty()) return;
    // Handed to the desktop, never to a shell command line; its answer is ignored.
    QDesktopServices::openUrl(QUrl::fromUserInput(target));
}

void TForm1::AutoURL1Click() {
    ApplyAutoURL();
}

// ---- "&Options": display switches -----------------------------------------------

// Each switch changes the settings' value and the window follows it.
void TForm1::Barredtat1Click() {
    settings.statusBar = Barredtat1->isChecked();
    sbar->setVisible(settings.statusBar);
}

void TForm1::tbarsClick() {
    settings.toolbars = tbars->isChecked();
    for (QToolBar* bar : {ToolBar1, ToolBar2, ToolBar3})
        bar->setVisible(settings.toolbars);
}

void TForm1::OmultiClick() {
    // Tabs on one row cannot wrap here: "Multilignes" shows every tab at once, shortened
    // as needed, instead of one scrolling row.
    settings.multiLine = Omulti->isChecked();
    const bool all = settings.multiLine;
    PageControl1->setUsesScrollButtons(!all);
    PageControl1->setElideMode(all ? Qt::ElideRight : Qt::ElideNone);
    PageControl1->tabBar()->setExpanding(all);
}

void TForm1::Haut1Click() {
    settings.tabsOnTop = true;
    PageControl1->setTabPosition(QTabWidget::North);
}
void TForm1::Bas1Click() {
    settings.tabsOnTop = false;
    PageControl1->setTabPosition(QTabWidget::South);
}

// ---- Character table ------------------------------------------------------------

void TForm1::Caractres1Click() {
    auto* table = new Tcaracteres([this] { return activeEditor(); }, this);
    connect(table, &Tcaracteres::characterInserted, this, [this] {
        if (TRichEdit98* e = activeEditor()) EditorSelectionChange(e);
    });
    table->show();
}

} // namespace nib
