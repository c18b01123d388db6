// The real prompter: Qt's dialogs with French button texts.
#include "platform/Prompter.h"
#include "platform/TableSizeDialog.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>

namespace nib {

namespace {

QWidget* dialogParent() {
    // May be null when no window of the application is active; the dialogs then have no parent.
    return QApplication::activeWindow();
}

QMessageBox::Icon iconFor(MessageKind kind) {
    switch (kind) {
    case MessageKind::Information:
        return QMessageBox::Information;
    case MessageKind::Warning:
        return QMessageBox::Warning;
    case MessageKind::Error:
        return QMessageBox::Critical;
    case MessageKind::Question:
    case MessageKind::Confirmation:
        return QMessageBox::Question;
    }
    // Reached only for a value outside the enum's listed kinds.
    return QMessageBox::NoIcon;
}

std::optional<FileDialogResult> runFileDialog(const FileDialogRequest& r, bool save) {
    QFileDialog dialog(dialogParent(), r.caption, r.directory);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The same list is kept so the dialog's answer can be mapped back to an index afterwards.
    const QStringList filters = qtFilterFromWindows(r.filter).split(QStringLiteral(";;"));
    // The filters' names already show their patterns: the dialog need not add them again.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Filters are set before one is selected, since selection picks from the set list. An index
    // outside 1 to filters.size() leaves the dialog's default choice.
    dialog.setNameFilters(filters);
    // The dialog tidies the filters' white space: select the text it shows.
    if (r.filterIndex >= 1 && r.filterIndex <= filters.size())
        dialog.selectNameFilter(dialog.nameFilters().value(r.filterIndex - 1));
    if (!r.fileName.isEmpty()) dialog.selectFile(r.fileName);
    if (!r.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(r.defaultSuffix);
    // The caller asks before replacing a file, in French, once the name is final (a
    // document's extension may still change with the type chosen).
    if (save) dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setLabelText(QFileDialog::Accept,
                        save ? QStringLiteral("&Enregistrer") : QStringLiteral("&Ouvrir"));
    dialog.setLabelText(QFileDialog::Reject, QStringLiteral("Annuler"));
    dialog.setLabelText(QFileDialog::FileName, QStringLiteral("Nom du fichier :"));
    dialog.setLabelText(QFileDialog::FileType, QStringLiteral("Type :"));
    dialog.setLabelText(QFileDialog::LookIn, QStringLiteral("Dossier :"));
    // A rejected dialog and one accepted with no file both count as cancelled.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
    FileDialogResult result;
    // Only the first selected file is returned; both file modes used here select a single file.
    result.fileName = dialog.selectedFiles().first();
    // Compared against the list as built, not the dialog's tidied one; filterIndexOf simplifies
    // both sides. 0 means the reported filter matched none.
    result.filterIndex = filterIndexOf(filters, dialog.selectedNameFilter());
    return result;
}

class QtPrompter final : public Prompter {
public:
    Button message(MessageKind kind, const QString& caption, const QString& text,
                   unsigned buttons) override {
        // Starts with no standard buttons; the loop adds French-labelled ones with matching roles
        // instead.
        QMessageBox box(iconFor(kind), caption, text, QMessageBox::NoButton, dialogParent());
        struct Choice {
            Button button;
            const char* label;
            QMessageBox::ButtonRole role;
        };
        // The order of this table is the order in which the buttons are added.
        static const Choice choices[] = {
            {ButtonYes, "&Oui", QMessageBox::YesRole},
            {ButtonNo, "&Non", QMessageBox::NoRole},
            {ButtonOk, "OK", QMessageBox::AcceptRole},
            {ButtonCancel, "Annuler", QMessageBox::RejectRole},
        };
        QList<QPair<QAbstractButton*, Button>> made;
        for (const auto& c : choices) {
            if (buttons & c.button) {
                auto* b = box.addButton(QString::fromUtf8(c.label), c.role);
                made.append({b, c.button});
                // Escape then clicks Annuler, so closing the box that way reports ButtonCancel.
                if (c.button == ButtonCancel) box.setEscapeButton(b);
                // Enter answers "Oui" (or "OK") wherever the focus starts.
                if (c.button == ButtonYes || (c.button == ButtonOk && !(buttons & ButtonYes)))
                    box.setDefaultButton(static_cast<QPushButton*>(b));
            }
        }
        // The value exec returns is not used; the answer comes from clickedButton.
        box.exec();
        for (const auto& [widget, button] : made)
            if (box.clickedButton() == widget) return button;
        // When no added button was clicked, the answer is Cancel if it was offered, else No if
        // offered, else Ok.
        return (buttons & ButtonCancel) ? ButtonCancel : (buttons & ButtonNo) ? ButtonNo : ButtonOk;
    }

    std::optional<QString> input(const QString& caption, const QString& prompt,
                                 const QString& initial, bool masked) override {
        QInputDialog dialog(dialogParent());
        dialog.setWindowTitle(caption);
        dialog.setLabelText(prompt);
        dialog.setTextValue(initial);
        // Password mode masks the typed characters.
        dialog.setTextEchoMode(masked ? QLineEdit::Password : QLineEdit::Normal);
        dialog.setOkButtonText(QStringLiteral("OK"));
        dialog.setCancelButtonText(QStringLiteral("Annuler"));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // An accepted dialog returns its text even when empty; only cancelling gives nullopt.
        return dialog.textValue();
    }

    std::optional<FileDialogResult> openFile(const FileDialogRequest& request) override {
        // Open mode accepts only an existing file.
        return runFileDialog(request, false);
    }

    std::optional<FileDialogResult> saveFile(const FileDialogRequest& request) override {
        return runFileDialog(request, true);
    }

    std::optional<QColor> color(const QColor& initial) override {
        QColorDialog dialog(initial, dialogParent());
        dialog.setWindowTitle(QStringLiteral("Couleur"));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // Read only after an accepted exec; cancelling gives nullopt.
        return dialog.selectedColor();
    }

    std::optional<FontChoice> font(const FontChoice& initial) override {
        QFontDialog dialog(initial.font, dialogParent());
        dialog.setWindowTitle(QStringLiteral("Police"));
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // Qt's font dialog has no colour; the colour is handed back unchanged.
        return FontChoice{dialog.selectedFont(), initial.color};
    }

    bool print(QPrinter& printer) override {
        // The dialog writes the user's choices into printer itself; the returned flag only says
        // whether to go on.
        QPrintDialog dialog(&printer, dialogParent());
        dialog.setWindowTitle(QStringLiteral("Imprimer"));
        return dialog.exec() == QDialog::Accepted;
    }

    bool pageSetup(QPrinter& printer) override {
        // As with printing, the settings land in printer, and the result says whether the user
        // accepted.
        QPageSetupDialog dialog(&printer, dialogParent());
        dialog.setWindowTitle(QStringLiteral("Mise en page"));
        return dialog.exec() == QDialog::Accepted;
    }

    std::optional<TableSize> tableSize(const TableSize& initial) override {
        TableSizeDialog dialog(initial, dialogParent());
        if (dialog.exec() != QDialog::Accepted) return std::nullopt;
        // Only an accepted dialog's size is returned.
        return dialog.tableSize();
    }

    void beep() override { QApplication::beep(); }
};

} // namespace

std::unique_ptr<Prompter> makeQtPrompter(QWidget*) {
    // Each call makes a new prompter; the dialogs are built anew on every request.
    return std::make_unique<QtPrompter>();
}

} // namespace nib
