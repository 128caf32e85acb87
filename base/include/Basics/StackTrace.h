#pragma once
// Call stack of the calling thread as text, one line per frame.

#include <Basics/BasicsExport.h>

#include <ostream>

namespace QRN {
namespace Threads {

// Writes one expansion of `frameTemplate` per frame of the calling thread, from
// the caller of this function outwards, into `out` (decimal numbers). Tokens:
//   %f  source file ("" -> " ")        %l  source line (0 when unknown)
//   %ld line displacement (always 0 here)
//   %m  module file name without folder ("?.?" when unknown)
//   %s  function name followed by "()" ("?()" when unknown)
//   %sd byte offset of the address in its function (0 when unknown)
//   %%  one percent sign; any other "%x" and a final "%" are written unchanged.
// The walk stops at the first frame outside every loaded module, or when `out`
// fails. Returns false only for a null template. Captures from several threads
// are serialised.
BASICS_EXPORT bool captureStackTrace(std::ostream& out, const char* frameTemplate);

}  // namespace Threads
}  // namespace QRN
