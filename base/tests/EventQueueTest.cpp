/*
 * Checks that a queue takes ownership of posted events, runs them in posting order when
 * processEvents is called and deletes each one right after it ran. Test events write their
 * execution and destruction into a shared journal, so one list comparison covers both order and
 * lifetime. The last test posts from several threads through EventHandlerBase while the main
 * thread processes.
 */
#include <Basics/EventHandlerBase.h>
#include <Basics/EventQueue.h>

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using QRN::Lumeno::EventBase;
using QRN::Lumeno::EventHandlerBase;
using QRN::Lumeno::EventQueue;

namespace {

// Writes "run X" when executed and "delete X" when destroyed into a journal.
class Recorded : public EventBase
{
public:
  Recorded(std::vector<std::string>& journal, std::string name, bool fails = false)
    : journal(journal), name(std::move(name)), fails(fails)
  {
  }
  // The destructor writes to the journal too, so the journal must outlive the queue. The tests
  // declare it first for that reason.
  ~Recorded() override { journal.push_back("delete " + name); }
  void execute() override
  {
    journal.push_back("run " + name);
    if (fails)
      throw std::runtime_error("event failed");
  }

private:
  std::vector<std::string>& journal;
  std::string name;
  bool fails;
};

// Posts a follow-up event to its own queue when it runs.
class Poster : public EventBase
{
public:
  Poster(EventQueue& queue, std::vector<std::string>& journal) : queue(queue), journal(journal) {}
  void execute() override
  {
    // Poster does not log its own deletion, so the expected journals hold no entry for it.
    journal.push_back("run poster");
    queue.addEvent(new Recorded(journal, "posted"));
  }

private:
  EventQueue& queue;
  std::vector<std::string>& journal;
};

}  // namespace

TEST(EventQueue, RunsAndDeletesInPostingOrder)
{
  std::vector<std::string> journal;
  EventQueue queue;
  queue.processEvents();  // empty: returns at once
  queue.addEvent(new Recorded(journal, "A"));
  // A null event is ignored: it leaves no trace between A and B.
  queue.addEvent(nullptr);
  queue.addEvent(new Recorded(journal, "B"));
  queue.addEvent(new Recorded(journal, "C"));
  EXPECT_TRUE(journal.empty());  // posting never runs
  queue.processEvents();
  EXPECT_EQ(journal, (std::vector<std::string>{"run A", "delete A", "run B", "delete B", "run C", "delete C"}));
  queue.processEvents();
  EXPECT_EQ(journal.size(), 6u);
}

TEST(EventQueue, EventsPostedByAnEventRunInTheSameCall)
{
  std::vector<std::string> journal;
  EventQueue queue;
  queue.addEvent(new Poster(queue, journal));
  queue.addEvent(new Recorded(journal, "queued"));
  queue.processEvents();
  // The event posted during the run joins the end of the queue, behind "queued", and is still
  // handled before processEvents returns.
  EXPECT_EQ(journal, (std::vector<std::string>{"run poster", "run queued", "delete queued", "run posted",
                                               "delete posted"}));
}

TEST(EventQueue, AFailingEventIsDeletedAndTheRestWaits)
{
  std::vector<std::string> journal;
  EventQueue queue;
  queue.addEvent(new Recorded(journal, "bad", true));
  queue.addEvent(new Recorded(journal, "next"));
  // The exception leaves processEvents after the failing event has been deleted. "next" stays
  // queued until the following call.
  EXPECT_THROW(queue.processEvents(), std::runtime_error);
  EXPECT_EQ(journal, (std::vector<std::string>{"run bad", "delete bad"}));
  queue.processEvents();
  EXPECT_EQ(journal.back(), "delete next");
}

TEST(EventQueue, DestroyingTheQueueRunsNothing)
{
  std::vector<std::string> journal;
  {
    // The inner scope ends the queue's life before the journal is checked.
    EventQueue queue;
    queue.addEvent(new Recorded(journal, "left"));
  }
  EXPECT_EQ(journal, (std::vector<std::string>{"delete left"}));
}

TEST(EventQueue, PostsFromSeveralThreadsEachRunOnce)
{
  struct Count : EventBase
  {
    explicit Count(std::atomic<int>& n) : n(n) {}
    void execute() override { ++n; }
    std::atomic<int>& n;
  };
  // Each of the 4 producers posts 2000 events, so 8000 executions mean that none was lost and none
  // ran twice.
  std::atomic<int> executed{0};
  std::atomic<int> producersDone{0};
  EventHandlerBase handler;
  std::thread producers[4];
  for (auto& p : producers)
    p = std::thread([&] {
      for (int i = 0; i < 2000; ++i)
        handler.addEvent(new Count(executed));
      ++producersDone;
    });
  // Processing while the producers still post makes adding and removing overlap.
  while (producersDone.load() < 4)
    handler.processEvents();
  for (auto& p : producers)
    p.join();
  // Events may arrive after the loop's last pass. Once all producers are joined, this call picks
  // up the rest.
  handler.processEvents();
  EXPECT_EQ(executed.load(), 8000);
}
