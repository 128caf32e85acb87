#pragma once
// A child progress object: maps its own 0..total onto a slice of `weight` of
// its parent's work, starting where the parent stood when the child was made.
// It completes its slice when destroyed; cancellation goes to, and is read
// from, the outermost computation. The parent must outlive the child.

#include <Basics/QRNComputation.h>
#include <SurfKit/SurfKitExport.h>

class SURFKIT_EXPORT QRNSubComputation : public QRNComputation
{
public:
  QRNSubComputation(QRNComputation& parent, double weight);
  ~QRNSubComputation() override;
  QRNSubComputation(const QRNSubComputation&) = delete;
  QRNSubComputation& operator=(const QRNSubComputation&) = delete;

  void cancel() override;
  bool isCancelled() const override;
  void setTotal(double total) override;
  bool setProgress(double progress) override;
  bool addProgress(double progress) override;
  // Sets this child's root and its parent's root field (one level, not beyond).
  void setRoot(QRNComputation* root) override;

  // Completes the current slice and opens the next one, of `weight`, from there.
  void nextStep(double weight);

private:
  bool report();

  QRNComputation* m_parent;
  double m_weight;
  double m_start;
};
