#include <FeatureBase/DbConnection.h>
#include <FeatureBase/FilterTemplate.h>
#include <FeatureBase/OgrUtils.h>
#include <FeatureBase/StDbConnection.h>
#include <FeatureBase/VectorSource.h>

#include "SqlCondition.h"

#include <Mercaton/Projection.h>

#include <cpl_error.h>
#include <gdal_priv.h>
#include <ogr_spatialref.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <locale>
#include <sstream>
#include <strings.h>

namespace {

// OGR names a layer's unnamed geometry field so in its SQL.
const char* const kUnnamedGeometryColumn = "_ogr_geometry_";

// A name in double quotes. PostgreSQL doubles an inner quote; OGR's own SQL,
// which evaluates the queries of the file formats, reads a doubled quote as
// the end of the name and takes a backslash escape instead.
std::string sqlIdentifier(const std::string& name, bool postgres)
{
    std::string out = "\"";
    for (char c : name) {
        if (c == '"')
            out += postgres ? '"' : '\\';
        else if (c == '\\' && !postgres)
            out += '\\';
        out += c;
    }
    return out + "\"";
}

std::string fixed3(double value)
{
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.setf(std::ios::fixed);
    out.precision(3);
    out << value;
    return out.str();
}

OGREnvelope zeroEnvelope()
{
    OGREnvelope envelope;
    envelope.MinX = envelope.MinY = envelope.MaxX = envelope.MaxY = 0;
    return envelope;
}

double rectArea(const GeoRect& rect)
{
    return rect.GetWidth() * rect.GetHeight();
}

// The query's result layer, given back to its data source at the end.
class ResultLayer {
public:
    ResultLayer(GDALDataset* dataSource, OGRLayer* layer) : m_dataSource(dataSource), m_layer(layer) {}
    ResultLayer(const ResultLayer&) = delete;
    ResultLayer& operator=(const ResultLayer&) = delete;
    ~ResultLayer()
    {
        if (m_layer)
            m_dataSource->ReleaseResultSet(m_layer);
    }
    OGRLayer* get() const { return m_layer; }

private:
    GDALDataset* m_dataSource;
    OGRLayer* m_layer;
};

}  // namespace

CVectorSource::CVectorSource(CDbConnection* connection, const std::string& tableName)
    : m_tableName(tableName), m_connection(connection)
{
    m_initError = initFromLayer();
}

CVectorSource::~CVectorSource()
{
    delete m_projection;
    delete m_maxBounds;
    delete m_template;
}

vgs::EError CVectorSource::initFromLayer()
{
    m_lastError.clear();
    if (!m_connection)
        return vgs::eConnectionNotFound;
    if (!m_connection->Connect(nullptr))
        return vgs::eConnectionFailed;
    vgs::EError result = vgs::eNoError;
    OGRLayer* layer = m_connection->GetOgrDatasource()->GetLayerByName(m_tableName.c_str());
    if (!layer) {
        std::cout << CPLGetLastErrorMsg() << std::endl;
        result = vgs::eLayerNotFound;
    } else {
        const OGRSpatialReference* srs = layer->GetSpatialRef();
        if (srs && !srs->IsLocal()) {
            char* wkt = nullptr;
            if (srs->exportToWkt(&wkt) == OGRERR_NONE && wkt)
                SetProjection(mrc::CProjection::CreateFromString(wkt));
            CPLFree(wkt);
        }
        m_geometryColumn = layer->GetGeometryColumn();
    }
    m_connection->Disconnect();
    return result;
}

void CVectorSource::SetFilterString(const char* filter)
{
    m_filters.clear();
    if (filter)
        m_filters.emplace_back(filter);
}

void CVectorSource::SetFilterStrings(const std::vector<const char*>& filters)
{
    m_filters.clear();
    for (const char* filter : filters)
        m_filters.emplace_back(filter ? filter : "");
}

const char* CVectorSource::GetFilterString(int index) const
{
    if (index < 0 || index >= GetFilterStringsCount())
        return nullptr;
    return m_filters[static_cast<std::size_t>(index)].c_str();
}

vgs::EError CVectorSource::SetAdditionalFilterString(const char* text)
{
    m_lastError.clear();
    if (!text || !*text) {
        if (m_template)
            m_template->Reset();
        return vgs::eNoError;
    }
    if (!m_template)
        m_template = new CFilterTemplate;
    return m_template->Parse(text, m_lastError);
}

vgs::EError CVectorSource::SetAdditionalFilterBinding(const std::map<std::string, std::string>* values)
{
    m_lastError.clear();
    if (!m_template)
        return vgs::eNoError;
    static const std::map<std::string, std::string> none;
    return m_template->Bind(values ? *values : none, m_lastError);
}

void CVectorSource::SetMaxBounds(const GeoRect* bounds)
{
    delete m_maxBounds;
    m_maxBounds = bounds ? new GeoRect(*bounds) : nullptr;
}

void CVectorSource::SetProjection(mrc::CProjection* projection)
{
    if (projection != m_projection)
        delete m_projection;
    m_projection = projection;
}

void CVectorSource::SetProjection(const char* text)
{
    delete m_projection;
    m_projection = nullptr;
    m_srid = -1;
    if (!text)
        return;
    if (::strncasecmp(text, "epsg:", 5) == 0)
        text += 5;
    char* end = nullptr;
    const long code = std::strtol(text, &end, 10);
    if (end == text)
        return;
    m_projection = mrc::CProjection::CreateFromEpsgCode(static_cast<int>(code));
    if (m_projection)
        m_srid = static_cast<int>(code);
}

vgs::EError CVectorSource::checkFilters()
{
    for (const std::string& filter : m_filters) {
        std::string reason;
        if (!SqlCondition::IsSingleCondition(filter, reason)) {
            m_lastError = "Filter string error: not a single condition (" + reason + "): \"" + filter + "\"";
            return vgs::eFilterSyntaxError;
        }
    }
    return vgs::eNoError;
}

std::string CVectorSource::conditionFor(const std::string& filter, const std::string& box, bool withTemplate) const
{
    if (filter.empty() && box.empty() && !withTemplate)
        return std::string();
    std::string condition = " WHERE " + box;
    if (!filter.empty() || withTemplate) {
        if (!box.empty())
            condition += " AND ";
        condition += "(" + filter + (withTemplate ? m_template->GetBoundText() : std::string()) + ")";
    }
    return condition;
}

OGRPolygon* CVectorSource::BuildQuery(const GeoRect* rect, std::string& query) const
{
    const bool severalFilters = m_filters.size() > 1;
    const bool boxCondition = rect && m_connection && m_connection->GetDbFormat() == eFormatPostGis;
    const bool templateCondition = m_template && !m_template->GetBoundText().empty();
    const bool postgres = m_connection && m_connection->GetDbFormat() == eFormatPostGis;
    const std::string column =
        sqlIdentifier(m_geometryColumn.empty() ? kUnnamedGeometryColumn : m_geometryColumn, postgres);
    const std::string table = sqlIdentifier(m_tableName, postgres);

    std::string box;
    OGRPolygon* spatialFilter = nullptr;
    if (boxCondition) {
        box = "(" + column + " && ST_SetSRID('BOX3D(" + fixed3(rect->x0) + " " + fixed3(rect->y0) + "," +
              fixed3(rect->x1) + " " + fixed3(rect->y1) + ")'::box3d," + std::to_string(m_srid) + "))";
    } else if (rect) {
        spatialFilter = UOgrUtils::GeoRectToOGRPolygon(*rect);
        auto* srs = new OGRSpatialReference;
        srs->SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
        if (m_srid > 0 && srs->importFromEPSG(m_srid) == OGRERR_NONE)
            spatialFilter->assignSpatialReference(srs);
        srs->Release();
    }

    if (!severalFilters) {
        const std::string filter = m_filters.empty() ? std::string() : m_filters.front();
        query = "SELECT " + column + " FROM " + table + conditionFor(filter, box, templateCondition);
        return spatialFilter;
    }
    query.clear();
    for (std::size_t i = 0; i < m_filters.size(); ++i) {
        if (i > 0)
            query += " UNION ALL ";
        query += "(SELECT " + column + ", " + std::to_string(i) + " AS filterIdx FROM " + table +
                 conditionFor(m_filters[i], box, templateCondition) + ")";
    }
    return spatialFilter;
}

vgs::EError CVectorSource::GetBounds(GeoRect& out)
{
    m_lastError.clear();
    out = GeoRect();
    if (!m_connection)
        return vgs::eConnectionNotFound;
    if (m_template) {
        m_lastError = m_template->GetMessage();
        if (m_template->GetError() == vgs::eFilterSyntaxError)
            return vgs::eFilterSyntaxError;
    }
    if (checkFilters() != vgs::eNoError)
        return vgs::eFilterSyntaxError;
    StDbConnection holder(m_connection);
    if (!holder.IsConnected())
        return vgs::eConnectionFailed;
    GDALDataset* dataSource = m_connection->GetOgrDatasource();

    OGREnvelope extent;
    if (!m_filters.empty() || (m_template && !m_template->GetBoundText().empty())) {
        std::string query;
        std::unique_ptr<OGRPolygon> spatialFilter(BuildQuery(m_maxBounds, query));
        CPLErrorReset();
        ResultLayer result(dataSource, dataSource->ExecuteSQL(query.c_str(), spatialFilter.get(), nullptr));
        m_lastError = CPLGetLastErrorMsg();
        if (!m_lastError.empty())
            return vgs::eQueryError;
        if (!result.get())
            return vgs::eNullResult;
        const GIntBig count = result.get()->GetFeatureCount(TRUE);
        if (CPLGetLastErrorType() >= CE_Failure) {
            m_lastError = CPLGetLastErrorMsg();
            return vgs::eQueryError;
        }
        if (count == 0)
            return vgs::eNullResult;
        if (result.get()->GetExtent(&extent, TRUE) != OGRERR_NONE)
            extent = zeroEnvelope();
    } else {
        OGRLayer* layer = dataSource->GetLayerByName(m_tableName.c_str());
        if (!layer && dataSource->GetLayerCount() > 0)
            layer = dataSource->GetLayer(0);
        if (!layer)
            return vgs::eLayerNotFound;
        // An empty layer has no extent: its bounds are all 0.
        if (layer->GetExtent(&extent, TRUE) != OGRERR_NONE)
            extent = zeroEnvelope();
    }
    out = GeoRect(extent.MinX, extent.MinY, extent.MaxX, extent.MaxY);
    if (m_maxBounds)
        out.Intersect(*m_maxBounds);
    return vgs::eNoError;
}

vgs::EError CVectorSource::GetGeometries(const GeoRect& rect, vgs::CGeometryArray& out)
{
    m_lastError.clear();
    out.clear();
    if (!m_connection)
        return vgs::eConnectionNotFound;
    StDbConnection holder(m_connection);
    if (!holder.IsConnected())
        return vgs::eConnectionFailed;
    if (m_template) {
        m_lastError = m_template->GetMessage();
        if (m_template->GetError() == vgs::eFilterSyntaxError)
            return vgs::eFilterSyntaxError;
    }
    if (checkFilters() != vgs::eNoError)
        return vgs::eFilterSyntaxError;

    GeoRect view = rect;
    if (m_maxBounds)
        view.Intersect(*m_maxBounds);
    if (rectArea(view) <= 0)
        return vgs::eNoError;

    const bool severalFilters = m_filters.size() > 1;
    GDALDataset* dataSource = m_connection->GetOgrDatasource();
    std::string query;
    std::unique_ptr<OGRPolygon> spatialFilter(BuildQuery(&view, query));
    CPLErrorReset();
    ResultLayer result(dataSource, dataSource->ExecuteSQL(query.c_str(), spatialFilter.get(), nullptr));
    m_lastError = CPLGetLastErrorMsg();
    if (!m_lastError.empty())
        return vgs::eQueryError;
    OGRLayer* layer = result.get();
    if (!layer)
        return vgs::eNullResult;

    const int filterField = severalFilters ? layer->GetLayerDefn()->GetFieldIndex("filterIdx") : -1;
    const GIntBig count = layer->GetFeatureCount(TRUE);
    layer->ResetReading();
    for (GIntBig i = 0; i < count; ++i) {
        OGRFeatureUniquePtr feature(layer->GetNextFeature());
        if (!feature)
            break;
        const OGRGeometry* geometry = feature->GetGeometryRef();
        vgs::CGeometry* made = geometry ? GeomFromOgrGeometry(geometry) : nullptr;
        if (!made)
            continue;
        if (severalFilters)
            made->SetFilterIdx(filterField >= 0 ? feature->GetFieldAsInteger(filterField) : 0);
        out.push_back(made);
    }
    // A database reports some errors only while the features are fetched:
    // a read that failed there is not an empty success.
    if (CPLGetLastErrorType() >= CE_Failure) {
        m_lastError = CPLGetLastErrorMsg();
        out.clear();
        return vgs::eQueryError;
    }
    return vgs::eNoError;
}

vgs::CGeometry* CVectorSource::GeomFromOgrGeometry(const OGRGeometry* geometry) const
{
    if (!geometry)
        return nullptr;
    switch (wkbFlatten(geometry->getGeometryType())) {
    case wkbPoint: {
        auto* point = new vgs::CPoint(this);
        point->SetByOgrPoint(dynamic_cast<const OGRPoint*>(geometry));
        return point;
    }
    case wkbLineString: {
        auto* line = new vgs::CLine(this);
        line->SetByOgrLine(geometry->toLineString());
        return line;
    }
    case wkbPolygon: {
        auto* polygon = new vgs::CPolygon(this);
        polygon->SetByOgrPolygon(geometry->toPolygon());
        return polygon;
    }
    case wkbMultiPoint: {
        auto* points = new vgs::CMultiPoint(this);
        points->SetByOgrMultiPoint(geometry->toMultiPoint());
        return points;
    }
    case wkbMultiLineString: {
        auto* lines = new vgs::CMultiLine(this);
        lines->SetByOgrMultiLine(geometry->toMultiLineString());
        return lines;
    }
    case wkbMultiPolygon: {
        auto* polygons = new vgs::CMultiPolygon(this);
        polygons->SetByOgrMultiPolygon(geometry->toMultiPolygon());
        return polygons;
    }
    default:
        return nullptr;
    }
}

CVectorSourceArray::~CVectorSourceArray() = default;
