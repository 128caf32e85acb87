#pragma once
// Numbers as attribute text, in the C locale whatever the process locale:
// reals as their shortest round-trip text, and the leading-number parses of
// atoi / atof (garbage after the number is ignored, no number gives 0).

#include <cstdint>
#include <string>

namespace QRN {
namespace LayerStore {

std::string realText(double value);
std::int64_t parseInteger(const std::string& text);
double parseReal(const std::string& text);

}  // namespace LayerStore
}  // namespace QRN
