#pragma once
// The target names of the export and the target labels.

#include <string>

namespace CoreRT {

// The name as 8-bit text: UTF-8 whatever the locale, so that every
// character survives; line breaks become spaces, since the export is
// line-oriented.
std::string targetNameText(const std::wstring& name);

}  // namespace CoreRT
