#pragma once
// Switches the calling thread to the C locale while the scope lives, so that
// text formats whose numbers use a point read and write them so whatever
// locale the host set (a comma locale would turn 1.5 into "1,5"). Only this
// thread changes: other threads and the process's global locale are
// untouched, and the thread's previous locale comes back when the scope
// ends. Scopes nest. The UTF-8 form has the same numbers and UTF-8
// characters (for file names handed to a library that converts them through
// the thread's locale). Where the system lacks the locale, nothing changes.
//
// Threads: a scope belongs to the thread that made it. The two locale
// handles are made once per process, on first use, and never freed.

#include <Basics/BasicsExport.h>

#include <locale.h>

namespace QRN {

class BASICS_EXPORT CLocaleScope
{
public:
  enum Characters
  {
    Plain,  // "C"
    Utf8    // "C.UTF-8"
  };

  explicit CLocaleScope(Characters characters = Plain);
  ~CLocaleScope();
  CLocaleScope(const CLocaleScope&) = delete;
  CLocaleScope& operator=(const CLocaleScope&) = delete;

private:
  locale_t previous;
};

}  // namespace QRN
