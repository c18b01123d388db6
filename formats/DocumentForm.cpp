/*
 * Answers every form question from the kForms table, looked up by form, by extension or by
 * save-filter number, with plain text as the fallback when nothing matches. Extensions are taken
 * with their dot and compared without case; saveTargetOf combines the typed name's extension with
 * the chosen filter's row to pick both the path and the form.
 */
#include "formats/DocumentForm.h"

#include <QFileInfo>

#include <algorithm>
#include <iterator>

namespace nib {

const QString kOpenFilter = QStringLiteral(
    "Textes (*.txt, *.rtf, *.nib,*.rtc)|*.txt;*.rtf;*.nib;*.rtc|Texte simple (*.txt)|*.txt|"
    "Texte enrichi (*.rtf)|*.rtf|Texte compressé et codé (*.nib)|*.nib|"
    "Texte enrichi compressé (*.rtc)|*.rtc|Tous (*.*)|*.*");

// Label and pattern alternate between bars; the six pairs are the filter numbers 1 to 6 that the
// saveFilter column refers to.
const QString kSaveFilter =
    QStringLiteral("Texte simple (*.txt)|*.txt|Texte enrichi (*.rtf)|*.rtf|"
                   "Texte enrichi compressé et codé  (*.nib)|*.nib|Exécutable (*.exe)|*.exe|"
                   "Texte enrichi compressé (*.rtc)|*.rtc|Autre (*.*)|*.*");

namespace {

// Rows follow save filters 1 to 5; "Autre" (6) has no row, so it and 0 fall to each lookup's
// fallback.
constexpr DocumentFormInfo kForms[] = {
    {DocumentForm::PlainText, ".txt", 1, false}, {DocumentForm::Rtf, ".rtf", 2, true},
    {DocumentForm::Nib, ".nib", 3, true},        {DocumentForm::Exe, ".exe", kExeFilterIndex, true},
    {DocumentForm::Rtc, ".rtc", 5, true},
};

QString fileExtension(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    // Taken from the file name only, so a dot in a folder is ignored; "a.tar.gz" gives ".gz".
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

// What the user typed after the last dot, or nothing when that is empty ("x.").
QString typedExtension(const QString& path) {
    const QString extension = fileExtension(path);
    return extension.size() > 1 ? extension : QString();
}

} // namespace

const DocumentFormInfo& infoOf(DocumentForm form) {
    for (const DocumentFormInfo& info : kForms)
        if (info.form == form) return info;
    // Reached only for a value with no row.
    return kForms[0];
}

const DocumentFormInfo* infoOfExtension(const QString& extension) {
    for (const DocumentFormInfo& info : kForms)
        if (extension.compare(QLatin1String(info.extension), Qt::CaseInsensitive) == 0)
            return &info;
    return nullptr;
}

DocumentForm readFormOfExtension(const QString& extension) {
    const DocumentFormInfo* info = infoOfExtension(extension);
    if (info && (info->form == DocumentForm::Nib || info->form == DocumentForm::Rtc))
        return info->form;
    // .txt, .exe and unknown extensions all read as Rtf.
    return DocumentForm::Rtf;
}

DocumentForm saveFormOfExtension(const QString& extension) {
    const DocumentFormInfo* info = infoOfExtension(extension);
    // A viewer executable is an export, never a document's own file.
    return info && info->form != DocumentForm::Exe ? info->form : DocumentForm::PlainText;
}

DocumentForm saveFormOfFilter(int filterIndex) {
    for (const DocumentFormInfo& info : kForms)
        if (info.saveFilter == filterIndex) return info.form;
    return DocumentForm::PlainText;
}

int filterOfExtension(const QString& extension) {
    const DocumentFormInfo* info = infoOfExtension(extension);
    return info && info->form != DocumentForm::Exe ? info->saveFilter : 0;
}

bool keepsOwnFormatting(const QString& extension) {
    const DocumentFormInfo* info = infoOfExtension(extension);
    return info && info->keepsFormatting;
}

SaveTarget saveTargetOf(const QString& typedPath, int filterIndex) {
    const QString extension = typedExtension(typedPath);
    const DocumentFormInfo* typed = infoOfExtension(extension);
    const auto chosen = std::find_if(std::begin(kForms), std::end(kForms),
                                     [&](const auto& f) { return f.saveFilter == filterIndex; });
    // "Autre" or an unrecognised filter: the name stays and its extension picks the form, so
    // "x.NIB" is written as Nib.
    if (chosen == std::end(kForms))
        return {typedPath, typed ? typed->form : DocumentForm::PlainText};
    // Same row as the filter, whatever the case typed: "notes.RTF" under filter 2 is kept.
    if (typed == &*chosen) return {typedPath, chosen->form};
    if (!extension.isEmpty() && !typed) // a name of the user's own, such as notes.md
        return {typedPath, chosen->form};
    // With filter 2, "notes.txt" and "notes." both become "notes.rtf"; with "notes" the extension
    // is empty and ".rtf" is appended.
    QString stem = typedPath.left(typedPath.size() - extension.size());
    if (stem.endsWith(QLatin1Char('.'))) stem.chop(1);
    return {stem + QLatin1String(chosen->extension), chosen->form};
}

} // namespace nib
