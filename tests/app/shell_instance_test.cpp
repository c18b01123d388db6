// One instance per user: a real second process hands its file over and waits until the
// running window has opened it; the socket is the user's alone; a stranger's bytes are
// dropped.
#include "app/SingleInstance.h"
#include "tests/support/FormTest.h"
#include "workspace/TPageControl.h"

#include <QDir>
#include <QEventLoop>
#include <QLocalSocket>
#include <QLockFile>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <sys/stat.h>
#include <unistd.h>

namespace nib::test {
namespace {

// Each test gets its own runtime folder, limited to the owner and exported as XDG_RUNTIME_DIR, so
// the instance lock and socket are created there. TearDown puts the previous value back.
class InstanceTest : public FormTest {
protected:
    void SetUp() override {
        FormTest::SetUp();
        previousRuntime = qgetenv("XDG_RUNTIME_DIR");
        QDir().mkpath(runtime());
        // Owner-only, since OnlyTheUserCanReachTheSocket shows that a folder others may enter is
        // not used.
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                             QFileDevice::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", runtime().toLocal8Bit());
    }
    void TearDown() override {
        qputenv("XDG_RUNTIME_DIR", previousRuntime);
        FormTest::TearDown();
    }
    QString runtime() const { return temp.path(QStringLiteral("run")); }

    QByteArray previousRuntime;
};

// Returns the st_mode bits of the path, or 0 when stat fails.
mode_t modeOf(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return 0;
    return st.st_mode;
}

// The test plays the running instance by holding the lock and listening on the socket itself, then
// starts the real program as the second instance. The handler waits 300 ms before opening. A
// second process still running at the end of the open proves it waits for the open, not only for
// delivery. Only the first of the two names is handed over.
TEST_F(InstanceTest, ASecondStartHandsItsFileOverAndWaitsForTheOpen) {
    TForm1& f = start();
    const QString folder = instanceFolder();
    ASSERT_EQ(folder, runtime());
    QLockFile lock(instanceLockPath(folder));
    // Succeeds only because no other process holds the lock. Holding it is what makes the second
    // process find a running instance.
    ASSERT_TRUE(lock.tryLock(0));

    QProcess second;
    QString received;
    bool stillWaitingAfterTheOpen = false;
    HandOffServer server([&](const QString& path) {
        received = path;
        QTest::qWait(300); // an open that takes its time, as with a password question
        f.ReceiveHandOff(path);
        stillWaitingAfterTheOpen = second.state() == QProcess::Running;
    });
    ASSERT_TRUE(server.listen(instanceSocketPath(folder)));

    const QString document = temp.write(QStringLiteral("remis.txt"), "texte remis");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
    // A separate settings file and state folder keep the second process away from the first one's
    // files.
    env.insert(QStringLiteral("NIB_SETTINGS"), temp.path(QStringLiteral("second.ini")));
    env.insert(QStringLiteral("XDG_STATE_HOME"), temp.path(QStringLiteral("state")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    second.setProcessEnvironment(env);
    // "remis.txt" is relative to this folder, so it must arrive as the absolute path that document
    // holds.
    second.setWorkingDirectory(temp.path()); // a relative name must arrive absolute
    QEventLoop loop;
    QObject::connect(&second, &QProcess::finished, &loop, &QEventLoop::quit);
    // The timer caps the wait at 30 s. The NotRunning check afterwards tells a finished process
    // from a timeout.
    QTimer::singleShot(30000, &loop, &QEventLoop::quit);
    second.start(QStringLiteral(NIB_EXECUTABLE),
                 {QStringLiteral("remis.txt"), QStringLiteral("ignoré.txt")});
    loop.exec();

    ASSERT_EQ(second.state(), QProcess::NotRunning) << "the second start did not end";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(received, document);
    EXPECT_TRUE(stillWaitingAfterTheOpen);
    EXPECT_EQ(f.PageControl1->pageCount(), 2);
    EXPECT_EQ(f.PageControl1->activeCaption(), QStringLiteral("remis.txt"));
}

// A second start runs on its own, showing its own window, with the setting off or on
// another display than the running instance's.
TEST_F(InstanceTest, ASecondStartThatMustNotHandOverRunsOnItsOwn) {
    // In each case the lock is held and a server listens. Either the setting is off, or DISPLAY :7
    // differs from the :0 set here. WAYLAND_DISPLAY is removed so that the key comes from DISPLAY
    // alone.
    qputenv("DISPLAY", ":0");
    const QString folder = instanceFolder();
    QLockFile lock(instanceLockPath(folder));
    ASSERT_TRUE(lock.tryLock(0));
    bool handedOver = false;
    HandOffServer server([&](const QString&) { handedOver = true; });
    ASSERT_TRUE(server.listen(instanceSocketPath(folder)));

    const struct {
        const char* why;
        QByteArray settings;
        const char* display;
    } cases[] = {{"setting off", "[user]\ninstance=0\n", ":0"},
                 {"another display", "[user]\ninstance=1\n", ":7"}};
    for (const auto& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime());
        env.insert(QStringLiteral("DISPLAY"), QString::fromLatin1(c.display));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.insert(QStringLiteral("NIB_SETTINGS"),
                   temp.write(QStringLiteral("seul.ini"), c.settings));
        env.insert(QStringLiteral("XDG_STATE_HOME"), temp.path(QStringLiteral("state")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess second;
        second.setProcessEnvironment(env);
        second.start(QStringLiteral(NIB_EXECUTABLE), {temp.write(QStringLiteral("a.txt"), "a")});
        ASSERT_TRUE(second.waitForStarted(10000)) << c.why;
        // A start that hands over ends at once; one on its own keeps its window open.
        QTest::qWait(1500);
        EXPECT_EQ(second.state(), QProcess::Running) << c.why;
        EXPECT_FALSE(handedOver) << c.why;
        second.kill();
        second.waitForFinished(5000);
    }
    qunsetenv("DISPLAY");
}

// The screen number after "." is dropped, ":" and "/" become "_", a Wayland name takes the place
// of DISPLAY, and "none" stands for no display. So ":0" and ":1" give different keys.
TEST_F(InstanceTest, DisplaysAreTold) {
    const struct {
        const char *x11, *wayland, *key;
    } cases[] = {
        {":0", "", "_0"},
        {":0.1", "", "_0"},
        {"localhost:10.0", "", "localhost_10"},
        {":0", "wayland-0", "wayland-0"},
        {"", "", "none"},
        {"../../x:1", "", ".._.._x_1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(displayKey(c.x11, c.wayland), QString(c.key)) << c.x11 << " " << c.wayland;
    EXPECT_NE(displayKey(":0", ""), displayKey(":1", ""));
}

// Handing over a file that is already open adds no page. It makes that page current: the count
// stays 2 and the index moves from 0 to 1.
TEST_F(InstanceTest, AFileHandedOverThatIsOpenIsActivated) {
    TForm1& f = start();
    const QString document = temp.write(QStringLiteral("deja.txt"), "ouvert");
    f.ReceiveHandOff(document);
    ASSERT_EQ(f.PageControl1->pageCount(), 2);
    f.PageControl1->setCurrentIndex(0);
    f.ReceiveHandOff(document);
    EXPECT_EQ(f.PageControl1->pageCount(), 2);
    EXPECT_EQ(f.PageControl1->currentIndex(), 1);
}

// The socket must be a socket with no group or other permission bits, and so must its folder.
TEST_F(InstanceTest, OnlyTheUserCanReachTheSocket) {
    const QString folder = instanceFolder();
    HandOffServer server([](const QString&) {});
    ASSERT_TRUE(server.listen(instanceSocketPath(folder)));
    const mode_t socketMode = modeOf(server.fullServerName());
    EXPECT_TRUE(S_ISSOCK(socketMode));
    EXPECT_EQ(socketMode & 077, 0u) << std::oct << socketMode;
    EXPECT_EQ(modeOf(folder) & 077, 0u);

    // A runtime folder others may enter is not used.
    const QString open = temp.path(QStringLiteral("ouvert"));
    QDir().mkpath(open);
    QFile::setPermissions(open, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                    QFileDevice::ReadOther | QFileDevice::ExeOther);
    // A folder open to everyone is given as the runtime folder. instanceFolder must pick another
    // one, which has to be owner-only when it is not empty.
    qputenv("XDG_RUNTIME_DIR", open.toLocal8Bit());
    const QString fallback = instanceFolder();
    EXPECT_NE(fallback, open);
    if (!fallback.isEmpty()) {
        EXPECT_EQ(modeOf(fallback) & 077, 0u);
    }
}

// Two inputs that are not a hand-off: an HTTP request, and "NIB1" followed by four 0xFF bytes. The
// server must close each connection within 2 s without calling the handler.
TEST_F(InstanceTest, AMessageThatIsNotAHandOffIsDropped) {
    bool called = false;
    HandOffServer server([&](const QString&) { called = true; });
    ASSERT_TRUE(server.listen(instanceSocketPath(instanceFolder())));
    for (const QByteArray& junk :
         {QByteArray("GET / HTTP/1.0\r\n\r\n"), QByteArray("NIB1\xFF\xFF\xFF\xFF", 8)}) {
        QLocalSocket stranger;
        stranger.connectToServer(server.fullServerName());
        ASSERT_TRUE(stranger.waitForConnected(2000));
        stranger.write(junk);
        stranger.flush();
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return stranger.state() == QLocalSocket::UnconnectedState; }, 2000))
            << "the server kept a stranger's connection";
    }
    EXPECT_FALSE(called);
}

TEST_F(InstanceTest, NoRunningInstanceMeansTheHandOffFails) {
    // Nothing listens in the fresh runtime folder, so the hand-off must fail within its 200
    // timeout instead of blocking.
    EXPECT_FALSE(sendHandOff(instanceSocketPath(runtime()), QStringLiteral("/a.txt"), 200));
}

} // namespace
} // namespace nib::test
