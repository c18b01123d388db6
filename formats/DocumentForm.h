#pragma once
// Which form a document file is read or written in: by its extension, or by the filter
// chosen in the save dialog. One table holds what each form is.

#include <QString>

namespace nib {

enum class DocumentForm { PlainText, Rtf, Rtc, Nib, Exe };

// The open dialog's filters; the first one is selected at start.
extern const QString kOpenFilter;
// The save dialog's six filters, numbered from 1.
extern const QString kSaveFilter;
inline constexpr int kExeFilterIndex = 4;
inline constexpr int kOtherFilterIndex = 6;

// One row per form: its extension (lower case, dot included), the save dialog's filter
// that writes it, and whether a file of it carries its own formatting.
struct DocumentFormInfo {
    DocumentForm form;
    const char* extension;
    int saveFilter;
    bool keepsFormatting;
};
const DocumentFormInfo& infoOf(DocumentForm form);
// The row of an extension (any case); nullptr for one no form owns.
const DocumentFormInfo* infoOfExtension(const QString& extension);

// Reading: ".nib" and ".rtc" have their own forms; every other file is given to the
// editor as rich text, which takes non-RTF bytes as plain text (reported as Rtf).
DocumentForm readFormOfExtension(const QString& extension);
// "&Enregistrer": ".rtf", ".rtc", ".nib" (any case); everything else plain text.
DocumentForm saveFormOfExtension(const QString& extension);
// "Enregistrer sous": the filter decides, whatever name was typed.
DocumentForm saveFormOfFilter(int filterIndex);
// The filter to preselect for a document's extension; 0 leaves the last one used.
int filterOfExtension(const QString& extension);
// Whether a file with this extension, once read, keeps its own fonts and colours rather
// than taking the user's defaults.
bool keepsOwnFormatting(const QString& extension);

// Where "Enregistrer sous" writes and in which form. The name's extension follows the
// chosen type: a name without extension, or with the extension of another form, gets the
// type's own. "Autre" keeps the name as typed and writes the form of its extension
// (plain text when no form owns it). filterIndex 0 (the dialog's choice was not
// recognised) is read as "Autre", so a typed ".nib" is never written in the clear.
struct SaveTarget {
    QString path;
    DocumentForm form;
};
SaveTarget saveTargetOf(const QString& typedPath, int filterIndex);

} // namespace nib
