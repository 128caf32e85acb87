#include <SurfKit/QRNSubComputation.h>

// Atomic like Basics' own accesses: a worker reports while another thread may
// poll the outermost computation or cancel it.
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

QRNSubComputation::QRNSubComputation(QRNComputation& parent, double weight)
    : m_parent(&parent), m_weight(weight), m_start(load(parent.progress))
{
  m_parent->setRoot(this);
}

QRNSubComputation::~QRNSubComputation()
{
  m_parent->setProgress(m_start + m_weight);
  m_parent->setRoot(m_parent);
}

void QRNSubComputation::cancel()
{
  m_parent->cancel();
}

bool QRNSubComputation::isCancelled() const
{
  return m_parent->isCancelled();
}

bool QRNSubComputation::report()
{
  return m_parent->setProgress(fraction() * m_weight + m_start);
}

void QRNSubComputation::setTotal(double value)
{
  store(total, value);
  report();
}

bool QRNSubComputation::setProgress(double value)
{
  store(progress, value);
  return report();
}

bool QRNSubComputation::addProgress(double value)
{
  store(progress, load(progress) + value);
  return report();
}

void QRNSubComputation::setRoot(QRNComputation* value)
{
  store(root, value);
  store(m_parent->root, value);
}

void QRNSubComputation::nextStep(double weight)
{
  m_parent->setProgress(m_start + m_weight);
  store(progress, 0.0);
  m_weight = weight;
  m_start = load(m_parent->progress);
}
