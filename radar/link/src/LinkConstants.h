#pragma once
// Figures that several parts of the radar link must agree on.

namespace GPR {
namespace Link {

// Quiet time that ends draining a socket of stale answers.
constexpr int kDrainMs = 100;
// How long an idle receiver waits on its socket before it looks again.
constexpr long long kIdleReceiveTimeoutUs = 500000;
// Multiplexer element lists up to this many entries fit in one byte.
constexpr unsigned int kOneByteElements = 15;

}  // namespace Link
}  // namespace GPR
