#pragma once
// Runs one conversion in the converter host, a process of its own: a converter library that
// crashes, hangs or exhausts memory ends that process, never the editor. The host gets a
// memory limit; the editor ends it when the time limit passes or the user cancels.

#include "converters/ConverterHostProtocol.h"

#include <QByteArray>
#include <QString>

#include <functional>

namespace nib {

struct ConverterLimits {
    int timeoutMs = 5 * 60 * 1000; // the office suite alone may take minutes
    qint64 memoryBytes = qint64(2) * 1024 * 1024 * 1024;
    qint64 maxRtfBytes = qint64(512) * 1024 * 1024; // what an import may deliver
};
const ConverterLimits& converterLimits();
// Returns the limits used before; tests shorten them.
ConverterLimits setConverterLimits(const ConverterLimits& limits);

// The host program: beside the running program, else where it was built or installed.
QString converterHostProgram();

struct HostRun {
    enum class Status {
        Finished,  // the host answered: see result
        Failed,    // it did not: see reason
        Cancelled, // by the user
    };
    Status status = Status::Failed;
    HostResult result;
    QString reason; // French, when Failed
    QByteArray rtf; // what an import delivered
};

class ConverterHostCall {
public:
    // Called once, after a short while, if the conversion is still running: the place to
    // show a progress window whose cancel calls cancel().
    std::function<void()> onSlow;

    HostRun run(const ConversionRequest& request, const QByteArray& exportRtf = {});
    void cancel();

private:
    bool cancelled_ = false;
    std::function<void()> stop_;
};

} // namespace nib
