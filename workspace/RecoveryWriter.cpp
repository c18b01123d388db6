/*
 * Runs one worker thread, started by the constructor, that takes jobs from a deque guarded by one
 * mutex and one condition variable. write, writeProtected and remove all queue through add. run
 * pops the front job, marks busy_ and performs it with the lock released. wait blocks until the
 * queue is empty and nothing is in progress, and the destructor drains the queue before joining.
 * Bytes and keys are zeroed once used or dropped.
 */
#include "workspace/RecoveryWriter.h"

#include "container/TZnStreams.h"
#include "formats/DocumentFiles.h"
#include "formats/ProtectedDocument.h"

#include <QFile>

#include <algorithm>
#include <exception>

namespace nib {

namespace {

void wipe(QByteArray& bytes) {
    // When the data is shared, begin() would detach into a new copy and zero only that, so filling
    // is skipped and the shared data stays with its other owners.
    if (bytes.isDetached()) std::fill(bytes.begin(), bytes.end(), '\0');
    bytes.clear();
}

void wipe(std::string& key) {
    std::fill(key.begin(), key.end(), '\0');
    key.clear();
}

} // namespace

// thread_ is the last member declared, so the worker starts only after the mutex, condition and
// queue exist.
RecoveryWriter::RecoveryWriter(QString folder, std::function<void(const QString&)> onError)
    : folder_(std::move(folder)), onError_(std::move(onError)), thread_([this] { run(); }) {}

RecoveryWriter::~RecoveryWriter() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss it between checking its predicate and going
        // to sleep.
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void RecoveryWriter::write(const QString& name, QByteArray bytes) {
    add({Job::Write, name, std::move(bytes), {}});
}

void RecoveryWriter::writeProtected(const QString& name, QByteArray rtf, std::string key) {
    add({Job::WriteProtected, name, std::move(rtf), std::move(key)});
}

void RecoveryWriter::remove(const QString& name) {
    add({Job::Remove, name, {}, {}});
}

void RecoveryWriter::add(Job job) {
    {
        std::lock_guard lock(mutex_);
        // A copy still waiting is out of date: only the newest is written.
        for (auto it = jobs_.begin(); it != jobs_.end();) {
            if (it->name == job.name) {
                wipe(it->bytes);
                wipe(it->key);
                it = jobs_.erase(it);
            } else {
                ++it;
            }
        }
        jobs_.push_back(std::move(job));
    }
    changed_.notify_all();
}

void RecoveryWriter::wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void RecoveryWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        // The wait returns with an empty queue only once stopping_ is set, so every job queued
        // before the destructor still runs.
        if (jobs_.empty()) return; // stopping, and nothing left to write
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // Released so add and wait are not blocked during the disk write or the protected copy's
        // encoding.
        lock.unlock();
        perform(job);
        lock.lock();
        busy_ = false;
        // Wakes wait() too, whose predicate also checks busy_.
        changed_.notify_all();
    }
}

void RecoveryWriter::perform(Job& job) {
    const QString path = folder_ + QLatin1Char('/') + job.name;
    try {
        switch (job.kind) {
        case Job::Write:
            writeFileAtomically(path, job.bytes);
            break;
        case Job::WriteProtected: {
            // A fresh container for each copy, so nothing carries over from one job to the next.
            TZnStreams container; // of this copy alone
            const QByteArray bytes = protectedDocumentBytes(container, job.bytes, job.key);
            wipe(job.bytes);
            wipe(job.key);
            writeFileAtomically(path, bytes);
            break;
        }
        case Job::Remove:
            QFile::remove(path);
            break;
        }
    } catch (const std::exception& e) {
        if (onError_) onError_(QString::fromUtf8(e.what()));
    }
    // Runs for every kind of job, including after an exception thrown mid-write.
    wipe(job.bytes);
    wipe(job.key);
}

} // namespace nib
