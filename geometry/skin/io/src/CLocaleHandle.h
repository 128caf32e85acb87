#pragma once
// The C locale as a handle for the _l forms of the C library's number
// readers: the skin's formats write a decimal point whatever the host's
// locale. Made once per process, on first use, and never freed.

#include <locale.h>

inline locale_t cLocaleHandle()
{
  static const locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  return c;
}
