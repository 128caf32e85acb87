/*
 * Finds a layer type able to open a file and keeps the resulting layers under generated ids.
 * Create tries the registered creators until one succeeds, and GetLayer and Destroy then work by
 * the id it returned. All calls share one state object and hold its lock for their whole duration.
 */
#include <BurnKit/LayerFactory.h>

#include <BurnKit/Layer.h>
#include <BurnKit/RasterLayer.h>
#include <BurnKit/VectorLayer.h>

#include <map>
#include <mutex>

namespace brn {

namespace {

// The factory's state: made when the library loads (first use), with the
// two layer types of the library registered.
struct LayerFactoryState {
    // Recursive, so a creator or a layer's Destroy can call the factory again on the same thread
    // without deadlock.
    std::recursive_mutex lock;
    // Ordered by type name, which is also the order in which Create tries the creators.
    std::map<std::string, CLayerFactory::Creator> types;
    std::map<std::string, CLayer*> layers;
    int nextNumber = 0;

    LayerFactoryState()
    {
        types.emplace(CRasterLayer::GetType(), &CRasterLayer::Create);
        types.emplace(CVectorLayer::GetType(), &CVectorLayer::Create);
    }
};

LayerFactoryState& FactoryState()
{
    // A function-local static is built on first use, so registrations from other static
    // initialisers find it ready.
    static LayerFactoryState state;
    return state;
}

// Registered at load, as the library's start does.
const bool kFactoryMadeAtLoad = (FactoryState(), true);

}  // namespace

CLayerFactory* CLayerFactory::GetInstance()
{
    static CLayerFactory instance;
    return &instance;
}

// An existing name keeps its first creator; the new one is not stored.
CLayerFactory::LfError CLayerFactory::Register(std::string typeName, Creator creator)
{
    LayerFactoryState& s = FactoryState();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    return s.types.emplace(std::move(typeName), creator).second ? eLfOk : eLfAlreadyRegistered;
}

EErrorCode CLayerFactory::Create(const char* file, std::pair<std::string, CLayer*>& result)
{
    LayerFactoryState& s = FactoryState();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    result = {std::string(), nullptr};
    EErrorCode code = eCantCreateLayer;
    CLayer* layer = nullptr;
    // A creator's warning also ends the search, since only IsError codes continue it. If all fail,
    // the caller gets the last creator's code and an empty result.
    for (const auto& [name, creator] : s.types) {
        layer = nullptr;
        code = creator ? creator(&layer, file) : eCantCreateLayer;
        if (!IsError(code))
            break;
        if (layer) {  // a creator that failed yet made a layer: not kept
            layer->Destroy();
            layer = nullptr;
        }
    }
    if (layer) {
        std::string id = std::to_string(s.nextNumber++);
        s.layers[id] = layer;
        result = {id, layer};
    }
    return code;
}

CLayerFactory::LfError CLayerFactory::Destroy(const std::string& id)
{
    LayerFactoryState& s = FactoryState();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    const auto it = s.layers.find(id);
    if (it == s.layers.end())
        return eLfNotFound;
    CLayer* layer = it->second;
    // The entry goes first, so a lookup made during the layer's destruction cannot find it.
    s.layers.erase(it);
    layer->Destroy();
    return eLfOk;
}

// The factory still owns the returned layer; the pointer is valid until Destroy is called for its
// id.
CLayer* CLayerFactory::GetLayer(const std::string& id)
{
    LayerFactoryState& s = FactoryState();
    std::lock_guard<std::recursive_mutex> hold(s.lock);
    const auto it = s.layers.find(id);
    return it == s.layers.end() ? nullptr : it->second;
}

}  // namespace brn
