#pragma once
// Dependency tables of the test modules of the module version check.

#include <Basics/VerifyModule.h>

#define VM_TABLE extern "C" __attribute__((visibility("default"))) const QRN::Version::LibraryVersion module_dependencies[]
#define VM_RUNTIME L"libstdc++.so.6"
#define VM_END {nullptr, nullptr, nullptr, nullptr}
