/*
 * Manages recovery folders under a root. Each run creates its own private, timestamped folder and
 * holds a lock file in it for as long as its RecoveryRun lives. At start, claimLeftRuns takes
 * every other run folder whose lock can be taken, which means its process is gone. Such runs can
 * be removed or set aside in the "kept" folder, where pruneKeptRuns deletes those older than a
 * given number of days, judged by the stamp at the front of their name.
 */
#include "workspace/RecoveryFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

namespace nib {

namespace {

// A function-local static, so the override exists on first use; empty means no override.
QString& rootOverride() {
    static QString root;
    return root;
}

const QString kKept = QStringLiteral("kept");
const QString kLock = QStringLiteral("lock");
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");

std::unique_ptr<QLockFile> takeLock(const QString& folder) {
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + kLock);
    // A lock is stale only when its process is gone: an editor runs for days.
    lock->setStaleLockTime(0);
    // tryLock(0) does not wait: a lock held by a live process gives nullptr at once.
    if (!lock->tryLock(0)) return nullptr;
    return lock;
}

} // namespace

QString recoveryRoot() {
    if (!rootOverride().isEmpty()) return rootOverride();
    QString state = qEnvironmentVariable("XDG_STATE_HOME");
    // A relative XDG_STATE_HOME is ignored in favour of ~/.local/state.
    if (state.isEmpty() || !QDir::isAbsolutePath(state))
        state = QDir::homePath() + QStringLiteral("/.local/state");
    return state + QStringLiteral("/nib/recovery");
}

void setRecoveryRoot(const QString& root) {
    rootOverride() = root;
}

bool makePrivateFolder(const QString& path) {
    // mkpath also creates missing parents, but only the last folder gets owner-only permissions.
    if (!QDir().mkpath(path)) return false;
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner);
}

RecoveryRun::RecoveryRun(const QString& folder) : folder_(folder) {}

RecoveryRun::~RecoveryRun() = default;

std::unique_ptr<RecoveryRun> RecoveryRun::create(const QString& root) {
    if (!makePrivateFolder(root)) return nullptr;
    // The stamp orders folders by start time; the process id and the base-36 random part keep two
    // runs started in the same second apart.
    const QString name = QDateTime::currentDateTime().toString(kStampFormat) + QLatin1Char('-') +
                         QString::number(QCoreApplication::applicationPid()) + QLatin1Char('-') +
                         QString::number(QRandomGenerator::global()->bounded(1u << 30), 36);
    const QString folder = root + QLatin1Char('/') + name;
    if (!makePrivateFolder(folder)) return nullptr;
    std::unique_ptr<RecoveryRun> run(new RecoveryRun(folder));
    run->lock_ = takeLock(folder);
    // Creation fails when the new folder's lock cannot be taken.
    if (!run->lock_) return nullptr;
    return run;
}

std::unique_ptr<RecoveryRun> RecoveryRun::claim(const QString& folder) {
    std::unique_ptr<QLockFile> lock = takeLock(folder);
    if (!lock) return nullptr;
    std::unique_ptr<RecoveryRun> run(new RecoveryRun(folder));
    run->lock_ = std::move(lock);
    return run;
}

void RecoveryRun::remove() {
    // The lock is released before the folder goes, so removeRecursively deletes the lock file too.
    lock_.reset();
    QDir(folder_).removeRecursively();
}

QString RecoveryRun::setAside(const QString& root, const QDateTime& now) {
    const QString kept = root + QLatin1Char('/') + kKept;
    makePrivateFolder(kept);
    const QString target = kept + QLatin1Char('/') + now.toString(kStampFormat) + QLatin1Char('-') +
                           QFileInfo(folder_).fileName();
    // The lock goes first, so that nothing of it is left in the kept copy.
    lock_.reset();
    // When the rename fails the run stays in place, now without its lock, and its old path is
    // returned.
    if (!QDir().rename(folder_, target)) return folder_;
    folder_ = target;
    return target;
}

std::vector<std::unique_ptr<RecoveryRun>> claimLeftRuns(const QString& root, const QString& own) {
    std::vector<std::unique_ptr<RecoveryRun>> runs;
    const QFileInfoList entries =
        QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& entry : entries) {
        // The kept folder and symbolic links are never treated as runs.
        if (entry.fileName() == kKept || entry.isSymLink()) continue;
        const QString folder = entry.absoluteFilePath();
        // Compared through QFileInfo, so this run's own folder is skipped even when its path is
        // spelled differently.
        if (QFileInfo(folder) == QFileInfo(own)) continue;
        if (std::unique_ptr<RecoveryRun> run = RecoveryRun::claim(folder))
            runs.push_back(std::move(run));
    }
    return runs;
}

void pruneKeptRuns(const QString& root, const QDateTime& now, int days) {
    const QFileInfoList entries =
        QDir(root + QLatin1Char('/') + kKept).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo& entry : entries) {
        const QDateTime stamp =
            QDateTime::fromString(entry.fileName().left(kStampFormat.size()), kStampFormat);
        // With days set to 7, a folder stamped ten days before now is removed; a name without a
        // valid stamp is never removed.
        if (stamp.isValid() && stamp.daysTo(now) > days && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
    }
}

} // namespace nib
