// The sweep queue between the receiving thread and its consumers.

#include "SimulatedRadar.h"

#include <RadarLink/SweepBuffer.h>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace {

GPR::Sweep* sweepOf(uint16_t wheel, std::size_t samples = 4)
{
    GPR::TraceHeader header;
    header.wheelCount = wheel;
    return new GPR::Sweep("127.0.0.1", 5000, header, std::vector<uint16_t>(samples, wheel));
}

TEST(SweepBuffer, QueueNewestCopyAndCapacity)
{
    GPR::SweepBuffer buffer(2);
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_EQ(buffer.newest()->sampleCount, 512);
    EXPECT_TRUE(buffer.newest()->samples.empty());

    EXPECT_TRUE(buffer.push(sweepOf(1)));
    EXPECT_TRUE(buffer.push(sweepOf(2, 8)));
    EXPECT_TRUE(buffer.isFull());
    EXPECT_EQ(buffer.newestCopy().header.wheelCount, 2);
    EXPECT_EQ(buffer.newest()->sampleCount, 8);

    std::unique_ptr<GPR::Sweep> refused(sweepOf(3));
    EXPECT_FALSE(buffer.push(refused.get()));
    EXPECT_FALSE(buffer.push(nullptr));
    EXPECT_EQ(buffer.size(), 2);
    EXPECT_EQ(buffer.newestCopy().header.wheelCount, 2);

    std::unique_ptr<GPR::Sweep> oldest(buffer.pop());
    EXPECT_EQ(oldest->header.wheelCount, 1);
    EXPECT_FALSE(buffer.isFull());

    buffer.resetNewest();
    EXPECT_EQ(buffer.size(), 1);
    EXPECT_TRUE(buffer.newestCopy().samples.empty());
    EXPECT_TRUE(buffer.push(sweepOf(4)));
    buffer.clear();
    EXPECT_TRUE(buffer.isEmpty());
    EXPECT_TRUE(buffer.newestCopy().samples.empty());
    // Queued sweeps at destruction are the buffer's to free.
    EXPECT_TRUE(buffer.push(sweepOf(5)));
}

TEST(SweepBuffer, EveryWakeUpReleasesOneWaitingConsumer)
{
    const std::function<void(GPR::SweepBuffer&)> wakeUps[] = {
        [](GPR::SweepBuffer& b) { b.push(nullptr); },
        [](GPR::SweepBuffer& b) { b.clear(); },
        [](GPR::SweepBuffer& b) { b.resetNewest(); },
    };
    for (const auto& wakeUp : wakeUps) {
        GPR::SweepBuffer buffer(8);
        std::atomic<int> nulls(0), sweeps(0);
        auto consumer = [&] {
            std::unique_ptr<GPR::Sweep> sweep(buffer.pop());
            ++(sweep ? sweeps : nulls);
        };
        std::thread first(consumer), second(consumer);
        ASSERT_TRUE(LinkTest::eventually([&] { return buffer.waitingReaders() == 2; }));

        wakeUp(buffer);
        ASSERT_TRUE(LinkTest::eventually([&] { return nulls + sweeps == 1; }));
        EXPECT_EQ(nulls, 1);
        EXPECT_EQ(buffer.waitingReaders(), 1);

        buffer.push(sweepOf(7));
        first.join();
        second.join();
        EXPECT_EQ(sweeps, 1);
        EXPECT_EQ(nulls, 1);
    }
}

TEST(SweepBuffer, WakeUpsWithoutConsumersAreNotKept)
{
    GPR::SweepBuffer buffer(8);
    buffer.push(nullptr);
    buffer.clear();
    std::atomic<bool> done(false);
    std::thread consumer([&] {
        std::unique_ptr<GPR::Sweep> sweep(buffer.pop());
        EXPECT_TRUE(sweep);
        done = true;
    });
    ASSERT_TRUE(LinkTest::eventually([&] { return buffer.waitingReaders() == 1; }));
    EXPECT_FALSE(done);
    buffer.push(sweepOf(1));
    consumer.join();
}

}  // namespace

namespace {

TEST(SweepBuffer, ABatchFillsWhatFitsAndWakesOnce)
{
    GPR::SweepBuffer buffer(3);
    std::vector<std::unique_ptr<GPR::Sweep>> batch;
    for (uint16_t wheel = 1; wheel <= 5; ++wheel)
        batch.emplace_back(sweepOf(wheel));
    std::shared_ptr<const GPR::Sweep> before = buffer.newest();
    EXPECT_EQ(buffer.pushBatch(batch), 3);
    EXPECT_EQ(buffer.size(), 3);
    // The last one taken is the newest; the refused stay with the caller.
    EXPECT_EQ(buffer.newest()->header.wheelCount, 3);
    EXPECT_FALSE(batch[2]);
    ASSERT_TRUE(batch[3] && batch[4]);
    EXPECT_EQ(batch[3]->header.wheelCount, 4);
    // A reader's newest sweep never changes under it.
    EXPECT_TRUE(before->samples.empty());
    std::unique_ptr<GPR::Sweep> first(buffer.pop());
    EXPECT_EQ(first->header.wheelCount, 1);
    std::vector<std::unique_ptr<GPR::Sweep>> none;
    EXPECT_EQ(buffer.pushBatch(none), 0);
}

}  // namespace

namespace {

// The newest copy is made late (when read, or when its sweep leaves the
// queue), yet it is always the sweep as it was pushed: the consumer owns
// what it popped and may change it.
TEST(SweepBuffer, TheNewestCopyIsTheSweepAsPushed)
{
    GPR::SweepBuffer buffer(8);
    std::vector<std::unique_ptr<GPR::Sweep>> batch;
    batch.emplace_back(sweepOf(1));
    batch.emplace_back(sweepOf(2));
    ASSERT_EQ(buffer.pushBatch(batch), 2);
    for (int k = 0; k < 2; ++k) {
        std::unique_ptr<GPR::Sweep> popped(buffer.pop());
        popped->samples.assign(4, 99);
        popped->header.wheelCount = 99;
    }
    ASSERT_EQ(buffer.newest()->header.wheelCount, 2);
    EXPECT_EQ(buffer.newest()->samples, std::vector<uint16_t>(4, 2));

    // Read while queued, then popped and changed: what was read stays.
    ASSERT_TRUE(buffer.push(sweepOf(3)));
    std::shared_ptr<const GPR::Sweep> read = buffer.newest();
    std::unique_ptr<GPR::Sweep> popped(buffer.pop());
    popped->samples.clear();
    EXPECT_EQ(read->samples, std::vector<uint16_t>(4, 3));
    EXPECT_EQ(buffer.newest(), read);

    // Cleared or reset before the copy was made: no trace of it is left.
    ASSERT_TRUE(buffer.push(sweepOf(4)));
    buffer.resetNewest();
    EXPECT_TRUE(buffer.newest()->samples.empty());
    std::unique_ptr<GPR::Sweep> fourth(buffer.pop());
    EXPECT_TRUE(buffer.newest()->samples.empty());
    ASSERT_TRUE(buffer.push(sweepOf(5)));
    buffer.clear();
    EXPECT_TRUE(buffer.newest()->samples.empty());
}

// A producer that holds a batch's wake-up back leaves a waiting consumer
// asleep until it announces the batch, or until half the capacity waits.
TEST(SweepBuffer, HeldBackWakeUpsComeWithTheAnnouncementOrHalfTheCapacity)
{
    struct Case {
        int capacity;
        int batch;
        bool announce;
        bool woken;
    };
    const Case cases[] = {
        {16, 3, false, false},
        {16, 3, true, true},
        {16, 8, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.batch) + " of " + std::to_string(c.capacity));
        GPR::SweepBuffer buffer(c.capacity);
        std::atomic<bool> got(false);
        std::thread consumer([&] {
            std::unique_ptr<GPR::Sweep> sweep(buffer.pop());
            got = sweep != nullptr;
        });
        ASSERT_TRUE(LinkTest::eventually([&] { return buffer.waitingReaders() == 1; }));
        std::vector<std::unique_ptr<GPR::Sweep>> batch;
        for (int k = 0; k < c.batch; ++k)
            batch.emplace_back(sweepOf(static_cast<uint16_t>(k)));
        ASSERT_EQ(buffer.pushBatch(batch, false), c.batch);
        if (c.announce)
            buffer.announce();
        EXPECT_EQ(LinkTest::eventually([&] { return got.load(); }, 0.2), c.woken);
        buffer.close();
        consumer.join();
        EXPECT_TRUE(got);
    }
}

// Taking all at once: every queued sweep in order, the newest copy made
// before they leave; a consumer that pauses because few were queued gets
// what came meanwhile, and no wake-up is owed to it (it was not waiting).
TEST(SweepBuffer, ATakeOfAllHandsOverTheQueueAndAPauseGathersWithoutWakeUps)
{
    GPR::SweepBuffer buffer(64);
    std::vector<std::unique_ptr<GPR::Sweep>> taken;
    for (uint16_t k = 1; k <= 3; ++k)
        ASSERT_TRUE(buffer.push(sweepOf(k)));
    ASSERT_EQ(buffer.popAll(taken), 3);
    ASSERT_EQ(taken.size(), 3u);
    for (uint16_t k = 0; k < 3; ++k)
        EXPECT_EQ(taken[k]->header.wheelCount, k + 1);
    taken.back()->samples.clear();
    EXPECT_EQ(buffer.newest()->samples, std::vector<uint16_t>(4, 3));
    EXPECT_TRUE(buffer.isEmpty());

    ASSERT_TRUE(buffer.push(sweepOf(4)));
    std::thread producer([&] {
        ASSERT_TRUE(LinkTest::eventually([&] { return buffer.size() == 1 && buffer.waitingReaders() == 0; }));
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_EQ(buffer.waitingReaders(), 0);
        buffer.push(sweepOf(5));
    });
    taken.clear();
    EXPECT_EQ(buffer.popAll(taken, 8, std::chrono::milliseconds(500)), 2);
    producer.join();
    ASSERT_EQ(taken.size(), 2u);
    EXPECT_EQ(taken[1]->header.wheelCount, 5);

    // Enough queued: no pause; an empty queue waits like pop, and a wake-up
    // without sweeps takes none.
    taken.clear();
    for (uint16_t k = 0; k < 8; ++k)
        ASSERT_TRUE(buffer.push(sweepOf(k)));
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(buffer.popAll(taken, 8, std::chrono::seconds(5)), 8);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    std::thread waker([&] {
        ASSERT_TRUE(LinkTest::eventually([&] { return buffer.waitingReaders() == 1; }));
        buffer.resetNewest();
    });
    EXPECT_EQ(buffer.popAll(taken), 0);
    waker.join();
}

}  // namespace
