/*
 * Runs one conversion in the separate nib-converter-host program and collects its answer. run
 * starts the host with the current memory limit and writes a request frame, followed on export by
 * the RTF as data frames. It then runs a local event loop. In that loop, frames read from stdout,
 * the process's exit, a failure to start, the timeout or a cancel each call finish. finish kills
 * the host if it is still running and ends the loop, and only the first call counts. The limits
 * are one process-wide ConverterLimits that setConverterLimits replaces.
 */
#include "converters/ConverterHostClient.h"

#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <optional>

namespace nib {

namespace {

constexpr int QuietMs = 400; // no progress window for conversions quicker than this

// A function-local static, created on first use. run copies the limits when it starts, so a change
// made during a run takes effect only on the next run.
ConverterLimits& limits() {
    static ConverterLimits l;
    return l;
}

// Rounds up to whole seconds: 1500 ms gives "2", 1000 gives "1" and 0 gives "0".
QString seconds(int ms) {
    return QString::number((ms + 999) / 1000);
}

} // namespace

const ConverterLimits& converterLimits() {
    return limits();
}

// Returns the previous limits so the caller can restore them.
ConverterLimits setConverterLimits(const ConverterLimits& l) {
    ConverterLimits before = limits();
    limits() = l;
    return before;
}

// The first candidate that is an executable regular file wins: next to the application, then the
// build path, then the installed path. The application's folder is tried only when a
// QCoreApplication exists.
QString converterHostProgram() {
    const QString name = QStringLiteral("nib-converter-host");
    QStringList candidates;
    if (QCoreApplication::instance())
        candidates << QCoreApplication::applicationDirPath() + QLatin1Char('/') + name;
#ifdef NIB_CONVERTER_HOST_BUILT
    candidates << QStringLiteral(NIB_CONVERTER_HOST_BUILT);
#endif
#ifdef NIB_CONVERTER_HOST_INSTALLED
    candidates << QStringLiteral(NIB_CONVERTER_HOST_INSTALLED);
#endif
    for (const QString& c : candidates)
        if (isRegularFile(c) && QFileInfo(c).isExecutable()) return c;
    return {};
}

void ConverterHostCall::cancel() {
    cancelled_ = true;
    // stop_ is set only while run is running. Outside a run, cancel just records the flag, and run
    // clears that flag when it starts.
    if (stop_) stop_();
}

HostRun ConverterHostCall::run(const ConversionRequest& request, const QByteArray& exportRtf) {
    HostRun run;
    const ConverterLimits l = limits();
    const QString program = converterHostProgram();
    if (program.isEmpty()) {
        run.reason = QStringLiteral("le programme auxiliaire nib-converter-host est introuvable.");
        return run;
    }
    // Messages name only the library's file name, not its folder.
    const QString library = QFileInfo(request.libraryPath).fileName();
    QProcess process;
    process.setProgram(program);
    process.setArguments({QStringLiteral("--memory-limit"), QString::number(l.memoryBytes)});
    process.setProcessChannelMode(QProcess::SeparateChannels);
    // The host's stderr is thrown away; only stdout carries frames.
    process.setStandardErrorFile(QProcess::nullDevice());

    QEventLoop loop;
    QByteArray incoming;
    std::optional<HostResult> result;
    QString failure;
    bool done = false;
    // done makes repeated calls do nothing. After kill, the wait for the host to end is at most 5
    // s. An empty why stands for success or cancel, and which one is decided after the loop.
    const auto finish = [&](const QString& why) {
        if (done) return;
        done = true;
        failure = why;
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished(5000);
        }
        loop.quit();
    };
    // Captures locals by reference, so it is cleared before run returns.
    stop_ = [&] { finish({}); };
    cancelled_ = false;

    QObject::connect(&process, &QProcess::readyReadStandardOutput, &loop, [&] {
        incoming += process.readAllStandardOutput();
        bool broken = false;
        while (auto f = takeFrame(incoming, broken)) {
            // Data counts only on import and only before the result. The limit is checked before
            // appending: with maxRtfBytes 1000 and 900 bytes held, a 200-byte frame ends the run.
            if (f->type == frame::Data && request.kind == ConversionKind::Import && !result) {
                if (run.rtf.size() + f->payload.size() > l.maxRtfBytes)
                    return finish(QStringLiteral("le document converti par %1 dépasse %2.")
                                      .arg(library, byteCountText(l.maxRtfBytes)));
                run.rtf += f->payload;
            } else if (f->type == frame::Result && !result) {
                result = decodeResult(f->payload);
                if (!result)
                    broken = true;
                else
                    return finish({});
            } else {
                broken = true;
            }
            if (broken) break;
        }
        if (broken)
            finish(QStringLiteral("le convertisseur %1 a répondu de façon incompréhensible.")
                       .arg(library));
    });
    QObject::connect(
        &process, &QProcess::finished, &loop, [&](int code, QProcess::ExitStatus status) {
            incoming += process.readAllStandardOutput();
            // A result that was already decoded makes the exit a success, whatever its status.
            if (result) return finish({});
            if (status == QProcess::CrashExit)
                return finish(QStringLiteral("le convertisseur %1 s'est arrêté brutalement "
                                             "(bibliothèque endommagée, erreur interne ou "
                                             "mémoire épuisée).")
                                  .arg(library));
            finish(QStringLiteral("le convertisseur %1 s'est arrêté sans répondre "
                                  "(code %2).")
                       .arg(library)
                       .arg(code));
        });
    QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError e) {
        // Only FailedToStart ends the run here; other process errors are left to the finished
        // signal or the timeout.
        if (e == QProcess::FailedToStart)
            finish(QStringLiteral("le programme auxiliaire %1 ne démarre pas.")
                       .arg(QDir::toNativeSeparators(program)));
    });
    QTimer timeout;
    timeout.setSingleShot(true);
    QObject::connect(&timeout, &QTimer::timeout, &loop, [&] {
        finish(QStringLiteral("le convertisseur %1 n'a pas terminé en %2 secondes.")
                   .arg(library, seconds(l.timeoutMs)));
    });

    process.start(QIODevice::ReadWrite);
    // The timeout covers the whole run, including the time the progress window is shown.
    timeout.start(l.timeoutMs);
    // QProcess buffers these writes. Export RTF goes in 4096-byte chunks, followed by an empty
    // data frame that marks the end, so 10000 bytes give frames of 4096, 4096, 1808 and 0.
    process.write(encodeFrame(frame::Request, encodeRequest(request)));
    if (request.kind == ConversionKind::Export) {
        for (qsizetype at = 0; at < exportRtf.size(); at += 4096)
            process.write(encodeFrame(frame::Data, exportRtf.mid(at, 4096)));
        process.write(encodeFrame(frame::Data, {}));
    }

    // A quick conversion takes no input at all, so that nothing the user does meanwhile
    // reaches a document in the middle of it; a slow one offers its cancel.
    QTimer quiet;
    quiet.setSingleShot(true);
    QObject::connect(&quiet, &QTimer::timeout, &loop, [&] { loop.quit(); });
    quiet.start(QuietMs);
    // done may already be set if start failed straight away. Otherwise this first loop ignores
    // user input until finish runs or quiet quits it after QuietMs.
    if (!done) loop.exec(QEventLoop::ExcludeUserInputEvents);
    if (!done) {
        // onSlow may show a window whose cancel calls cancel. The second loop accepts input and
        // runs until finish.
        if (onSlow) onSlow();
        if (!done) loop.exec();
    }
    stop_ = nullptr;

    // A cancel takes precedence over a result that arrived too. Partial RTF is dropped on every
    // path except a finished run.
    if (cancelled_) {
        run.status = HostRun::Status::Cancelled;
        run.rtf.clear();
    } else if (result && failure.isEmpty()) {
        run.status = HostRun::Status::Finished;
        run.result = *result;
    } else {
        // Any other ending keeps the reason that finish recorded.
        run.reason = failure;
        run.rtf.clear();
    }
    return run;
}

} // namespace nib
