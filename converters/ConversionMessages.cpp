/*
 * Builds the French texts shown when a conversion fails. converterErrorReason turns a converter's
 * result code into a reason fragment that starts in lower case and ends with a full stop, so it
 * can be placed after the colon of importFailedText or exportFailedText, as are cannotImportReason
 * and cannotExportReason. The other functions each build a whole sentence. Paths and file names
 * pass through QDir::toNativeSeparators before they are shown.
 */
#include "converters/ConversionMessages.h"

#include <QDir>

namespace nib {

QString converterErrorReason(FCE code) {
    switch (code) {
    case fceOpenInFileErr:
        return QStringLiteral("le fichier ne peut pas être ouvert.");
    case fceReadErr:
        return QStringLiteral("erreur de lecture.");
    case fceOpenConvErr:
        return QStringLiteral("le convertisseur ne peut pas démarrer.");
    case fceWriteErr:
        return QStringLiteral("erreur d'écriture.");
    // An invalid file and an invalid document read the same to the user.
    case fceInvalidFile:
    case fceInvalidDoc:
        return QStringLiteral("le document est endommagé ou n'est pas valide.");
    case fceNoMemory:
        return QStringLiteral("mémoire insuffisante.");
    case fceDiskFull:
        return QStringLiteral("le disque est plein.");
    case fceDocTooLarge:
        return QStringLiteral("le document est trop volumineux.");
    case fceOpenOutFileErr:
        return QStringLiteral("le fichier ne peut pas être créé.");
    case fceWrongFileType:
        return QStringLiteral("le fichier n'est pas dans le format du convertisseur.");
    case fceHelperMissing:
        return QStringLiteral("aucune suite bureautique n'est installée. Installez LibreOffice "
                              "(commande « soffice ») pour convertir ce format.");
    // Codes with no text of their own, such as fceOpenExceptErr or fceUserCancel, show their
    // number: -6 gives « le convertisseur a renvoyé l'erreur -6. »
    default:
        return QStringLiteral("le convertisseur a renvoyé l'erreur %1.").arg(code);
    }
}

QString converterNotFoundText(const QString& converterName) {
    return QStringLiteral("Aucun convertisseur « %1 » n'est installé.").arg(converterName);
}

// The loader's reason goes on its own line below the path, because it can be long.
QString converterNotLoadedText(const QString& path, const QString& reason) {
    return QStringLiteral("Le convertisseur %1 ne peut pas être chargé :\n%2")
        .arg(QDir::toNativeSeparators(path), reason);
}

// entryPointMissing picks which of the two reasons ends the sentence after the path.
QString converterNotStartedText(const QString& path, bool entryPointMissing) {
    return QStringLiteral("Le convertisseur %1 ne peut pas démarrer : %2")
        .arg(QDir::toNativeSeparators(path),
             entryPointMissing
                 ? QStringLiteral("la bibliothèque n'a pas de point d'entrée InitConverter32.")
                 : QStringLiteral("son initialisation a échoué."));
}

QString wrongFormatText(const QString& fileName, const QString& converterName) {
    return QStringLiteral("Le fichier %1 n'est pas dans le format du convertisseur « %2 ».")
        .arg(QDir::toNativeSeparators(fileName), converterName);
}

QString cannotImportReason() {
    return QStringLiteral("ce convertisseur ne sait pas importer (point d'entrée "
                          "ForeignToRtf32 absent).");
}

QString cannotExportReason() {
    return QStringLiteral("ce convertisseur ne sait pas exporter (point d'entrée "
                          "RtfToForeign32 absent).");
}

QString importFailedText(const QString& fileName, const QString& reason) {
    return QStringLiteral("L'importation de %1 a échoué : %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

QString exportFailedText(const QString& fileName, const QString& reason) {
    return QStringLiteral("L'exportation vers %1 a échoué : %2")
        .arg(QDir::toNativeSeparators(fileName), reason);
}

} // namespace nib
