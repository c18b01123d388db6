// Import and export through the text converters.
#include "app/TForm1.h"

#include "app/BusyWindowGuard.h"

#include "converters/ConverterDiscovery.h"
#include "converters/ConverterGlue.h"
#include "editing/Trruler.h"
#include "platform/Prompter.h"
#include "richedit/TRichEdit98.h"
#include "workspace/EditorSetup.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QStatusBar>

#include <optional>

namespace nib {

namespace {

// The converter chosen in the dialog: the file and the name of its filter entry.
struct ConverterChoice {
    QString path;
    QString converterName;
};

void tell(const QString& text) {
    prompter().message(MessageKind::Information, QApplication::applicationDisplayName(), text,
                       ButtonOk);
}

// Shows the dialog with the direction's converters as its filter; the filter's entry k
// names the converter k - 1 of the list.
std::optional<ConverterChoice> chooseConverterFile(ConverterDirection direction,
                                                   FileDialogRequest request) {
    QStringList names;
    BuildConverterList(direction, &names);
    if (names.isEmpty()) {
        tell(direction == ConverterDirection::Import
                 ? QStringLiteral("Aucun convertisseur d'importation n'est installé.")
                 : QStringLiteral("Aucun convertisseur d'exportation n'est installé."));
        return std::nullopt;
    }
    request.filter = BuildConverterFilter(direction);
    const auto chosen = direction == ConverterDirection::Import ? prompter().openFile(request)
                                                                : prompter().saveFile(request);
    if (!chosen || chosen->fileName.isEmpty()) return std::nullopt;
    const int index = chosen->filterIndex - 1;
    if (index < 0 || index >= names.size()) {
        tell(QStringLiteral("Choisissez le type du fichier dans la liste des convertisseurs."));
        return std::nullopt;
    }
    return ConverterChoice{QFileInfo(chosen->fileName).absoluteFilePath(), names[index]};
}

} // namespace

void TForm1::Importer1Click() {
    FileDialogRequest request;
    request.caption = QStringLiteral("Importer RTF de...");
    request.directory = OpenDialog1Folder.isEmpty() ? QDir::homePath() : OpenDialog1Folder;
    const auto choice = chooseConverterFile(ConverterDirection::Import, request);
    if (!choice) return;

    BusyWindowGuard guard(this);
    // The page shows the imported file's name but has no file of its own yet: saving it
    // asks where, so the foreign original is never overwritten in another form.
    TRichEdit98* editor =
        makePage({}, DocumentForm::Rtf, QFileInfo(choice->path).fileName())->editor();
    // A failed import has said why; the page stays, empty.
    ImportWithConverter(choice->path, choice->converterName, *editor);

    editor->setModified(false);
    showLoadedPage(*editor);
}

void TForm1::Exporter1Click() {
    TRichEdit98* editor = activeEditor();
    if (!editor) return;
    FileDialogRequest request;
    request.caption = QStringLiteral("Exporter RTF vers...");
    const auto choice = chooseConverterFile(ConverterDirection::Export, request);
    if (!choice) return;

    if (!prompter().confirmReplace(choice->path)) return;
    // An export writes a copy: the page keeps its own file and its modified state, so
    // changes not yet saved still are not, and "&Enregistrer" still writes the page's file.
    ExportWithConverter(choice->path, choice->converterName, *editor);
    UpdateCommandStates();
}

} // namespace nib
