#include <Basics/CLocaleScope.h>

namespace QRN {

namespace {

locale_t localeHandle(CLocaleScope::Characters characters)
{
  static const locale_t plain = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
  static const locale_t utf8 = newlocale(LC_ALL_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  return characters == CLocaleScope::Utf8 ? utf8 : plain;
}

}  // namespace

CLocaleScope::CLocaleScope(Characters characters) : previous(static_cast<locale_t>(nullptr))
{
  const locale_t handle = localeHandle(characters);
  if (handle != static_cast<locale_t>(nullptr))
    previous = uselocale(handle);
}

CLocaleScope::~CLocaleScope()
{
  if (previous != static_cast<locale_t>(nullptr))
    uselocale(previous);
}

}  // namespace QRN
