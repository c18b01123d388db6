#pragma once
// Runs numbered jobs on worker threads and hands their results on in job order on the
// calling thread, with a bounded number of results waiting.

#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace nib {

// produce(i, result) runs on a worker for each i in 0..count-1; consume(result) runs here for
// each result in order of i. Workers start a job only while fewer than threads + 2 results are
// produced or in production and not yet consumed. The first exception of a job, or of consume,
// stops the workers and is rethrown here once they have ended.
template <typename Result, typename Produce, typename Consume>
void forEachInOrder(std::size_t count, unsigned threads, Produce produce, Consume consume) {
    if (threads <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) {
            Result result{};
            produce(i, result);
            consume(result);
        }
        return;
    }
    struct Slot {
        Result result{};
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Slot> slots(count);
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t next = 0;
    std::size_t consumed = 0;
    bool stop = false;
    const std::size_t ahead = threads + 2;

    auto work = [&] {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [&] { return stop || next == count || next < consumed + ahead; });
            if (stop || next == count) return;
            const std::size_t i = next++;
            lock.unlock();
            try {
                produce(i, slots[i].result);
            } catch (...) {
                slots[i].error = std::current_exception();
            }
            lock.lock();
            slots[i].done = true;
            changed.notify_all();
        }
    };
    std::vector<std::jthread> workers;
    // Destroyed before the workers are joined, also when this thread throws.
    struct StopWorkers {
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& stop;
        ~StopWorkers() {
            const std::lock_guard lock(mutex);
            stop = true;
            changed.notify_all();
        }
    } stopWorkers{mutex, changed, stop};
    for (std::size_t t = 0; t < threads && t < count; ++t)
        workers.emplace_back(work);

    for (std::size_t i = 0; i < count; ++i) {
        Result result{};
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return slots[i].done; });
            if (slots[i].error) std::rethrow_exception(slots[i].error);
            std::swap(result, slots[i].result);
        }
        consume(result);
        const std::lock_guard lock(mutex);
        consumed = i + 1;
        changed.notify_all();
    }
}

} // namespace nib
