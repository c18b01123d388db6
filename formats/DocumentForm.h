#pragma once
// Which form a document file is read or written in: by its extension, or by the filter
// chosen in the save dialog.

#include <QString>

namespace nib {

enum class DocumentForm { PlainText, Rtf, Rtc, Nib, Exe };

// The open dialog's filters; the first one is selected at start.
extern const QString kOpenFilter;
// The save dialog's six filters, numbered from 1.
extern const QString kSaveFilter;
inline constexpr int kExeFilterIndex = 4;

// Reading: ".nib" and ".rtc" have their own forms; every other file is given to the
// editor as rich text, which takes non-RTF bytes as plain text (reported as Rtf).
DocumentForm readFormOfExtension(const QString& extension);
// "&Enregistrer": ".rtf", ".rtc", ".nib" (any case); everything else plain text.
DocumentForm saveFormOfExtension(const QString& extension);
// "Enregistrer sous": the filter decides, whatever name was typed.
DocumentForm saveFormOfFilter(int filterIndex);
// The filter to preselect for a document's extension; 0 leaves the last one used.
int filterOfExtension(const QString& extension);

} // namespace nib
