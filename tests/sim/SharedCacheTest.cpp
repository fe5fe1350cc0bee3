#include "platform/SharedCache.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace pelk {
namespace {

// Counts its own lives, so a test sees what was made and what was freed.
struct Counted {
    Counted(std::atomic<int>& liveCount, int value) : lives(liveCount), number(value) { ++lives; }
    ~Counted() { --lives; }
    Counted(const Counted&) = delete;
    Counted& operator=(const Counted&) = delete;
    std::atomic<int>& lives;
    int number;
};

class SharedCacheTest : public ::testing::Test {
protected:
    // A maker that counts its runs and numbers what it makes.
    SharedCache<std::string, Counted>::Maker maker(int number = 1) {
        return [this, number] {
            ++makes;
            return std::make_unique<Counted>(lives, number);
        };
    }

    SharedCache<std::string, Counted> cache;
    std::atomic<int> makes{0};
    std::atomic<int> lives{0};
};

TEST_F(SharedCacheTest, OneValuePerKeyWhileHeldAndAFreshOneAfterItsLastHolder) {
    std::shared_ptr<Counted> first = cache.obtain("a", maker(1));
    std::shared_ptr<Counted> second = cache.obtain("a", maker(2));
    std::shared_ptr<Counted> other = cache.obtain("b", maker(3));
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, first->number) << "a live value is handed out, not made again";
    EXPECT_NE(first, other);
    EXPECT_EQ(2, makes.load());
    EXPECT_EQ(2u, cache.live());

    first.reset();
    EXPECT_EQ(2, lives.load()) << "the other holder keeps it";
    second.reset();
    EXPECT_EQ(1, lives.load()) << "the cache never keeps a value by itself";
    EXPECT_EQ(1u, cache.live());

    std::shared_ptr<Counted> again = cache.obtain("a", maker(4));
    EXPECT_EQ(4, again->number);
    EXPECT_EQ(3, makes.load());
}

// An unreadable file's value is the asker's alone: every asker makes (and reports) it again.
TEST_F(SharedCacheTest, ARejectedValueIsNotShelved) {
    const auto keepEven = [](const Counted& made) { return made.number % 2 == 0; };
    std::shared_ptr<Counted> first = cache.obtain("odd", maker(1), keepEven);
    std::shared_ptr<Counted> second = cache.obtain("odd", maker(1), keepEven);
    EXPECT_NE(first, second);
    EXPECT_EQ(2, makes.load());
    EXPECT_EQ(0u, cache.live());

    std::shared_ptr<Counted> kept = cache.obtain("even", maker(2), keepEven);
    EXPECT_EQ(kept, cache.obtain("even", maker(2), keepEven));
    EXPECT_EQ(3, makes.load());
    EXPECT_EQ(1u, cache.live());
}

TEST_F(SharedCacheTest, AValueOutlivingItsCacheIsStillFreed) {
    std::shared_ptr<Counted> survivor;
    {
        SharedCache<std::string, Counted> shortLived;
        survivor = shortLived.obtain("a", maker());
    }
    EXPECT_EQ(1, lives.load());
    survivor.reset();
    EXPECT_EQ(0, lives.load());
}

// Threads asking for one key at once get one value: the maker (slow, to widen the
// window) runs once, and every asker holds the same value.
TEST_F(SharedCacheTest, ThreadsAskingAtOnceShareOneValue) {
    const int threads = 8;
    std::vector<std::shared_ptr<Counted>> got(threads);
    std::atomic<bool> go{false};
    std::vector<std::thread> askers;
    for (int t = 0; t < threads; ++t) {
        askers.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            got[t] = cache.obtain("shared", [this] {
                ++makes;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return std::make_unique<Counted>(lives, 7);
            });
        });
    }
    go = true;
    for (std::thread& asker : askers) asker.join();
    EXPECT_EQ(1, makes.load());
    for (const auto& value : got) EXPECT_EQ(got[0], value);
}

// Threads taking and dropping values of a few keys over and over: values are made
// and freed under each other's feet, and in the end every one is freed and unlisted.
TEST_F(SharedCacheTest, TakingAndDroppingFromManyThreadsFreesEveryValue) {
    const int threads = 4;
    const int rounds = 2000;
    std::atomic<int> mismatches{0};
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < rounds; ++i) {
                const int key = (i + t) % 3;
                std::shared_ptr<Counted> value = cache.obtain(std::to_string(key), maker(key));
                if (value->number != key) ++mismatches;
            }
        });
    }
    for (std::thread& worker : workers) worker.join();
    EXPECT_EQ(0, mismatches.load());
    EXPECT_EQ(0, lives.load());
    EXPECT_EQ(0u, cache.live());
}

}  // namespace
}  // namespace pelk
