/*
 * Opens the library that MERIDIAX_MODULE names and looks up its three functions. A library or
 * symbol that is not found leaves null pointers, so ready() must be true before a call goes
 * through them.
 */
#pragma once
// The module's entry points, found by name as GeoFrame finds them.

#include <Meridiax/Meridiax.h>

#include <dlfcn.h>

struct MeridiaxModule {
    MeridiaxModule()
        : handle(::dlopen(MERIDIAX_MODULE, RTLD_NOW | RTLD_LOCAL)),
          setPath(handle ? reinterpret_cast<MeridiaxSetPathGri>(::dlsym(handle, "Meridiax_SET_PATH_GRI")) : nullptr),
          load(handle ? reinterpret_cast<MeridiaxLoadNoEgm>(::dlsym(handle, "Meridiax_LOAD_NOEGM")) : nullptr),
          height(handle ? reinterpret_cast<MeridiaxQslmHellG>(::dlsym(handle, "Meridiax_QSLM_HELL_G")) : nullptr)
    {
    }
    bool ready() const { return setPath && load && height; }

    // Declared first because members are initialised in declaration order and the three lookups
    // below use it.
    void* handle;
    MeridiaxSetPathGri setPath;
    MeridiaxLoadNoEgm load;
    MeridiaxQslmHellG height;
};
