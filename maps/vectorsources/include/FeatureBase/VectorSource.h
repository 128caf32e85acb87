#pragma once
// CVectorSource: one table or layer of a connection, read as geometries for
// a map rectangle through one SQL query (BuildQuery), restricted by filter
// conditions, an additional filter template and maximum bounds. The
// connection belongs to the creator (the server, or UCreateUtils for file
// sources) and is opened for each call and given back at its end.
//
// Results are vgs::EError codes with a last-error text (OGR's message after
// a query, the template's or filter's message after a check); nothing is
// thrown. Filter texts come from the configuration: each must be one
// condition (no ";", "--" or "/*" outside quotes, quotes and parentheses
// balanced), otherwise GetBounds and GetGeometries answer 14 and run no
// query. No locks; one thread at a time.

#include <FeatureBase/FeatureBaseExport.h>
#include <FeatureBase/Geometry.h>
#include <FeatureBase/VgsError.h>
#include <Mercaton/GeoRect.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class CDbConnection;
class CFilterTemplate;
class OGRGeometry;
class OGRPolygon;

namespace mrc {
class CProjection;
}

class FEATUREBASE_EXPORT CVectorSource {
public:
    CVectorSource(CDbConnection* connection, const std::string& tableName);
    CVectorSource(const CVectorSource&) = delete;
    CVectorSource& operator=(const CVectorSource&) = delete;
    virtual ~CVectorSource();

    vgs::EError GetInitError() const { return m_initError; }
    const std::string& GetLastErrorMsg() const { return m_lastError; }
    const std::string& GetTableName() const { return m_tableName; }
    const mrc::CProjection* GetProjection() const { return m_projection; }
    int GetSrid() const { return m_srid; }
    CDbConnection* GetConnection() const { return m_connection; }

    // Null empties the list.
    void SetFilterString(const char* filter);
    // A null entry becomes an empty filter.
    void SetFilterStrings(const std::vector<const char*>& filters);
    int GetFilterStringsCount() const { return static_cast<int>(m_filters.size()); }
    const char* GetFilterString(int index) const;

    vgs::EError SetAdditionalFilterString(const char* text);
    vgs::EError SetAdditionalFilterBinding(const std::map<std::string, std::string>* values);

    void SetMaxBounds(const GeoRect* bounds);
    const GeoRect* GetMaxBounds() const { return m_maxBounds; }
    // Takes ownership; the SRID stays.
    void SetProjection(mrc::CProjection* projection);
    // "epsg:" (any case) and a code, or the code; the SRID is the code when
    // the projection library knows it, otherwise -1 and no projection.
    void SetProjection(const char* text);

    vgs::EError GetBounds(GeoRect& out);
    vgs::EError GetGeometries(const GeoRect& rect, vgs::CGeometryArray& out);

    // The query for the rectangle (null: none) and, for formats other than
    // PostGIS, the spatial-filter polygon that the caller destroys.
    OGRPolygon* BuildQuery(const GeoRect* rect, std::string& query) const;

protected:
    vgs::CGeometry* GeomFromOgrGeometry(const OGRGeometry* geometry) const;

private:
    vgs::EError initFromLayer();
    // 14 with the message when a filter is not one condition.
    vgs::EError checkFilters();
    std::string conditionFor(const std::string& filter, const std::string& box, bool withTemplate) const;

    mrc::CProjection* m_projection = nullptr;
    GeoRect* m_maxBounds = nullptr;
    std::string m_tableName;
    std::vector<std::string> m_filters;
    CFilterTemplate* m_template = nullptr;
    std::string m_geometryColumn;
    CDbConnection* m_connection;
    int m_srid = -1;
    vgs::EError m_initError = vgs::eNoError;
    std::string m_lastError;
    // Set for the sources of one file: the connection goes with the last of them.
    std::shared_ptr<CDbConnection> m_sharedConnection;

    friend class UCreateUtils;
};

// An ordered list of sources it does not own (destroy each with
// UCreateUtils::DestroyVectorSource).
class FEATUREBASE_EXPORT CVectorSourceArray {
public:
    CVectorSourceArray() = default;
    virtual ~CVectorSourceArray();
    std::size_t size() const { return m_items.size(); }
    CVectorSource* operator[](std::size_t index) const { return m_items[index]; }
    void push_back(CVectorSource* source) { m_items.push_back(source); }
    void pop_back() { m_items.pop_back(); }

private:
    std::vector<CVectorSource*> m_items;
};

class FEATUREBASE_EXPORT UCreateUtils {
public:
    // Appends the sources of one vector file ("shp", "dxf", "kml" by
    // extension, any other as "shp"); they share one connection, freed with
    // the last of them. On failure the array is as before.
    static vgs::EError CreateFromFile(const char* path, CVectorSourceArray& array);
    // Null is ignored.
    static void DestroyVectorSource(CVectorSource* source);
};
