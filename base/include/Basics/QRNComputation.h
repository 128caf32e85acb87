#pragma once
// Progress and cancel object handed to long operations. The nine virtual
// operations keep this order: other libraries compile the same class.

#include <Basics/BasicsExport.h>

class BASICS_EXPORT QRNComputation
{
public:
  QRNComputation();
  virtual ~QRNComputation();

  virtual void cancel();
  virtual bool isCancelled() const;
  virtual void setTotal(double total);
  // Both return isCancelled() afterwards.
  virtual bool setProgress(double progress);
  virtual bool addProgress(double progress);
  // progress / total, without guard against a zero total.
  virtual double fraction();
  // The root's progress / the root's total.
  virtual double rootFraction();
  virtual void setRoot(QRNComputation* root);

protected:
  // A child progress object writes its parent's root field directly.
  friend class QRNSubComputation;

  double total;
  double progress;
  bool cancelled;
  QRNComputation* root;
};
