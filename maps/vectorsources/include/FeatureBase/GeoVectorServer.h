#pragma once
// CGeoVectorServer: named connections and vector sources from an XML
// configuration ("DatabaseResources" with "Database" elements,
// "VectorDataSources" with "VectorSource" elements; names matched without
// regard to case). The server owns all it registered. An id that an earlier
// LoadConfig registered is not replaced (12): its sources stay valid.
// Filter strings of the configuration must be single conditions (12
// otherwise). Passwords are read, never written.
//
// Results are vgs::EError codes with a last-error text; nothing is thrown.
// No locks; one thread at a time.

#include <FeatureBase/FeatureBaseExport.h>
#include <FeatureBase/VgsError.h>
#include <Mercaton/GeoRect.h>

#include <map>
#include <string>

class CDbConnection;
class CVectorSource;
class XMLNode;

class FEATUREBASE_EXPORT CGeoVectorServer {
public:
    CGeoVectorServer() = default;
    CGeoVectorServer(const CGeoVectorServer&) = delete;
    CGeoVectorServer& operator=(const CGeoVectorServer&) = delete;
    virtual ~CGeoVectorServer();

    // Starts the projection library with its data folder: 0, or 11 when it fails.
    static vgs::EError InitMercaton(const char* projectionFolder);

    // A connected connection (error 0), the connection whose open failed
    // (error 1; no reference held), or null (error 3).
    virtual CDbConnection* GetDbConnection(const char* id, vgs::EError* error = nullptr);
    virtual vgs::EError ReleaseDbConnection(const char* id);
    virtual vgs::EError LoadConfig(const XMLNode& configuration);

    // Owned by the server; null with error 4.
    CVectorSource* GetVectorSource(const char* id, vgs::EError* error = nullptr);
    // The union of every source's bounds in the projection of the first
    // (the source of that id, or the smallest id).
    vgs::EError GetTotalBounds(GeoRect& out, const char* id = nullptr);
    const std::string& GetLastErrorMsg() const { return m_lastError; }

private:
    std::map<std::string, CDbConnection*> m_connections;
    std::map<std::string, CVectorSource*> m_sources;
    std::string m_lastError;
};
