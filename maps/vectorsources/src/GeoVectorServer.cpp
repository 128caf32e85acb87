/*
 * Reads named database connections and vector sources from an XML configuration and answers
 * lookups by id. LoadConfig registers connections before sources, since each source is built on a
 * pointer to its connection. The server owns the objects in both maps and deletes them in its
 * destructor, so the pointers it hands out must not be deleted by callers or used after it is
 * gone. Lookups, loads and bounds queries each start by clearing m_lastError, so a message has to
 * be fetched before the next such call.
 */
#include <FeatureBase/DbConnection.h>
#include <FeatureBase/GeoVectorServer.h>
#include <FeatureBase/VectorSource.h>

#include "SqlCondition.h"

#include <Mercaton/Projection.h>
#include <Mercaton/ProjectionImpl.h>
#include <XMLNode/XMLNode.h>

#include <locale>
#include <memory>
#include <set>
#include <sstream>
#include <strings.h>

namespace {

bool attributeOf(const XMLNode& node, const char* name, std::string& value)
{
    return node.getAttribute(name, value);
}

// Names are compared without regard to case, and an unknown name gives the undefined format.
EDbFormat formatFromName(const std::string& name)
{
    if (::strcasecmp(name.c_str(), "Shapefile") == 0)
        return eFormatShapefile;
    if (::strcasecmp(name.c_str(), "PostGis") == 0)
        return eFormatPostGis;
    return eFormatUndefined;
}

// The rectangle is written when all four numbers could be read, so "1 2 3" leaves it as it was.
// Numbers are separated by white space: "1,2,3,4" fails at the comma.
bool readFourNumbers(const std::string& text, GeoRect& rect)
{
    std::istringstream in(text);
    // The classic locale keeps the point as decimal sign, whatever locale the process runs in.
    in.imbue(std::locale::classic());
    double values[4];
    for (double& value : values) {
        if (!(in >> value))
            return false;
    }
    rect = GeoRect(values[0], values[1], values[2], values[3]);
    return true;
}

}  // namespace

CGeoVectorServer::~CGeoVectorServer()
{
    for (auto& entry : m_connections)
        delete entry.second;
    for (auto& entry : m_sources)
        delete entry.second;
}

vgs::EError CGeoVectorServer::InitMercaton(const char* projectionFolder)
{
    return mrc::CProjectionImpl::Init(projectionFolder) ? vgs::eNoError : vgs::eProjectionInitError;
}

// A known id gives the connection even when connecting fails, so a caller has to look at error and
// not just at the pointer. A null id counts as not found.
CDbConnection* CGeoVectorServer::GetDbConnection(const char* id, vgs::EError* error)
{
    m_lastError.clear();
    auto found = id ? m_connections.find(id) : m_connections.end();
    if (found == m_connections.end()) {
        if (error)
            *error = vgs::eConnectionNotFound;
        return nullptr;
    }
    const bool connected = found->second->Connect(nullptr);
    if (error)
        *error = connected ? vgs::eNoError : vgs::eConnectionFailed;
    return found->second;
}

vgs::EError CGeoVectorServer::ReleaseDbConnection(const char* id)
{
    m_lastError.clear();
    auto found = id ? m_connections.find(id) : m_connections.end();
    if (found == m_connections.end())
        return vgs::eConnectionNotFound;
    // Just the link is closed. The object stays registered, so sources that hold its pointer can
    // go on using it.
    if (found->second->IsConnected())
        found->second->Disconnect();
    return vgs::eNoError;
}

// The first hard error ends the load, and whatever was registered before it stays registered. A
// bad additional filter is milder: its source is still registered, loading goes on, and the error
// is returned at the end. With several of these, the last one sets both the result and the
// message.
vgs::EError CGeoVectorServer::LoadConfig(const XMLNode& configuration)
{
    m_lastError.clear();
    vgs::EError result = vgs::eNoError;
    XMLNode resources = configuration.getChildNode("DatabaseResources");
    if (resources.isEmpty()) {
        m_lastError = "No \"DatabaseResources\" element.";
        return vgs::eConfigurationError;
    }

    // Ids that an earlier load registered stay: their sources may use them.
    std::set<std::string> loadedHere;
    for (int i = 0, count = resources.nChildNode("Database"); i < count; ++i) {
        XMLNode database = resources.getChildNode("Database", i);
        SDbConnectionDes des;
        std::string id;
        std::string format;
        if (!attributeOf(database, "id", id) || !attributeOf(database, "host", des.host))
            return vgs::eMissingParameter;
        if (attributeOf(database, "format", format))
            des.format = formatFromName(format);
        // PostGis needs port, databaseName and user on top of id and host. An undefined format
        // passes with id and host alone.
        if (des.format == eFormatPostGis) {
            std::string port;
            if (!attributeOf(database, "port", port) || !attributeOf(database, "databaseName", des.database) ||
                !attributeOf(database, "user", des.username))
                return vgs::eMissingParameter;
            des.port = static_cast<int>(std::strtol(port.c_str(), nullptr, 10));
            // Optional: without one libpq reads its password file.
            attributeOf(database, "password", des.password);
        } else if (des.format == eFormatShapefile) {
            std::string path;
            // The path takes the place of host, which has to be present all the same because it
            // was demanded above.
            if (attributeOf(database, "path", path))
                des.host = path;
        }
        auto existing = m_connections.find(id);
        if (existing != m_connections.end()) {
            // A repeated id within one document replaces the earlier entry, while an id from a
            // former load is refused. Deleting is possible here because sources are created after
            // this loop, so none can point to a connection made in this call.
            if (!loadedHere.count(id)) {
                m_lastError = "Database id \"" + id + "\" is already loaded.";
                return vgs::eConfigurationError;
            }
            delete existing->second;
            m_connections.erase(existing);
        }
        auto* connection = new CDbConnection;
        connection->SetConnectionDes(des);
        m_connections[id] = connection;
        loadedHere.insert(id);
    }

    XMLNode sources = configuration.getChildNode("VectorDataSources");
    for (int i = 0, count = sources.nChildNode("VectorSource"); i < count; ++i) {
        XMLNode element = sources.getChildNode("VectorSource", i);
        std::string id;
        std::string databaseId;
        std::string tableName;
        if (!attributeOf(element, "id", id))
            return vgs::eMissingParameter;
        // Unlike a database, a source is never replaced, whether its id comes from this document
        // or an earlier load.
        if (m_sources.count(id)) {
            m_lastError = "Vector source id \"" + id + "\" is already loaded.";
            return vgs::eConfigurationError;
        }
        if (!attributeOf(element, "databaseId", databaseId))
            return vgs::eMissingParameter;
        // The connection may also come from an earlier load.
        auto connection = m_connections.find(databaseId);
        if (connection == m_connections.end())
            return vgs::eConnectionNotFound;
        if (!attributeOf(element, "tableName", tableName))
            return vgs::eMissingParameter;

        std::vector<std::string> filters;
        // UnionFilterString elements win: with at least one of them, the filterString attribute is
        // not read.
        const int unionCount = element.nChildNode("UnionFilterString");
        for (int k = 0; k < unionCount; ++k)
            filters.push_back(element.getChildNode("UnionFilterString", k).getAttribute("filterString"));
        std::string single;
        const bool hasSingle = unionCount == 0 && attributeOf(element, "filterString", single);
        if (hasSingle)
            filters.push_back(single);
        // Each filter must pass on its own before the source exists, so a refused filter leaves
        // the source unregistered.
        for (const std::string& filter : filters) {
            std::string reason;
            if (!SqlCondition::IsSingleCondition(filter, reason)) {
                m_lastError = "Vector source \"" + id + "\": filter string is not a single condition (" + reason + ")";
                return vgs::eConfigurationError;
            }
        }

        // The unique_ptr frees the source should one of the setters throw. The map takes it over
        // at the end of the pass.
        auto source = std::make_unique<CVectorSource>(connection->second, tableName);
        if (unionCount > 0) {
            // These pointers lead into the strings of filters, which must stay unchanged until
            // SetFilterStrings returns.
            std::vector<const char*> texts;
            for (const std::string& filter : filters)
                texts.push_back(filter.c_str());
            source->SetFilterStrings(texts);
        } else if (hasSingle) {
            source->SetFilterString(single.c_str());
        }
        std::string text;
        if (attributeOf(element, "additionalFilterString", text)) {
            const vgs::EError templateResult = source->SetAdditionalFilterString(text.c_str());
            if (templateResult != vgs::eNoError) {
                result = templateResult;
                m_lastError = source->GetLastErrorMsg();
            }
        }
        if (attributeOf(element, "maxBounds", text)) {
            GeoRect bounds;
            // Unreadable bounds are passed on as null, never as a half-read rectangle.
            source->SetMaxBounds(readFourNumbers(text, bounds) ? &bounds : nullptr);
        }
        if (attributeOf(element, "srid", text))
            source->SetProjection(text.c_str());
        m_sources[id] = source.release();
    }
    return result;
}

CVectorSource* CGeoVectorServer::GetVectorSource(const char* id, vgs::EError* error)
{
    m_lastError.clear();
    auto found = id ? m_sources.find(id) : m_sources.end();
    if (found == m_sources.end()) {
        if (error)
            *error = vgs::eSourceNotFound;
        return nullptr;
    }
    if (error)
        *error = vgs::eNoError;
    return found->second;
}

// The result covers every source, also when an id is given: the id merely picks the source whose
// projection the result is expressed in. Without one, the first source in the map sets it. If a
// later source fails, out holds the union gathered so far.
vgs::EError CGeoVectorServer::GetTotalBounds(GeoRect& out, const char* id)
{
    m_lastError.clear();
    if (m_sources.empty())
        return vgs::eConfigurationError;
    auto first = m_sources.begin();
    if (id) {
        first = m_sources.find(id);
        if (first == m_sources.end())
            return vgs::eSourceNotFound;
    }
    const mrc::CProjection* reference = first->second->GetProjection();
    vgs::EError result = first->second->GetBounds(out);
    m_lastError = first->second->GetLastErrorMsg();
    if (result != vgs::eNoError)
        return result;
    for (auto it = m_sources.begin(); it != m_sources.end(); ++it) {
        if (it == first)
            continue;
        GeoRect bounds;
        result = it->second->GetBounds(bounds);
        m_lastError = it->second->GetLastErrorMsg();
        if (result != vgs::eNoError)
            return result;
        const mrc::CProjection* projection = it->second->GetProjection();
        // Two points with a step of 2 doubles, (x0, y0) and (x1, y1), so GeoRect has to keep these
        // four members in that order without gaps. If either projection is absent, the numbers are
        // joined as they are.
        if (reference && projection)
            projection->ProjToProj(*reference, &bounds.x0, &bounds.y0, 2, 2);
        // Joining 0, 0, 10, 10 with 5, -5, 20, 8 gives 0, -5, 20, 10.
        out.x0 = std::min(out.x0, bounds.x0);
        out.y0 = std::min(out.y0, bounds.y0);
        out.x1 = std::max(out.x1, bounds.x1);
        out.y1 = std::max(out.y1, bounds.y1);
    }
    return vgs::eNoError;
}
