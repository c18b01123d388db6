/*
 * Carries out the single-instance hand-off over a local socket in a per-user private folder. A
 * second start calls sendHandOff, which retries the connection until a timeout, sends the header
 * and the UTF-8 path, then blocks for a one-byte reply. HandOffServer peeks at each connection's
 * data until the whole message is buffered, calls the receiver, and only afterwards replies and
 * disconnects. The lock and socket names carry the display key, so each display gets its own
 * instance.
 */
#include "app/SingleInstance.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QPointer>
#include <QRegularExpression>
#include <QThread>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

namespace nib {

namespace {

const QByteArray kMagic = QByteArrayLiteral("NIB1");
// Four magic bytes, then a 32-bit big-endian path length.
constexpr int kHeaderSize = 8;
constexpr quint32 kMaxPathBytes = 64 * 1024; // more is not a path: drop the connection
constexpr char kDone = '\x01';

// A folder is private when it is a real folder of this user that nobody else may enter.
bool isPrivateFolder(const QString& path) {
    // lstat does not follow a symbolic link, so a link fails S_ISDIR. Mode & 077 == 0 means no
    // group or other permissions.
    struct stat st {};
    const QByteArray native = QFile::encodeName(path);
    return ::lstat(native.constData(), &st) == 0 && S_ISDIR(st.st_mode) &&
           st.st_uid == ::getuid() && (st.st_mode & 077) == 0;
}

} // namespace

QString instanceFolder() {
    if (const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
        !runtime.isEmpty() && isPrivateFolder(runtime))
        return runtime;
    // Made as tmp/nib-<uid> with mode 0700. If that name already exists with another owner or
    // looser mode, the check below fails and an empty string comes back.
    const QString fallback =
        QDir(QDir::tempPath()).filePath(QStringLiteral("nib-%1").arg(::getuid()));
    const QByteArray native = QFile::encodeName(fallback);
    ::mkdir(native.constData(), 0700); // fails harmlessly when it exists
    return isPrivateFolder(fallback) ? fallback : QString();
}

// Example: ":0.1" loses its screen to give ":0", then ':' becomes '_', giving "_0".
// "localhost:10.0" gives "localhost_10". "wayland-0" is kept as it is.
QString displayKey(const QString& x11Display, const QString& waylandDisplay) {
    QString key = waylandDisplay;
    if (key.isEmpty()) {
        key = x11Display;
        static const QRegularExpression screen(QStringLiteral("(:\\d+)\\.\\d+$"));
        key.replace(screen, QStringLiteral("\\1"));
    }
    if (key.isEmpty()) return QStringLiteral("none");
    for (QChar& c : key)
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.'))
            c = QLatin1Char('_');
    return key;
}

namespace {

QString instanceFileName(const QString& folder, const char* suffix) {
    const QString display =
        displayKey(qEnvironmentVariable("DISPLAY"), qEnvironmentVariable("WAYLAND_DISPLAY"));
    // For example "nib-_0.lock" and "nib-_0.socket" in the given folder.
    return QDir(folder).filePath(QStringLiteral("nib-%1.%2").arg(display, QLatin1String(suffix)));
}

} // namespace

QString instanceLockPath(const QString& folder) {
    return instanceFileName(folder, "lock");
}

QString instanceSocketPath(const QString& folder) {
    return instanceFileName(folder, "socket");
}

QString handOffPath(const QString& argument) {
    // Empty stays empty, so the server receives a zero-length path. A relative path is resolved
    // against this process's current folder.
    return argument.isEmpty() ? QString() : QFileInfo(argument).absoluteFilePath();
}

bool sendHandOff(const QString& socketPath, const QString& argument, int connectTimeoutMs) {
    QLocalSocket socket;
    // The running instance may still be starting: give it a moment to listen.
    QElapsedTimer waited;
    waited.start();
    // Each attempt waits up to 500 ms, then sleeps 100 ms. The timeout is checked only after a
    // failed attempt, so the total can run past connectTimeoutMs by one attempt.
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(500)) break;
        if (waited.elapsed() >= connectTimeoutMs) return false;
        QThread::msleep(100);
    }
    const QByteArray path = argument.toUtf8();
    QByteArray message = kMagic;
    // Grows the magic to 8 bytes so the length fits at offset 4. A path "/a" gives the bytes 00 00
    // 00 02 there.
    message.resize(kHeaderSize);
    qToBigEndian<quint32>(quint32(path.size()), message.data() + kMagic.size());
    message += path;
    socket.write(message);
    if (!socket.waitForBytesWritten(5000)) return false;
    // No time limit: the running instance may be asking for a password.
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(-1)) return false;
    // Any byte other than kDone counts as not taken. A connection closed before the reply, for
    // example by an abort on a bad header, already returned false above.
    return socket.read(1).at(0) == kDone;
}

HandOffServer::HandOffServer(Receiver receiver, QObject* parent)
    : QObject(parent), receiver_(std::move(receiver)) {
    // Limits the socket's access to the user who runs this process.
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, &HandOffServer::onConnection);
}

bool HandOffServer::listen(const QString& socketPath) {
    QLocalServer::removeServer(socketPath);
    return server_.listen(socketPath);
}

void HandOffServer::onConnection() {
    // Drains every connection queued by one newConnection signal.
    while (QLocalSocket* socket = server_.nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // peek leaves a partial message buffered. readyRead fires again as more bytes arrive,
            // and this lambda runs again.
            const QByteArray head = socket->peek(kHeaderSize);
            if (head.size() < kHeaderSize) return;
            const quint32 length = qFromBigEndian<quint32>(head.constData() + kMagic.size());
            // A wrong magic or an oversized length aborts the socket, and the sender's wait then
            // fails.
            if (!head.startsWith(kMagic) || length > kMaxPathBytes) {
                socket->abort();
                return;
            }
            if (socket->bytesAvailable() < kHeaderSize + qint64(length)) return;
            socket->read(kHeaderSize);
            const QString path = QString::fromUtf8(socket->read(length));
            // Removes only the readyRead connection, whose context is this. The
            // disconnected-to-deleteLater connection has the socket as receiver and stays.
            socket->disconnect(this); // one message per connection
            // The open may ask questions in a nested event loop, where the socket can go.
            const QPointer<QLocalSocket> guard(socket);
            receiver_(path);
            // The answer goes only now: the second start waited for the open.
            if (guard && socket->state() == QLocalSocket::ConnectedState) {
                socket->write(&kDone, 1);
                socket->flush();
                socket->disconnectFromServer();
            }
        });
    }
}

} // namespace nib
