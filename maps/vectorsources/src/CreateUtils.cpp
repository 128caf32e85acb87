/*
 * Turns one vector file into map sources. The extension picks the format, one connection is
 * described for it, and each source is built on that connection's raw pointer and then given a
 * shared_ptr to it. DXF and shapefile paths give one source, KML one for each layer. On failure
 * the array returns to its earlier length.
 */
#include <FeatureBase/DbConnection.h>
#include <FeatureBase/VectorSource.h>

#include <PathKit/PathKit.h>

#include <memory>
#include <strings.h>

vgs::EError UCreateUtils::CreateFromFile(const char* path, CVectorSourceArray& array)
{
    if (!path)
        return vgs::eConnectionFailed;
    std::string base;
    std::string extension;
    // The result is ignored because it is false for a bare name: "roads.shp" has no folder but
    // still gives "roads" and "shp".
    PathKit::SplitFileName(path, &base, &extension);

    auto connection = std::make_shared<CDbConnection>();
    connection->ResetConnectionParams();
    std::string tableName = base;
    if (::strcasecmp(extension.c_str(), "dxf") == 0) {
        connection->SetConnectionParams(eFormatDxf, path, 0, std::string(), "entities", std::string(), std::string());
        tableName = "entities";
    } else if (::strcasecmp(extension.c_str(), "kml") == 0) {
        connection->SetConnectionParams(eFormatKml, path, 0, std::string(), std::string(), std::string(), std::string());
        std::vector<std::string> names;
        std::vector<std::string> types;
        std::vector<std::string> references;
        // The listing keeps its reference: the file stays open while the connection lives.
        if (!connection->RetrieveTables(names, types, references))
            return vgs::eConnectionFailed;
        if (names.empty())
            return vgs::eSourceNotFound;
        const std::size_t before = array.size();
        vgs::EError result = vgs::eNoError;
        for (std::size_t i = 0; i < names.size(); ++i) {
            // Every layer must carry the same spatial reference text as the first; a layer listed
            // as "-1" beside one with a WKT ends the loop.
            if (references[i] != references.front()) {
                result = vgs::eIncompatibleLayers;
                break;
            }
            auto* source = new CVectorSource(connection.get(), names[i]);
            if (source->GetInitError() != vgs::eNoError) {
                result = source->GetInitError();
                delete source;
                break;
            }
            // Set only after initialisation succeeded. Until then the local shared_ptr keeps the
            // connection alive, so deleting a failed source does not close it for the others.
            source->m_sharedConnection = connection;
            array.push_back(source);
        }
        if (result != vgs::eNoError) {
            // Undoes this call only: with 2 entries before and 3 added, it deletes from the back
            // until 2 remain. The array does not own its entries, hence the delete before
            // pop_back.
            while (array.size() > before) {
                delete array[array.size() - 1];
                array.pop_back();
            }
        }
        return result;
    } else {
        connection->SetConnectionParams(eFormatShapefile, path, 0, std::string(), std::string(), std::string(),
                                        std::string());
    }

    auto* source = new CVectorSource(connection.get(), tableName);
    const vgs::EError result = source->GetInitError();
    if (result != vgs::eNoError) {
        delete source;
        return result;
    }
    source->m_sharedConnection = connection;
    array.push_back(source);
    return vgs::eNoError;
}

void UCreateUtils::DestroyVectorSource(CVectorSource* source)
{
    delete source;
}
