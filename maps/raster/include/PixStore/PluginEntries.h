#pragma once
// The entries a raster driver plug-in exports, found by these names: one
// declaration for the loaders that call them and the plug-ins that define
// them, so that a definition of another type does not compile and no call
// goes through a pointer of the wrong type.

#define KXSDK_PLUGIN_ENTRY extern "C" __attribute__((visibility("default")))

// Registers the plug-in's drivers under `module`, its own handle; 0.
KXSDK_PLUGIN_ENTRY int KxSdkDriverRegisterPlugin(void* module);
// Forgets the plug-in's drivers; given the module handle (the plug-ins use
// the one they were registered with). 0.
KXSDK_PLUGIN_ENTRY int KxSdkDriverUnregisterPlugin(void* module);
// Marks a plug-in that the georeferenced library keeps; looked up, never called.
KXSDK_PLUGIN_ENTRY int KxSdkMapImageDriverPlugin();

namespace pxs {

using PluginRegisterEntry = decltype(&::KxSdkDriverRegisterPlugin);
using PluginUnregisterEntry = decltype(&::KxSdkDriverUnregisterPlugin);

}  // namespace pxs
