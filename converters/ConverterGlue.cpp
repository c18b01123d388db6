/*
 * Takes a conversion from a converter name to a result. ResolveConverter finds the library,
 * convert has a ConverterHostCall run it in the host process with a request that names the
 * absolute file, and messageOf turns the host's report into one French message or none.
 * ImportFileToRtf and ExportRtfToFile do this without any window. ImportWithConverter and
 * ExportWithConverter wrap them with a ProgressWindow tied to the same call and show any message
 * in a box. An import also replaces the editor's content with the RTF it received. The
 * ProgressWindow must be built before the call runs, because it installs the call's onSlow hook.
 */
#include "converters/ConverterGlue.h"

#include "converters/ConversionMessages.h"
#include "platform/Prompter.h"
#include "richedit/TRichEdit98.h"

#include <QApplication>
#include <QFileInfo>
#include <QProgressDialog>

#include <memory>

namespace nib {

namespace {

// An information box with only an OK button, titled with the application's display name.
void tell(const QString& text) {
    prompter().message(MessageKind::Information, QApplication::applicationDisplayName(), text,
                       ButtonOk);
}

// The host receives an absolute path, which does not depend on any working directory. The editor's
// path is upper-cased and in the local 8-bit encoding, as InitConverter32's szModule expects.
ConversionRequest requestFor(ConversionKind kind, const QString& library, const QString& fileName) {
    return ConversionRequest{kind, library, QFileInfo(fileName).absoluteFilePath(),
                             QCoreApplication::applicationFilePath().toUpper().toLocal8Bit()};
}

// The message for what the host reported, or empty when there is nothing to say.
QString messageOf(const HostRun& run, ConversionKind kind, const QString& library,
                  const QString& fileName, const QString& converterName) {
    const auto failed = [&](const QString& reason) {
        return kind == ConversionKind::Import ? importFailedText(fileName, reason)
                                              : exportFailedText(fileName, reason);
    };
    // A cancel by the user is silent. A host failure already carries its French reason from the
    // host client.
    if (run.status == HostRun::Status::Cancelled) return {};
    if (run.status == HostRun::Status::Failed) return failed(run.reason);
    switch (run.result.outcome) {
    case HostOutcome::Done:
        return {};
    case HostOutcome::NotLoaded:
        return converterNotLoadedText(library, run.result.detail);
    case HostOutcome::NoInit:
        return converterNotStartedText(library, true);
    case HostOutcome::InitRefused:
        return converterNotStartedText(library, false);
    case HostOutcome::WrongFormat:
        return wrongFormatText(fileName, converterName);
    case HostOutcome::NoEntryPoint:
        return failed(kind == ConversionKind::Import ? cannotImportReason() : cannotExportReason());
    case HostOutcome::ConverterFailed:
        // The converter's own cancel says nothing.
        if (run.result.code == fceUserCancel) return {};
        // When the converter supplies its own detail, that detail is used instead of the generic
        // text for its code.
        return failed(run.result.detail.isEmpty() ? converterErrorReason(run.result.code)
                                                  : run.result.detail);
    }
    // Reached for any outcome that the switch does not list.
    return failed(converterErrorReason(run.result.code));
}

ConversionResult convert(ConversionKind kind, const QString& fileName, const QString& converterName,
                         const QByteArray& rtf, ConverterHostCall& call) {
    ConversionResult r;
    const ConverterDirection direction =
        kind == ConversionKind::Import ? ConverterDirection::Import : ConverterDirection::Export;
    // Without a library, r keeps ok false and the not-found message, and the host is never
    // started.
    const QString library = ResolveConverter(converterName, direction, &r.message);
    if (library.isEmpty()) return r;
    HostRun run = call.run(requestFor(kind, library, fileName), rtf);
    // A cancel on the host side and a converter returning fceUserCancel both count as cancelled,
    // so callers can tell a cancel from a failure; messageOf produces no message for either.
    r.cancelled =
        run.status == HostRun::Status::Cancelled ||
        (run.status == HostRun::Status::Finished &&
         run.result.outcome == HostOutcome::ConverterFailed && run.result.code == fceUserCancel);
    // Needs both a finished run and a Done outcome. A finished run whose outcome is WrongFormat,
    // for example, is not ok.
    r.ok = run.status == HostRun::Status::Finished && run.result.outcome == HostOutcome::Done;
    r.message = messageOf(run, kind, library, fileName, converterName);
    // On export this is empty, because the host client keeps data frames only on import.
    r.rtf = std::move(run.rtf);
    return r;
}

// A progress window, once the conversion is slow enough to need one; its cancel ends it.
class ProgressWindow {
public:
    // Only installs the hook. The dialog is created only if the call outlasts its quiet period.
    // The hook captures this and call by reference, so both must outlive run(); here both live in
    // the calling function's scope. A range of 0 to 0 shows a busy indicator, and the dialog
    // neither closes nor resets itself, so it goes away only when this object is destroyed.
    ProgressWindow(ConverterHostCall& call, QWidget* parent, const QString& text) {
        call.onSlow = [this, &call, parent, text] {
            dialog_ = std::make_unique<QProgressDialog>(text, QStringLiteral("Annuler"), 0, 0,
                                                        parent ? parent->window() : nullptr);
            dialog_->setWindowTitle(QApplication::applicationDisplayName());
            dialog_->setWindowModality(Qt::ApplicationModal);
            dialog_->setMinimumDuration(0);
            dialog_->setAutoClose(false);
            dialog_->setAutoReset(false);
            // Cancel reaches ConverterHostCall::cancel, which ends the host's event loop.
            QObject::connect(dialog_.get(), &QProgressDialog::canceled, [&call] { call.cancel(); });
            dialog_->show();
        };
    }

private:
    // Owned here, so the dialog is destroyed when the progress object leaves scope at the end of
    // the import or export function.
    std::unique_ptr<QProgressDialog> dialog_;
};

} // namespace

QString ResolveConverter(const QString& converterName, ConverterDirection direction,
                         QString* failure) {
    const QString path = ConverterPathOfName(converterName, direction);
    // failure is optional; with a null pointer no message is written.
    if (path.isEmpty() && failure) *failure = converterNotFoundText(converterName);
    return path;
}

ConversionResult ImportFileToRtf(const QString& fileName, const QString& converterName,
                                 ConverterHostCall& call) {
    // An import sends no RTF.
    return convert(ConversionKind::Import, fileName, converterName, {}, call);
}

ConversionResult ExportRtfToFile(const QByteArray& rtf, const QString& fileName,
                                 const QString& converterName, ConverterHostCall& call) {
    return convert(ConversionKind::Export, fileName, converterName, rtf, call);
}

bool ImportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor) {
    ConverterHostCall call;
    const ProgressWindow progress(
        call, &editor, QStringLiteral("Importation de %1…").arg(QFileInfo(fileName).fileName()));
    const ConversionResult r = ImportFileToRtf(fileName, converterName, call);
    if (!r.message.isEmpty()) tell(r.message);
    if (!r.ok) return false;
    // The editor is cleared only after a successful conversion, so a failure leaves the document
    // untouched.
    editor.clearAll();
    editor.streamIn(r.rtf, StreamFormat::Rtf);
    return true;
}

bool ExportWithConverter(const QString& fileName, const QString& converterName,
                         TRichEdit98& editor) {
    ConverterHostCall call;
    const ProgressWindow progress(
        call, &editor, QStringLiteral("Exportation vers %1…").arg(QFileInfo(fileName).fileName()));
    // The whole document streams out whatever the selection, which stays as it is.
    const ConversionResult r = ExportRtfToFile(GetEditorRtf(editor), fileName, converterName, call);
    if (!r.message.isEmpty()) tell(r.message);
    return r.ok;
}

QByteArray GetEditorRtf(const TRichEdit98& editor) {
    return editor.streamOut(StreamFormat::Rtf);
}

void UnloadConverter() {}

} // namespace nib
