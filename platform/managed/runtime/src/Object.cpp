#include <Managed/Object.h>

namespace Managed {

Object::~Object() = default;

}  // namespace Managed
