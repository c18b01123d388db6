#pragma once
// Runs a program of the build (nibtool, an exported viewer) as a real process, without a
// terminal: a password question must fail, not wait.

#include <gtest/gtest.h>

#include <QProcess>
#include <QStringList>

#include <unistd.h>

namespace nib::test {

struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

inline ToolRun runTool(const QString& program, const QStringList& args, int timeoutMs = 120000) {
    QProcess p;
    p.setChildProcessModifier([] { ::setsid(); });
    p.start(program, args);
    p.closeWriteChannel();
    EXPECT_TRUE(p.waitForFinished(timeoutMs)) << program.toStdString();
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace nib::test
