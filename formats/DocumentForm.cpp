#include "formats/DocumentForm.h"

namespace nib {

const QString kOpenFilter = QStringLiteral(
    "Textes (*.txt, *.rtf, *.nib,*.rtc)|*.txt;*.rtf;*.nib;*.rtc|Texte simple (*.txt)|*.txt|"
    "Texte enrichi (*.rtf)|*.rtf|Texte compressé et codé (*.nib)|*.nib|"
    "Texte enrichi compressé (*.rtc)|*.rtc|Tous (*.*)|*.*");

const QString kSaveFilter =
    QStringLiteral("Texte simple (*.txt)|*.txt|Texte enrichi (*.rtf)|*.rtf|"
                   "Texte enrichi compressé et codé  (*.nib)|*.nib|Exécutable (*.exe)|*.exe|"
                   "Texte enrichi compressé (*.rtc)|*.rtc|Autre (*.*)|*.*");

DocumentForm readFormOfExtension(const QString& extension) {
    const QString e = extension.toLower();
    if (e == QLatin1String(".nib")) return DocumentForm::Nib;
    if (e == QLatin1String(".rtc")) return DocumentForm::Rtc;
    return DocumentForm::Rtf;
}

DocumentForm saveFormOfExtension(const QString& extension) {
    const QString e = extension.toUpper();
    if (e == QLatin1String(".RTF")) return DocumentForm::Rtf;
    if (e == QLatin1String(".RTC")) return DocumentForm::Rtc;
    if (e == QLatin1String(".NIB")) return DocumentForm::Nib;
    return DocumentForm::PlainText;
}

DocumentForm saveFormOfFilter(int filterIndex) {
    switch (filterIndex) {
    case 2:
        return DocumentForm::Rtf;
    case 3:
        return DocumentForm::Nib;
    case kExeFilterIndex:
        return DocumentForm::Exe;
    case 5:
        return DocumentForm::Rtc;
    default:
        return DocumentForm::PlainText;
    }
}

int filterOfExtension(const QString& extension) {
    const QString e = extension.toLower();
    if (e == QLatin1String(".txt")) return 1;
    if (e == QLatin1String(".rtf")) return 2;
    if (e == QLatin1String(".nib")) return 3;
    if (e == QLatin1String(".rtc")) return 5;
    return 0;
}

} // namespace nib
