// Jobs on worker threads, results handed on in order: order, the bound on waiting results,
// and failures on either side ending the run without hanging.
#include "container/InOrderWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <vector>

namespace nib::test {
namespace {

// Later jobs finish first, so that order has to be restored.
void pause(std::size_t i) {
    // The delay is 300 µs times i % 4, so within each group of four jobs it rises 0, 300, 600, 900
    // µs, and job 4 can finish before job 3.
    std::this_thread::sleep_for(std::chrono::microseconds(300 * (i % 4)));
}

TEST(InOrderWorkers, ResultsComeInJobOrderWithFewWaiting) {
    for (const unsigned threads : {1u, 2u, 5u}) {
        SCOPED_TRACE(threads);
        // Counts jobs that have started but whose result the consumer has not taken yet;
        // mostUnconsumed keeps the highest count seen.
        std::atomic<int> unconsumed = 0;
        std::atomic<int> mostUnconsumed = 0;
        std::vector<std::size_t> seen;
        forEachInOrder<std::size_t>(
            40, threads,
            [&](std::size_t i, std::size_t& result) {
                const int now = ++unconsumed;
                // Raises mostUnconsumed to now unless another thread already stored more;
                // compare_exchange_weak reloads most on failure, so the loop ends once most >=
                // now.
                for (int most = mostUnconsumed; now > most;)
                    mostUnconsumed.compare_exchange_weak(most, now);
                pause(i);
                result = i * i;
            },
            [&](std::size_t result) {
                --unconsumed;
                seen.push_back(result);
            });
        ASSERT_EQ(seen.size(), 40u);
        for (std::size_t i = 0; i < seen.size(); ++i)
            EXPECT_EQ(seen[i], i * i);
        // The peak of started but unconsumed jobs may be at most threads + 2, for example 3 with
        // one thread.
        EXPECT_LE(mostUnconsumed, static_cast<int>(threads) + 2);
    }
}

TEST(InOrderWorkers, AFailureOnEitherSideIsRethrownAfterTheResultsBeforeIt) {
    // Runs once with job 7 throwing and once with the consumer throwing on result 7.
    for (const bool inJob : {true, false}) {
        SCOPED_TRACE(inJob);
        std::vector<std::size_t> seen;
        auto run = [&] {
            forEachInOrder<std::size_t>(
                30, 3,
                [&](std::size_t i, std::size_t& result) {
                    pause(i);
                    if (inJob && i == 7) throw std::runtime_error("job");
                    result = i;
                },
                [&](std::size_t result) {
                    if (!inJob && result == 7) throw std::runtime_error("consume");
                    seen.push_back(result);
                });
        };
        // EXPECT_THROW returning at all shows the run ended instead of hanging on jobs still
        // queued.
        EXPECT_THROW(run(), std::runtime_error);
        // Results 0 to 6 are consumed and nothing from 7 on.
        EXPECT_EQ(seen, (std::vector<std::size_t>{0, 1, 2, 3, 4, 5, 6}));
    }
}

} // namespace
} // namespace nib::test
