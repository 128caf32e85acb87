#include <FeatureBase/StDbConnection.h>

StDbConnection::StDbConnection(CDbConnection* connection) : m_connection(connection)
{
    m_holds = m_connection && m_connection->Connect(&m_error);
}

StDbConnection::StDbConnection(const StDbConnection& other) : m_connection(other.m_connection), m_error(other.m_error)
{
    m_holds = other.m_holds && m_connection->Connect(nullptr);
}

StDbConnection& StDbConnection::operator=(const StDbConnection& other)
{
    if (this != &other) {
        Disconnect();
        m_connection = other.m_connection;
        m_error = other.m_error;
        m_holds = other.m_holds && m_connection->Connect(nullptr);
    }
    return *this;
}

StDbConnection::~StDbConnection()
{
    Disconnect();
}

bool StDbConnection::IsConnected(std::string* error) const
{
    if (error)
        *error = m_error;
    return m_connection && m_connection->IsConnected();
}

void StDbConnection::Disconnect()
{
    // Only a reference this holder took is given back.
    if (m_holds && m_connection->IsConnected())
        m_connection->Disconnect();
    m_connection = nullptr;
    m_holds = false;
}

void StDbConnection::ReleaseConnection()
{
    m_connection = nullptr;
    m_holds = false;
    m_error.clear();
}
