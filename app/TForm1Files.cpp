// Opening, saving and closing documents.
#include "app/TForm1.h"

#include "app/BusyWindowGuard.h"

#include "editing/Trruler.h"
#include "formats/DocumentFiles.h"
#include "formats/DocumentReading.h"
#include "formats/EditorContent.h"
#include "platform/HandlerGuard.h"
#include "platform/SecretBytes.h"
#include "richedit/TRichEdit98.h"
#include "workspace/DocumentPaths.h"
#include "workspace/DocumentWriter.h"
#include "workspace/OpenProgress.h"
#include "workspace/PasswordQuestions.h"
#include "workspace/PathRules.h"
#include "workspace/RecentFiles.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TForm2.h"
#include "workspace/TPageControl.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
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
        const TDocumentPage* page = PageControl1->page(i);
        if (!page->isUntitled() && sameDocument(page->path(), path)) {
            PageControl1->setCurrentIndex(i);
            PageControl1Change();
            return;
        }
    }
    OpenByExtension(path, extensionOf(path));
}

void TForm1::OpenByExtension(const QString& given, const QString& extension) {
    const QString path = documentPath(given);
    if (path.isEmpty()) return;
    AddRecentFile(path);

    // A missing protected document is reported by its container; others only bring the
    // window forward.
    if (extension != QLatin1String(".nib") && !QFileInfo(path).isFile()) {
        raise();
        activateWindow();
        return;
    }
    FileCorrupt = false;
    SecretBytes key; // kept by the page of a protected document
    std::optional<QByteArray> content =
        readDocumentFile(path, [&] { return key.bytes = Str1AskForKey(); });
    if (!content) Str1Corrupt();
    if (FileCorrupt) {
        FileCorrupt = false;
        prompter().message(MessageKind::Error, QStringLiteral("Erreur"),
                           QStringLiteral("Impossible d'ouvrir le fichier\n"
                                          "Mot de passe incorrect"),
                           ButtonOk);
        return;
    }

    BusyWindowGuard guard(this);
    OpenProgress progress(sbar, QFileInfo(path).fileName());
    TDocumentPage* page = makePage(path, saveFormOfExtension(extension));
    if (page->form() == DocumentForm::Nib) page->setKey(key.bytes);
    TRichEdit98* editor = page->editor();
    // The page takes its place and width in the window before it is read: the document is
    // then laid out once, at that width, not again as the window makes room for it and
    // shows it (a long table is laid out whole each time).
    UpdateCommandStates();
    page->layout()->activate();
    editor->show();
    try {
        loadDocumentInto(*editor, *content, progress.reporter());
    } catch (...) {
        // A document that could not be read leaves no half-built page behind.
        PageControl1->removePage(page);
        UpdateCommandStates();
        throw;
    }
    editor->setModified(false);
    if (!keepsOwnFormatting(extension)) ApplyEditorDefaults(*editor, editorDefaults);

    showLoadedPage(*editor);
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
    return settings.recentFiles;
}

// The list is the settings' own; the submenu is drawn from it.
void TForm1::setRecentFiles(const QStringList& paths) {
    settings.recentFiles = paths;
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
    if (fileName.isEmpty()) return;
    const std::optional<QByteArray> content =
        readDocumentFile(fileName, [this] { return Str1AskForKey(); });
    if (!content)
        throw NibError(QStringLiteral("Impossible d'ouvrir le fichier\nMot de passe incorrect"));
    insertDocumentInto(*editor, *content);
}

// ---- Saving -----------------------------------------------------------------------

void TForm1::Enregistrer1Click() {
    if (TDocumentPage* page = activePage()) savePage(*page);
}

void TForm1::saveButtonClick() {
    if (activePage()) Enregistrer1Click();
}

void TForm1::saveasClick() {
    if (TDocumentPage* page = activePage()) savePageAs(*page);
}

bool TForm1::savePage(TDocumentPage& page) {
    if (page.editor()->textLength() == 0 &&
        !confirm(QStringLiteral("Enregistrer un document vide ?")))
        return false;
    if (page.isUntitled() || !QFileInfo(page.path()).isFile()) {
        const bool saved = savePageAs(page);
        UpdateCommandStates();
        return saved;
    }
    makeBackup(page.path());
    SecretBytes key;
    const bool saved = writeDocument(*page.editor(), page.path(), page.form(), &key.bytes);
    if (saved) {
        if (page.form() == DocumentForm::Nib) page.setKey(key.bytes);
        page.setModified(false);
    }
    UpdateCommandStates();
    return saved;
}

bool TForm1::savePageAs(TDocumentPage& page) {
    if (page.editor()->textLength() == 0 &&
        !confirm(QStringLiteral("Enregistrer un document vide ?")))
        return false;
    const QString name = QFileInfo(page.hint()).fileName();
    const QString extension = extensionOf(name);
    if (const int preselected = filterOfExtension(extension)) SaveDialog1FilterIndex = preselected;

    FileDialogRequest request;
    request.caption = QStringLiteral("Enregistrer sous");
    request.filter = kSaveFilter;
    request.filterIndex = SaveDialog1FilterIndex;
    request.directory = SaveDialog1Folder.isEmpty() ? QDir::homePath() : SaveDialog1Folder;
    request.fileName = name.left(name.size() - extension.size());
    const std::optional<FileDialogResult> chosen = prompter().saveFile(request);
    const QString typed = chosen ? documentPath(chosen->fileName) : QString();
    if (typed.isEmpty()) {
        UpdateCommandStates();
        return false;
    }
    // The type chosen decides the form, and the name's extension follows it.
    const SaveTarget target = saveTargetOf(typed, chosen->filterIndex);
    if (!prompter().confirmReplace(target.path)) {
        UpdateCommandStates();
        return false;
    }
    if (chosen->filterIndex > 0) SaveDialog1FilterIndex = chosen->filterIndex;
    SaveDialog1Folder = QFileInfo(target.path).absolutePath();

    makeBackup(target.path);
    if (target.form != DocumentForm::Exe) AddRecentFile(target.path);
    if (target.form == DocumentForm::PlainText && extension != QLatin1String(".txt") &&
        !extension.isEmpty() &&
        !confirm(QStringLiteral("Sauvegarde au format texte simple\nPerte des attributs")))
        return false;
    SecretBytes key;
    const bool saved = writeDocument(*page.editor(), target.path, target.form, &key.bytes);
    // A viewer executable is an export: the page keeps its name, path and state.
    if (saved && target.form != DocumentForm::Exe) {
        page.setFile(target.path, target.form);
        if (target.form == DocumentForm::Nib) page.setKey(key.bytes);
        page.setModified(false);
    }
    UpdateCommandStates();
    return saved;
}

void TForm1::ToutEnregistrer1Click() {
    for (int i = PageControl1->pageCount() - 1; i >= 0; --i) {
        // The page being saved is shown, so that a save dialog is seen to be about it.
        PageControl1->setCurrentIndex(i);
        savePage(*PageControl1->page(i));
    }
}

// ---- Closing ----------------------------------------------------------------------

void TForm1::Close1Click() {
    if (TDocumentPage* page = activePage()) closePage(*page);
}

bool TForm1::closePage(TDocumentPage& page) {
    if (page.isModified()) {
        switch (askToSave(page.caption())) {
        case ButtonYes:
            savePage(page);
            // A save the user cancelled (dialog or password) keeps the page and its changes.
            if (page.isModified()) return false;
            break;
        case ButtonNo:
            break;
        default:
            return false;
        }
    }
    removePage(page);
    return true;
}

void TForm1::CloseActivePage() {
    if (TDocumentPage* page = activePage()) removePage(*page);
}

void TForm1::removePage(TDocumentPage& page) {
    forgetRecoveryCopy(page); // the user closed it: nothing of it is restored
    PageControl1->removePage(&page);
    if (PageControl1->pageCount() > 0) PageControl1->setCurrentIndex(PageControl1->pageCount() - 1);
    PageControl1Change();
    UpdateCommandStates();
}

void TForm1::FermerTout1Click() {
    const QList<TDocumentPage*> pages = PageControl1->pages();
    for (auto it = pages.rbegin(); it != pages.rend(); ++it) {
        PageControl1->setCurrentWidget(*it);
        closePage(**it);
    }
}

bool TForm1::FormCloseQuery() {
    bool canClose = true;
    for (TDocumentPage* page : PageControl1->pages()) {
        if (!page->isModified()) continue;
        switch (askToSave(page->caption())) {
        case ButtonYes:
            PageControl1->setCurrentWidget(page);
            try {
                savePage(*page);
            } catch (const std::exception& e) {
                // A failed save ends the closing: the window stays open with the document.
                showUncaught(e);
                return false;
            }
            // Changes the user chose to keep but did not save keep the window open.
            if (page->isModified()) canClose = false;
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
