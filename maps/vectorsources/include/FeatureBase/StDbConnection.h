#pragma once
// StDbConnection: one reference of a connection for a scope: taken at
// construction (Connect), given back at the end unless passed on.

#include <FeatureBase/DbConnection.h>

#include <string>

class FEATUREBASE_EXPORT StDbConnection {
public:
    explicit StDbConnection(CDbConnection* connection);
    StDbConnection(const StDbConnection& other);
    StDbConnection& operator=(const StDbConnection& other);
    ~StDbConnection();

    bool IsConnected(std::string* error = nullptr) const;
    // Gives the reference back now; the holder then refers to nothing.
    void Disconnect();
    // Forgets the connection without giving the reference back: it passes to the caller.
    void ReleaseConnection();

private:
    CDbConnection* m_connection = nullptr;
    std::string m_error;
    bool m_holds = false;  // this holder took a reference
};
