/*
 * Turns a connection description into lines of key=value text and back. The parsing constructor
 * walks the text line by line and fills one member for each key it knows, while ToString writes
 * the same keys in a fixed order. Text from ToString can therefore be fed to the constructor
 * again, with the password coming back empty.
 */
#include <FeatureBase/DbConnectionDes.h>

#include <cstdlib>
#include <sstream>

namespace {

// A decimal integer at the front of text, 0 when none can be read.
int leadingInteger(const std::string& text)
{
    return static_cast<int>(std::strtol(text.c_str(), nullptr, 10));
}

bool takeValue(const std::string& line, const char* key, std::string& value)
{
    const std::string prefix(key);
    if (line.compare(0, prefix.size(), prefix) != 0)
        return false;
    value = line.substr(prefix.size());
    return true;
}

}  // namespace

// Unknown lines are skipped and a repeated key overwrites the earlier value. A key has to start
// its line: a blank in front makes the line unknown.
SDbConnectionDes::SDbConnectionDes(const std::string& text)
{
    std::istringstream in(text);
    std::string line;
    std::string value;
    while (std::getline(in, line)) {
        if (takeValue(line, "name=", value))
            name = value;
        else if (takeValue(line, "host=", value))
            host = value;
        else if (takeValue(line, "database=", value))
            database = value;
        else if (takeValue(line, "username=", value))
            username = value;
        else if (takeValue(line, "password=", value))
            password = value;
        else if (takeValue(line, "port=", value))
            port = leadingInteger(value);
        else if (takeValue(line, "format=", value))
            format = static_cast<EDbFormat>(leadingInteger(value));
    }
}

std::string SDbConnectionDes::ToString() const
{
    // The password stays out of every text that may be stored or shown.
    return "name=" + name + "\nhost=" + host + "\ndatabase=" + database + "\nusername=" + username +
           "\npassword=\nport=" + std::to_string(port) + "\nformat=" + std::to_string(static_cast<int>(format));
}

// The name takes no part, so two descriptions of one database under different names compare equal.
bool SDbConnectionDes::operator==(const SDbConnectionDes& other) const
{
    return host == other.host && database == other.database && username == other.username &&
           password == other.password && port == other.port && format == other.format;
}

// The name survives a reset.
void SDbConnectionDes::Reset()
{
    host.clear();
    database.clear();
    username.clear();
    password.clear();
    port = -1;
    format = eFormatUndefined;
}
