/*
 * Supplies the constant type number and key that identify this flag.
 */
#include "TestFlag.h"

namespace Scandor {

int TestFlag::type() const { return 2; }

std::string TestFlag::key() const { return "test"; }

}  // namespace Scandor
