// An editor process killed with SIGKILL after typing into an untitled page and a protected
// page; the next start offers both back, the protected one under its password, and the
// recovery folder never held the protected text in clear.
#include "app/TForm1.h"
#include "platform/Prompter.h"
#include "richedit/TRichEdit98.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecoveryFiles.h"
#include "tests/support/ScriptedPrompter.h"
#include "tests/support/TempDir.h"
#include "workspace/RecoveryIndex.h"
#include "workspace/TDocumentPage.h"
#include "workspace/TPageControl.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <functional>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace nib::test {
namespace {

// A process of its own running body, which reports one line on the pipe; it never returns.
struct Child {
    pid_t pid = -1;
    int report = -1;
};

Child startChild(const std::function<QByteArray()>& body) {
    int fds[2];
    if (pipe(fds) != 0) return {};
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        alarm(120); // a child that hangs ends, and the test with it
        const QByteArray line = body() + '\n';
        if (write(fds[1], line.constData(), line.size()) < 0) _exit(2);
        for (;;)
            QTest::qWait(1000); // an editor at work, until it is killed or its time is up
    }
    close(fds[1]);
    return {pid, fds[0]};
}

// The child's line, or what went wrong waiting for it.
QByteArray readLine(const Child& child, int timeoutMs) {
    QByteArray line;
    char c;
    pollfd p{child.report, POLLIN, 0};
    while (poll(&p, 1, timeoutMs) > 0 && read(child.report, &c, 1) == 1 && c != '\n')
        line += c;
    return line.isEmpty() ? QByteArray("no answer from the editor") : line;
}

int killNow(const Child& child) {
    kill(child.pid, SIGKILL);
    int status = 0;
    waitpid(child.pid, &status, 0);
    close(child.report);
    return status;
}

ScriptedPrompter& scriptedPrompter() {
    auto scripted = std::make_unique<ScriptedPrompter>();
    ScriptedPrompter& ref = *scripted;
    installPrompter(std::move(scripted));
    return ref;
}

TEST(RecoveryAfterKill, AnUntitledAndAProtectedPageComeBack) {
    TempDir dir;
    dir.write("nib.ini", "[recovery]\nautosave=1\n");
    const QString protectedPath = dir.write("p.nib", protectedFile("{\\rtf1 Dossier}", "sesame"));
    const QString state = dir.path("state");
    setenv("NIB_SETTINGS", dir.path("nib.ini").toUtf8().constData(), 1);
    setenv("XDG_STATE_HOME", state.toUtf8().constData(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const Child first = startChild([&]() -> QByteArray {
        application();
        scriptedPrompter().then(Answer::text_("sesame"));
        auto* form = new TForm1; // never deleted: the process is killed
        form->show();
        QApplication::processEvents();
        if (!form->activeEditor()) return "no blank page";
        QTest::keyClicks(form->activeEditor(), "brouillon perdu");
        form->OpenOrActivate(protectedPath);
        if (form->PageControl1->pageCount() != 2) return "the protected document did not open";
        QTest::keyClicks(form->activeEditor(), "secret ");
        const bool copied = QTest::qWaitFor(
            [&] {
                const QStringList indexes = filesNamed(state, "index.json");
                if (indexes.size() != 1) return false;
                QFile file(indexes[0]);
                if (!file.open(QIODevice::ReadOnly)) return false;
                const auto index = parseIndex(file.readAll());
                return index && index->pages.size() == 2;
            },
            20000);
        return copied ? "ready" : "no copies within 20 s";
    });
    ASSERT_GT(first.pid, 0);
    const QByteArray ready = readLine(first, 60000);
    const int status = killNow(first);
    ASSERT_EQ(ready, QByteArray("ready"));
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const QByteArray kept = everyByteUnder(state);
    EXPECT_TRUE(kept.contains("brouillon perdu"));
    EXPECT_FALSE(kept.contains("secret")) << "the protected page was copied in clear";
    EXPECT_FALSE(kept.contains("Dossier"));

    const Child second = startChild([&]() -> QByteArray {
        application();
        ScriptedPrompter& answers =
            scriptedPrompter().then(Answer::button_(ButtonYes)).then(Answer::text_("sesame"));
        TForm1 form;
        form.show();
        QApplication::processEvents();
        const TPageControl& pages = *form.PageControl1;
        QByteArray seen = "pages:" + QByteArray::number(pages.pageCount());
        for (int i = 0; i < pages.pageCount(); ++i)
            seen += " [" + pages.caption(i).toUtf8() + "|" +
                    pages.page(i)->editor()->text().toUtf8() + "]";
        const QByteArray expected =
            "pages:2 [sans titre1*|brouillon perdu] [p.nib*|secret Dossier]";
        if (seen != expected) return seen;
        if (pages.page(1)->key() != keyOf("sesame")) return "the protected page lost its key";
        if (!answers.answers.empty()) return "a question was not asked";
        return "ok";
    });
    ASSERT_GT(second.pid, 0);
    const QByteArray restored = readLine(second, 60000);
    killNow(second);
    EXPECT_EQ(restored, QByteArray("ok"));
}

} // namespace
} // namespace nib::test
