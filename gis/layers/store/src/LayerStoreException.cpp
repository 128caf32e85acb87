#include <LayerStore/LayerStoreException.h>

namespace QRN {
namespace EXCEPTION {

LayerStoreException::LayerStoreException(std::int32_t value) : code(value) {}

LayerStoreException::LayerStoreException(const LayerStoreException& other) = default;

LayerStoreException& LayerStoreException::operator=(const LayerStoreException& other) = default;

LayerStoreException::~LayerStoreException() = default;

}  // namespace EXCEPTION
}  // namespace QRN
