/*
 * Supplies the constant number and key that identify this flag.
 */
#include "AdvancedProcessingFlag.h"

namespace Scandor {

int AdvancedProcessingFlag::type() const { return 1; }

std::string AdvancedProcessingFlag::key() const { return "qrn"; }

}  // namespace Scandor
