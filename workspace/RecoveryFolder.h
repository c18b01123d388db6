#pragma once
// Where unsaved work is kept for recovery: $XDG_STATE_HOME/nib/recovery (by default
// ~/.local/state/nib/recovery), private to the user. Each running editor keeps its pages
// in a folder of its own, locked while it runs, so two editors never mix their copies; a
// folder whose lock nobody holds any more was left by a run that did not end cleanly.
// Copies the user declined to restore are moved to "kept" and deleted after seven days.

#include <QDateTime>
#include <QLockFile>
#include <QString>

#include <memory>
#include <vector>

namespace nib {

QString recoveryRoot();
// Points the recovery folder elsewhere (tests); an empty path returns to the rule.
void setRecoveryRoot(const QString& root);

// One run's folder, with its lock held while this object lives. Letting it go keeps the
// copies (a crash keeps them too); remove() is the clean end.
class RecoveryRun {
public:
    // A new folder for this run; nullptr when it cannot be made.
    static std::unique_ptr<RecoveryRun> create(const QString& root);
    // A left folder taken over; nullptr while its editor still runs.
    static std::unique_ptr<RecoveryRun> claim(const QString& folder);
    ~RecoveryRun();

    const QString& folder() const { return folder_; }
    QString filePath(const QString& name) const { return folder_ + QLatin1Char('/') + name; }
    // Deletes the folder and everything in it.
    void remove();
    // Moves the folder under root's "kept" folder, named by the time; returns its new path.
    QString setAside(const QString& root, const QDateTime& now);

private:
    explicit RecoveryRun(const QString& folder);
    QString folder_;
    std::unique_ptr<QLockFile> lock_;
};

// The folders under root left by runs that ended without cleaning up, taken over; own is
// this run's folder, never claimed.
std::vector<std::unique_ptr<RecoveryRun>> claimLeftRuns(const QString& root, const QString& own);

// Deletes what was set aside more than days ago.
void pruneKeptRuns(const QString& root, const QDateTime& now, int days = 7);

// Makes a folder (and its parents) and lets only its owner in; false when it cannot.
bool makePrivateFolder(const QString& path);

} // namespace nib
