/*
 * Finds the office suite's program on the search path and runs one headless conversion with it,
 * blocking until it ends or times out. The output file's name is predicted from the input's base
 * name and the extension before the target's colon, and success needs a normal exit and that
 * file's presence.
 */
#include "converters/plugins/word/OfficeSuite.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace nib::convkit {

namespace {
// 180000 ms is three minutes; a conversion still running then is killed.
constexpr int ConversionTimeoutMs = 180000;
}

QString officeSuiteProgram() {
    // soffice is tried before libreoffice; the first found wins.
    for (const char* name : {"soffice", "libreoffice"})
        if (QString path = QStandardPaths::findExecutable(QString::fromLatin1(name));
            !path.isEmpty())
            return path;
    return {};
}

FCE convertWithOfficeSuite(const QString& input, const QString& target, const QString& outputFolder,
                           const QString& workFolder, QString& output) {
    const QString program = officeSuiteProgram();
    if (program.isEmpty()) return fceHelperMissing;
    const QFileInfo in(input);
    QProcess process;
    process.setProgram(program);
    // A profile of its own, so that a suite the user has open does not take the job over.
    process.setArguments(
        {QStringLiteral("-env:UserInstallation=") +
             QUrl::fromLocalFile(QDir(workFolder).filePath(QStringLiteral("profile"))).toString(),
         QStringLiteral("--headless"), QStringLiteral("--norestore"),
         QStringLiteral("--convert-to"), target, QStringLiteral("--outdir"), outputFolder,
         in.absoluteFilePath()});
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start();
    if (!process.waitForStarted()) return fceOpenConvErr;
    if (!process.waitForFinished(ConversionTimeoutMs)) {
        process.kill();
        // Waits again after the kill so the process has ended before returning.
        process.waitForFinished();
        return fceOpenConvErr;
    }
    // "docx:MS Word 2007 XML" gives "docx"; input "report.v2.rtf" then yields report.v2.docx in
    // outputFolder.
    const QString extension = target.section(QLatin1Char(':'), 0, 0);
    output = QDir(outputFolder).filePath(in.completeBaseName() + QLatin1Char('.') + extension);
    // The exit code is not checked.
    if (process.exitStatus() != QProcess::NormalExit || !QFileInfo::exists(output))
        return fceInvalidFile;
    return fceNoErr;
}

} // namespace nib::convkit
