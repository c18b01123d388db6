#pragma once
// Writes recovery copies on a thread of its own, so the editor never waits for the disk
// or for a protected copy's compression and cipher. Jobs run in the order given; a newer
// copy of the same file replaces one still waiting. Every file is written through a
// temporary file and a rename, so a crash at any moment leaves the last whole copy.

#include <QByteArray>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace nib {

class RecoveryWriter {
public:
    // onError is called on the writer's thread with a French message.
    RecoveryWriter(QString folder, std::function<void(const QString&)> onError);
    // Finishes the jobs given, then stops.
    ~RecoveryWriter();
    RecoveryWriter(const RecoveryWriter&) = delete;
    RecoveryWriter& operator=(const RecoveryWriter&) = delete;

    // Writes bytes as the file name.
    void write(const QString& name, QByteArray bytes);
    // Writes a protected document's copy: rtf in the container form, enciphered under
    // key (compressed only when key is empty, as the document's own file is). Both are
    // wiped once used.
    void writeProtected(const QString& name, QByteArray rtf, std::string key);
    void remove(const QString& name);
    // Returns once every job given so far is done.
    void wait();

private:
    struct Job {
        enum Kind { Write, WriteProtected, Remove } kind;
        QString name;
        QByteArray bytes;
        std::string key;
    };
    void add(Job job);
    void run();
    void perform(Job& job);

    const QString folder_;
    const std::function<void(const QString&)> onError_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace nib
