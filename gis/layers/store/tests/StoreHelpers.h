#pragma once
// Small helpers of the layer library's tests.

#include <LayerStore/LayerStoreException.h>
#include <LayerStore/VecPoint.h>

#include <functional>
#include <vector>

namespace StoreTest {

// The code of the LayerStoreException that `f` raises, 0 when none.
inline int codeOf(const std::function<void()>& f)
{
  try {
    f();
  } catch (const QRN::EXCEPTION::LayerStoreException& e) {
    return e.code;
  }
  return 0;
}

inline std::vector<const QRN::LayerStore::VecPoint*> pointers(const std::vector<QRN::LayerStore::VecPoint>& list)
{
  std::vector<const QRN::LayerStore::VecPoint*> result;
  for (const auto& p : list)
    result.push_back(&p);
  return result;
}

}  // namespace StoreTest
