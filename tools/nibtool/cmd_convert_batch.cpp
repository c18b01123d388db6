/*
 * Converts many inputs by starting one child run of this same executable per input, with at most
 * the job limit alive at once. startMore launches the children. Each child's finished handler
 * stores its Outcome at its input's index, frees its place, prints what it can and calls startMore
 * again. flush prints only the known front of the outcomes, so lines keep input order whatever
 * order the children end in.
 */
#include "cmd_convert_batch.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QThread>

#include <iostream>
#include <memory>
#include <optional>
#include <vector>

namespace nibtool {

namespace {

struct Outcome {
    bool ok = false;
    QString line;
};

// What a conversion said on failure: its "nibtool: " line, else how it ended.
QString reasonOf(QProcess& p) {
    // The last stderr line starting with "nibtool: " wins, minus that prefix: "warn\nnibtool: bad
    // header" gives "bad header". Failing that, a crash is named, then the last stderr line, then
    // the exit code.
    const QString err = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    QStringList lines = err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (auto it = lines.crbegin(); it != lines.crend(); ++it)
        if (it->startsWith(QLatin1String("nibtool: "))) return it->mid(9);
    if (p.exitStatus() == QProcess::CrashExit) return QStringLiteral("the conversion crashed");
    return lines.isEmpty() ? QStringLiteral("failed with exit code %1").arg(p.exitCode())
                           : lines.back();
}

} // namespace

// completeBaseName drops only the last suffix: "notes.v2.doc" with "rtf" gives "notes.v2.rtf",
// placed beside the input when folder is empty.
QString batchOutputPath(const QString& input, const QString& extension, const QString& folder) {
    const QFileInfo in(input);
    const QDir dir(folder.isEmpty() ? in.path() : folder);
    return dir.filePath(in.completeBaseName() + QLatin1Char('.') + extension);
}

int runBatch(const BatchRequest& request) {
    // Zero means one per core, and never fewer than one.
    const int jobs = request.jobs > 0 ? request.jobs : std::max(1, QThread::idealThreadCount());
    const qsizetype count = request.inputs.size();
    std::vector<std::optional<Outcome>> outcomes(size_t(count), std::nullopt);
    std::vector<std::unique_ptr<QProcess>> running;
    QEventLoop loop;
    qsizetype next = 0, printed = 0, failures = 0;

    // Lines go out in the order of the files, as soon as all before them are known.
    const auto flush = [&] {
        // With three inputs, if the second ends first nothing prints; when the first ends, both
        // lines go out.
        while (printed < count && outcomes[size_t(printed)]) {
            const Outcome& o = *outcomes[size_t(printed++)];
            std::cout << o.line.toStdString() << std::endl;
        }
    };
    // Held in a std::function so the finished handler it installs can call it again to fill freed
    // places.
    std::function<void()> startMore = [&] {
        while (next < count && qsizetype(running.size()) < jobs) {
            const qsizetype index = next++;
            const QString in = request.inputs[index];
            const QString out = batchOutputPath(in, request.extension, request.outputFolder);
            // An output that is the input itself fails here, without a child and without taking a
            // job place.
            if (QFileInfo(in).absoluteFilePath() == QFileInfo(out).absoluteFilePath()) {
                outcomes[size_t(index)] = Outcome{
                    false, QStringLiteral("error: %1: it would be written over itself").arg(in)};
                ++failures;
                continue;
            }
            auto process = std::make_unique<QProcess>();
            QProcess* p = process.get();
            QObject::connect(p, &QProcess::finished, &loop, [&, p, index, in, out] {
                const bool ok = p->exitStatus() == QProcess::NormalExit && p->exitCode() == 0;
                outcomes[size_t(index)] =
                    ok ? Outcome{true, QStringLiteral("ok: %1 -> %2").arg(in, out)}
                       : Outcome{false, QStringLiteral("error: %1: %2").arg(in, reasonOf(*p))};
                failures += !ok;
                for (auto it = running.begin(); it != running.end(); ++it)
                    if (it->get() == p) {
                        // Deleted later, since this handler runs inside that process's own signal.
                        it->release()->deleteLater();
                        running.erase(it);
                        break;
                    }
                flush();
                startMore();
                if (running.empty() && next >= count) loop.quit();
            });
            QObject::connect(p, &QProcess::errorOccurred, &loop, [&, p](QProcess::ProcessError e) {
                // A child that fails to start emits no finished signal; emitting one here runs the
                // same bookkeeping, so the loop does not wait on it.
                if (e == QProcess::FailedToStart) emit p->finished(127, QProcess::CrashExit);
            });
            p->setProgram(QCoreApplication::applicationFilePath());
            p->setArguments(QStringList{QStringLiteral("convert")} + request.passOn +
                            QStringList{QStringLiteral("--"), in, out});
            p->setStandardInputFile(QProcess::nullDevice());
            p->setStandardOutputFile(QProcess::nullDevice());
            running.push_back(std::move(process));
            p->start();
        }
        flush();
    };
    startMore();
    // With no child running, nothing would ever quit the loop.
    if (!running.empty()) loop.exec();
    flush();
    return failures == 0 ? 0 : 1;
}

} // namespace nibtool
