#include <Basics/QRNComputation.h>

// The fields keep their plain types (other libraries compile the same layout),
// but a worker's progress object is written by the worker and read or cancelled
// by the polling thread, so every access is atomic.
namespace {

template <typename T>
T load(const T& field)
{
  T value;
  __atomic_load(&field, &value, __ATOMIC_ACQUIRE);
  return value;
}

template <typename T>
void store(T& field, T value)
{
  __atomic_store(&field, &value, __ATOMIC_RELEASE);
}

}  // namespace

QRNComputation::QRNComputation() : total(1.0), progress(0.0), cancelled(false), root(this) {}

QRNComputation::~QRNComputation() = default;

void QRNComputation::cancel()
{
  store(cancelled, true);
}

bool QRNComputation::isCancelled() const
{
  return load(cancelled);
}

void QRNComputation::setTotal(double value)
{
  store(total, value);
}

bool QRNComputation::setProgress(double value)
{
  store(progress, value);
  return isCancelled();
}

bool QRNComputation::addProgress(double value)
{
  // One writer per object: the load and store need not be one operation.
  store(progress, load(progress) + value);
  return isCancelled();
}

double QRNComputation::fraction()
{
  return load(progress) / load(total);
}

double QRNComputation::rootFraction()
{
  QRNComputation* r = load(root);
  return load(r->progress) / load(r->total);
}

void QRNComputation::setRoot(QRNComputation* value)
{
  store(root, value);
}
