#pragma once
// One running instance per user and display. The first start holds a lock file and listens on a
// local socket that only its user can reach; a later start sends its first argument as
// an absolute path and waits until the running instance has opened it.
//
// Message: "NIB1", the path's UTF-8 length as 4 bytes big-endian, the path (empty when
// the second start had no argument). Answer: one byte, sent after the open finished.

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

namespace nib {

// The private folder of the lock and the socket: $XDG_RUNTIME_DIR when it is the user's
// own, else a folder of the user's in the temporary folder. Empty when neither can be
// trusted (then every start runs on its own).
QString instanceFolder();
// The lock and the socket of this start's display: a start on another display (another
// seat, a remote session) runs its own instance and shows its own window.
QString instanceLockPath(const QString& folder);
QString instanceSocketPath(const QString& folder);

// A display as part of a file name: the Wayland display when there is one, else the X
// display without its screen number (":0.1" is the server of ":0"), else "none"; any
// character that is not a letter, digit, "-" or "." becomes "_".
QString displayKey(const QString& x11Display, const QString& waylandDisplay);

// The second start's side: sends the argument and waits for the answer. False when no
// running instance took it.
bool sendHandOff(const QString& socketPath, const QString& argument, int connectTimeoutMs = 5000);

// The argument as the running instance must see it: absolute, from this start's folder.
QString handOffPath(const QString& argument);

class HandOffServer : public QObject {
    Q_OBJECT
public:
    using Receiver = std::function<void(const QString& path)>;

    explicit HandOffServer(Receiver receiver, QObject* parent = nullptr);
    // Replaces a socket left by an instance that ended; the caller holds the lock.
    bool listen(const QString& socketPath);
    QString fullServerName() const { return server_.fullServerName(); }

private:
    void onConnection();

    QLocalServer server_;
    Receiver receiver_;
};

} // namespace nib
