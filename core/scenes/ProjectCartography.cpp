// The display's half of the survey project: the map views' cartography
// manager that the project makes, feeds with bounds and projection, and
// deletes.
#include <CoreRT/Application.h>
#include <CoreRT/CartographyManager.h>
#include <CoreRT/LayerStore.h>
#include <CoreRT/Project.h>
#include <CoreRT/Projection.h>

namespace CoreRT {

CartographyManager* Project::newCartographyManager() { return new CartographyManager; }

// Has to be defined where CartographyManager is a complete type: deleting through a mere forward
// declaration would not run its destructor properly.
void Project::CartographyManagerDeleter::operator()(CartographyManager* manager) const { delete manager; }

void Project::setBounds(double top, double right, double bottom, double left)
{
    // Mind the two orders: Bounds is filled as top, bottom, left, right, while the arguments and
    // the manager's call go top, right, bottom, left.
    _bounds = Bounds{top, bottom, left, right};
    _cartographyManager->setWorkspaceBounds(top, right, bottom, left);
}

bool Project::updateCartographyProjection()
{
    const Projection* projection = _srs.projection();
    // Without a projection the manager is not called and keeps the one it had.
    if (!projection)
        return false;
    _cartographyManager->setProjection(static_cast<int>(projection->EPSGCode()));
    return true;
}

bool Project::initCartography()
{
    const Application* application = Application::_sharedThis;
    if (!application)
        return false;
    const std::wstring applicationFolder = application->applicationPath();
    const std::wstring nadFolder = applicationFolder + L"/nad/";
    const bool cartography = _cartographyManager->init(applicationFolder, application->cachePath());
    // Runs even if the cartography failed, since both results are combined only at the end; the
    // projection tables have no say in the result.
    const bool layers = _layerStore->init(nadFolder, nadFolder, nadFolder, nadFolder);
    _epsgTables = Projection::holdTables(nadFolder);
    return cartography && layers;
}

void Project::copyCartographyLayersTo(Project* project) const
{
    // Opens each layer anew in the other project; layers already open there are not closed here.
    for (const CartographyManager::Layer& layer : cartographyManager()->layers())
        project->cartographyManager()->openLayer(layer.file, layer.name, layer.wms, nullptr, layer.path);
}

}  // namespace CoreRT
