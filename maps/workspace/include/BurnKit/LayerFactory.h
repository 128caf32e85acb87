#pragma once
// brn::CLayerFactory: the process-wide registry of layer types (by name,
// tried in ascending byte order of their names) and of layers (by
// identifier, owning them). Identifiers are the decimal texts of a counter
// that starts at 0 when the library loads and is never reused. One
// recursive lock guards both maps and the counter; it is held while a
// creator opens a file, so file opening is serialised.

#include <BurnKit/BurnKitExport.h>
#include <BurnKit/ErrorCode.h>

#include <string>
#include <utility>

namespace brn {

class CLayer;

class BURNKIT_EXPORT CLayerFactory {
public:
    enum LfError : int { eLfOk = 0, eLfAlreadyRegistered = 1, eLfNotFound = 2 };
    using Creator = EErrorCode (*)(CLayer** layer, const char* file);

    static LfError Register(std::string typeName, Creator creator);
    // Tries the types in name order; an error (0 < code < 3000) lets the next
    // type try, anything else ends the search. result: the identifier and
    // the layer, or an empty text and null; the code is the last creator's
    // (32 when no type is registered).
    static EErrorCode Create(const char* file, std::pair<std::string, CLayer*>& result);
    static LfError Destroy(const std::string& id);
    static CLayer* GetLayer(const std::string& id);
    static CLayerFactory* GetInstance();

private:
    CLayerFactory() = default;
};

}  // namespace brn
