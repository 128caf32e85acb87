// Weighted progress slices, roots and cancellation.
#include <SurfKit/QRNSubComputation.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace {

// Exposes the fields for the checks.
struct Probe : QRNComputation
{
  double progressField() const { return progress; }
  bool cancelledField() const { return cancelled; }
};

TEST(SubComputationTest, SlicesOfTheParent)
{
  // A new computation has a total of 1, so setProgress(0.5) reads back as the fraction 0.5. The
  // bool that setProgress returns is the cancelled state, hence false here.
  QRNComputation fresh;
  EXPECT_EQ(fresh.fraction(), 0.0);
  EXPECT_EQ(fresh.rootFraction(), 0.0);
  EXPECT_FALSE(fresh.isCancelled());
  EXPECT_FALSE(fresh.setProgress(0.5));
  EXPECT_EQ(fresh.fraction(), 0.5);

  Probe parent;
  parent.setProgress(0.5);
  {
    // The child owns the parent's range from 0.5 to 0.75 and puts the parent at 0.5 + 0.25 *
    // progress / total: 0.5 / 1 gives 0.625, 0.5 / 4 gives 0.53125, 1 / 4 gives 0.5625. A later
    // setTotal can therefore move the parent back.
    QRNSubComputation child(parent, 0.25);
    const struct
    {
      const char* step;
      double parentProgress;
    } steps[] = {{"setProgress(0.5)", 0.625}, {"setTotal(4)", 0.53125}, {"setProgress(1)", 0.5625}};
    child.setProgress(0.5);
    EXPECT_EQ(parent.progressField(), steps[0].parentProgress) << steps[0].step;
    child.setTotal(4);
    EXPECT_EQ(parent.progressField(), steps[1].parentProgress) << steps[1].step;
    child.setProgress(1);
    EXPECT_EQ(parent.progressField(), steps[2].parentProgress) << steps[2].step;
    // While the child runs, the parent's root fraction is the child's.
    EXPECT_EQ(parent.rootFraction(), 0.25);
    child.addProgress(1);
    EXPECT_EQ(child.fraction(), 0.5);
  }
  // Leaving the scope destroys the child, which fills its whole slice although it stood at 2 of 4.
  EXPECT_EQ(parent.progressField(), 0.75);
  EXPECT_EQ(parent.rootFraction(), parent.fraction());

  QRNComputation big;
  big.setTotal(34);
  big.setProgress(7);
  {
    // The slice is in the parent's own units: 7 + 10 * 0.5 = 12 of 34.
    QRNSubComputation child(big, 10);
    child.setProgress(0.5);
    EXPECT_EQ(big.fraction(), 12.0 / 34.0);
  }

  Probe steps;
  steps.setTotal(10);
  steps.setProgress(3);
  QRNSubComputation stepper(steps, 1);
  stepper.setProgress(0.3);
  // nextStep completes the slice from 3 to 4, resets the child to 0 and opens a slice of 2
  // starting at 4, so a full child then gives 6.
  stepper.nextStep(2);
  EXPECT_EQ(steps.progressField(), 4.0);
  EXPECT_EQ(stepper.fraction(), 0.0);
  stepper.setProgress(1);
  EXPECT_EQ(steps.progressField(), 6.0);

  QRNComputation zero;
  zero.setTotal(0);
  EXPECT_FALSE(std::isfinite(zero.fraction()));
}

TEST(SubComputationTest, RootsAndCancellation)
{
  Probe r;
  {
    QRNSubComputation a(r, 0.5);
    a.setProgress(0.2);
    EXPECT_EQ(r.rootFraction(), 0.2);
    {
      QRNSubComputation b(a, 0.5);
      b.setProgress(0.8);
      EXPECT_EQ(r.rootFraction(), 0.8);  // the innermost running step
      EXPECT_EQ(a.rootFraction(), 0.8);
      b.cancel();
      EXPECT_TRUE(b.isCancelled());
      EXPECT_TRUE(a.isCancelled());
      EXPECT_TRUE(r.isCancelled());
      EXPECT_TRUE(r.cancelledField());
      EXPECT_TRUE(b.setProgress(0.9));
      // Adding 0 polls the cancelled state without moving the progress.
      EXPECT_TRUE(a.addProgress(0.0));
    }
    EXPECT_EQ(r.rootFraction(), a.fraction());
  }
  EXPECT_EQ(r.rootFraction(), r.fraction());
}

TEST(SubComputationTest, ACancelFromAnotherThreadReachesTheWorker)
{
  QRNComputation outer;
  std::atomic<bool> started{false};
  std::atomic<int> reports{0};
  std::thread worker([&] {
    QRNSubComputation step(outer, 1.0);
    step.setTotal(1e9);
    started = true;
    // The loop has no bound of its own; the cancelled state returned by setProgress is its only
    // exit.
    for (double done = 0;; done += 1) {
      ++reports;
      if (step.setProgress(done))
        break;
    }
  });
  while (!started)
    std::this_thread::yield();
  // The first report is 0, so this wait ends only after a later one, when the worker is known to
  // be inside its loop.
  while (outer.rootFraction() <= 0.0)
    std::this_thread::yield();
  outer.cancel();
  // The step is destroyed as the lambda returns, so the join must come before the final fraction
  // is read.
  worker.join();
  EXPECT_TRUE(outer.isCancelled());
  EXPECT_GT(reports.load(), 0);
  EXPECT_EQ(outer.fraction(), 1.0);  // the finished step completed its slice
}

}  // namespace
