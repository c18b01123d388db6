// Opening, saving and closing documents.
#include "app/TForm1.h"

#include "app/BusyWindowGuard.h"

#include "editing/Trruler.h"
#include "formats/DocumentCodec.h"
#include "formats/DocumentFiles.h"
#include "formats/EditorContent.h"
#include "formats/ProtectedDocument.h"
#include "platform/HandlerGuard.h"
#include "richedit/TRichEdit98.h"
#include "workspace/DocumentPaths.h"
#include "workspace/DocumentWriter.h"
#include "workspace/PasswordQuestions.h"
#include "workspace/PathRules.h"
#include "workspace/RecentFiles.h"
#include "workspace/SelectionState.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TForm2.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStatusBar>

namespace nib {

namespace {

const QString kConfirmation = QStringLiteral("Confirmation");

bool confirm(const QString& question) {
    return prompter().message(MessageKind::Confirmation, kConfirmation, question,
                              ButtonYes | ButtonNo) == ButtonYes;
}

Button askToSave(const QString& caption) {
    return prompter().message(MessageKind::Confirmation, kConfirmation,
                              QStringLiteral("Fichier: %1, modifié. Enregistrer ???").arg(caption),
                              ButtonYes | ButtonNo | ButtonCancel);
}

// Untitled documents carry "sans titre<n>" as their path: never a file of theirs.
bool isUntitled(const QString& hint) {
    return !QDir::isAbsolutePath(hint);
}

bool keepsOwnFormatting(const QString& extension) {
    return extension == QLatin1String(".rtf") || extension == QLatin1String(".nib") ||
           extension == QLatin1String(".rtc");
}

// Escapes "&" so that a path shows as itself in a menu, not as a mnemonic.
QString menuCaption(const QString& path) {
    QString caption = path;
    return caption.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

// ---- Opening ----------------------------------------------------------------------

// The open dialog with the documents' filter, starting where the last one ended; an empty
// string when the user cancels.
QString TForm1::chooseDocumentToOpen(const QString& caption) {
    FileDialogRequest request;
    request.caption = caption;
    request.filter = kOpenFilter;
    request.filterIndex = 1;
    request.directory = OpenDialog1Folder.isEmpty() ? QDir::homePath() : OpenDialog1Folder;
    const std::optional<FileDialogResult> chosen = prompter().openFile(request);
    if (!chosen || chosen->fileName.isEmpty()) return {};
    OpenDialog1Folder = QFileInfo(chosen->fileName).absolutePath();
    return chosen->fileName;
}

void TForm1::Ouvrir1Click() {
    const QString fileName = chooseDocumentToOpen(QStringLiteral("Ouvrir"));
    if (!fileName.isEmpty()) OpenOrActivate(fileName);
}

void TForm1::OpenOrActivate(const QString& given) {
    const QString path = documentPath(given);
    if (path.isEmpty()) return;
    for (int i = 0; i < PageControl1->pageCount(); ++i) {
        const QString hint = PageControl1->page(i)->hint();
        if (!isUntitled(hint) && sameDocument(hint, path)) {
            PageControl1->setCurrentIndex(i);
            return;
        }
    }
    OpenByExtension(path, extensionOf(path));
}

void TForm1::OpenByExtension(const QString& given, const QString& extension) {
    const QString path = documentPath(given);
    if (path.isEmpty()) return;
    AddRecentFile(path);

    std::optional<QByteArray> protectedContent;
    if (extension == QLatin1String(".nib")) {
        FileCorrupt = false;
        Str1.OnAskForKey = [this](TZnStreams&) { return Str1AskForKey(); };
        Str1.OnCorrupt = [this](TZnStreams&) { Str1Corrupt(); };
        protectedContent = loadProtectedDocument(Str1, path);
        if (FileCorrupt || !protectedContent) {
            FileCorrupt = false;
            Str1.Clear();
            prompter().message(MessageKind::Error, QStringLiteral("Erreur"),
                               QStringLiteral("Impossible d'ouvrir le fichier\n"
                                              "Mot de passe incorrect"),
                               ButtonOk);
            return;
        }
    }
    if (!QFileInfo(path).isFile()) {
        raise();
        activateWindow();
        return;
    }

    BusyWindowGuard guard(this);
    TDocumentPage* page = addFilePage(path);
    TRichEdit98* editor = page->editor();
    try {
        const QByteArray content =
            protectedContent ? *protectedContent
                             : decodeDocument(readFormOfExtension(extension), readWholeFile(path));
        loadDocumentInto(*editor, content);
    } catch (...) {
        // A document that could not be read leaves no half-built page behind.
        PageControl1->removePage(page);
        UpdateCommandStates();
        throw;
    }
    editor->setModified(false);
    if (!keepsOwnFormatting(extension)) ApplyEditorDefaults(*editor, editorDefaults);

    const SelectionState state = readSelectionState(*editor);
    FontSize->setText(QString::number(state.chars.sizePoints()));
    fontname->setEditText(state.chars.faceName);
    showLoadedPage(*editor, state);
}

std::string TForm1::Str1AskForKey() {
    return askKeyToOpen();
}

void TForm1::Str1Corrupt() {
    FileCorrupt = true;
}

// ---- Recent files -----------------------------------------------------------------

void TForm1::AddRecentFile(const QString& path) {
    setRecentFiles(nib::AddRecentFile(recentFiles(), path));
}

QStringList TForm1::recentFiles() const {
    QStringList paths;
    for (const QAction* item : Rouvrir1->actions()) {
        const QString path = item->data().toString();
        paths << (path.isEmpty()
                      ? QString(item->text()).replace(QStringLiteral("&&"), QStringLiteral("&"))
                      : path);
    }
    return paths;
}

void TForm1::setRecentFiles(const QStringList& paths) {
    Rouvrir1->clear();
    for (const QString& path : paths) {
        QAction* item = Rouvrir1->addAction(menuCaption(path));
        item->setData(path);
        connect(item, &QAction::triggered, this,
                [this, path] { guarded([&] { lancermenu(path); }); });
    }
}

void TForm1::lancermenu(const QString& path) {
    OpenOrActivate(path);
}

void TForm1::filesDropped(const QStringList& paths) {
    // Only the first dropped file is opened.
    if (!paths.isEmpty() && !paths.first().isEmpty()) OpenOrActivate(paths.first());
}

void TForm1::Insrerfichier1Click() {
    TRichEdit98* editor = activeEditor();
    if (!editor) return;
    const QString fileName = chooseDocumentToOpen(QStringLiteral("Insérer fichier"));
    if (!fileName.isEmpty()) insertDocumentInto(*editor, readWholeFile(fileName));
}

// ---- Saving -----------------------------------------------------------------------

namespace {

// After a save under a name: the page is that file's, unmodified.
void markSaved(TPageControl& pages, TDocumentPage& page, const QString& path) {
    page.setHint(path);
    pages.setCaption(pages.indexOfPage(&page), QFileInfo(path).fileName());
    page.editor()->setModified(false);
}

} // namespace

void TForm1::Enregistrer1Click() {
    TDocumentPage* page = activePage();
    if (!page) return;
    TRichEdit98* editor = page->editor();
    if (editor->textLength() == 0 && !confirm(QStringLiteral("Enregistrer un document vide ?")))
        return;
    const QString path = page->hint();
    if (isUntitled(path) || !QFileInfo(path).isFile()) {
        saveasClick();
        UpdateCommandStates();
        return;
    }
    makeBackup(path);
    if (writeDocument(*editor, path, saveFormOfExtension(extensionOf(path)), Str1))
        markSaved(*PageControl1, *page, path);
    UpdateCommandStates();
}

void TForm1::saveButtonClick() {
    if (activePage()) Enregistrer1Click();
}

void TForm1::saveasClick() {
    TDocumentPage* page = activePage();
    if (!page) return;
    TRichEdit98* editor = page->editor();
    if (editor->textLength() == 0 && !confirm(QStringLiteral("Enregistrer un document vide ?")))
        return;
    const QString name = QFileInfo(page->hint()).fileName();
    const QString extension = extensionOf(name);
    if (const int preselected = filterOfExtension(extension)) SaveDialog1FilterIndex = preselected;

    FileDialogRequest request;
    request.caption = QStringLiteral("Enregistrer sous");
    request.filter = kSaveFilter;
    request.filterIndex = SaveDialog1FilterIndex;
    request.directory = SaveDialog1Folder.isEmpty() ? QDir::homePath() : SaveDialog1Folder;
    request.fileName = name.left(name.size() - extension.size());
    request.defaultSuffix = QStringLiteral("rtf");
    const std::optional<FileDialogResult> chosen = prompter().saveFile(request);
    const QString path = chosen ? documentPath(chosen->fileName) : QString();
    if (path.isEmpty()) {
        UpdateCommandStates();
        return;
    }
    SaveDialog1FilterIndex = chosen->filterIndex;
    SaveDialog1Folder = QFileInfo(path).absolutePath();

    makeBackup(path);
    const DocumentForm form = saveFormOfFilter(chosen->filterIndex);
    if (form != DocumentForm::Exe) AddRecentFile(path);
    if (form == DocumentForm::PlainText && extension != QLatin1String(".txt") &&
        !extension.isEmpty() &&
        !confirm(QStringLiteral("Sauvegarde au format texte simple\nPerte des attributs")))
        return;
    // A viewer executable is an export: the page keeps its name, path and state.
    if (writeDocument(*editor, path, form, Str1) && form != DocumentForm::Exe)
        markSaved(*PageControl1, *page, path);
    UpdateCommandStates();
}

void TForm1::ToutEnregistrer1Click() {
    for (int i = PageControl1->pageCount() - 1; i >= 0; --i) {
        PageControl1->setCurrentIndex(i);
        Enregistrer1Click();
    }
}

// ---- Closing ----------------------------------------------------------------------

void TForm1::Close1Click() {
    TDocumentPage* page = activePage();
    if (!page) return;
    if (!page->editor()->modified()) {
        CloseActivePage();
        return;
    }
    switch (askToSave(PageControl1->activeCaption())) {
    case ButtonYes:
        Enregistrer1Click();
        // A save the user cancelled (dialog or password) keeps the page and its changes.
        if (!page->editor()->modified()) CloseActivePage();
        break;
    case ButtonNo:
        CloseActivePage();
        break;
    default:
        break;
    }
}

void TForm1::CloseActivePage() {
    PageControl1->removePage(activePage());
    if (PageControl1->pageCount() > 0) PageControl1->setCurrentIndex(PageControl1->pageCount() - 1);
    PageControl1Change();
    UpdateCommandStates();
}

void TForm1::FermerTout1Click() {
    for (int i = PageControl1->pageCount() - 1; i >= 0; --i) {
        if (i >= PageControl1->pageCount()) continue;
        PageControl1->setCurrentIndex(i);
        Close1Click();
    }
}

bool TForm1::FormCloseQuery() {
    bool canClose = true;
    for (int i = 0; i < PageControl1->pageCount(); ++i) {
        TDocumentPage* page = PageControl1->page(i);
        if (!page->editor()->modified()) continue;
        switch (askToSave(PageControl1->caption(i))) {
        case ButtonYes:
            PageControl1->setCurrentIndex(i);
            try {
                Enregistrer1Click();
            } catch (const std::exception& e) {
                // A failed save ends the closing: the window stays open with the document.
                showUncaught(e);
                return false;
            }
            // Changes the user chose to keep but did not save keep the window open.
            if (page->editor()->modified()) canClose = false;
            break;
        case ButtonNo:
            break;
        default:
            canClose = false;
            break;
        }
    }
    return canClose;
}

// ---- Detached viewer --------------------------------------------------------------

void TForm1::Dtacher1Click() {
    const TRichEdit98* editor = activeEditor();
    if (!editor) return;
    auto* viewer = new TForm2(this);
    viewer->showSnapshotOf(*editor, PageControl1->activeCaption());
}

} // namespace nib
