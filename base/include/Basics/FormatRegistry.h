#pragma once
// One registration record per file format, in the manner of GDAL's drivers:
// each format registers itself once with its name, extensions, an identify
// test on the file's first bytes, its read and write functions and its
// capabilities; callers look a format up (by name, extension or content)
// and never switch on names. Records keep their registration order, which
// decides between two formats that both claim a file.

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace QRN {

// Capability flags; a library adds its own from FormatOwnCapability upwards.
enum FormatCapability : unsigned {
    FormatCanRead = 1u << 0,
    FormatCanWrite = 1u << 1,
    FormatOwnCapability = 1u << 8,
};

// `Document` is what the library's readers build and its writers store; a
// library whose readers add to a document it already holds, or take
// options, gives its own read and write function types.
template <class Document, class ReadFunction = std::function<Document(const std::string& path)>,
          class WriteFunction = std::function<void(const Document& document, const std::string& path)>>
struct FormatRecord {
    std::string name;
    // Lower case, without the dot ("dxf", "tar.gz").
    std::vector<std::string> extensions;
    // Whether the first bytes of a file (at most FormatRegistry::probeSize)
    // belong to this format; empty when the format has no signature.
    std::function<bool(const unsigned char* bytes, std::size_t size)> identify;
    ReadFunction read;
    WriteFunction write;
    unsigned capabilities = 0;

    bool can(unsigned capability) const { return (capabilities & capability) == capability; }
};

template <class Document, class ReadFunction = std::function<Document(const std::string& path)>,
          class WriteFunction = std::function<void(const Document& document, const std::string& path)>>
class FormatRegistry {
public:
    using Record = FormatRecord<Document, ReadFunction, WriteFunction>;
    // How many first bytes an identify test is given.
    static constexpr std::size_t probeSize = 1024;

    // Registers a format; a second format of the same name is refused, as is
    // a capability without its function.
    void add(Record record)
    {
        if (record.name.empty())
            throw std::invalid_argument("format without a name");
        if (byName(record.name))
            throw std::invalid_argument("format registered twice: " + record.name);
        if ((record.can(FormatCanRead) && !record.read) || (record.can(FormatCanWrite) && !record.write))
            throw std::invalid_argument("format " + record.name + " claims a capability it has no function for");
        for (std::string& extension : record.extensions)
            extension = lower(extension);
        m_records.push_back(std::move(record));
    }

    // In registration order.
    const std::vector<Record>& records() const { return m_records; }

    const Record* byName(const std::string& name) const
    {
        for (const Record& record : m_records)
            if (record.name == name)
                return &record;
        return nullptr;
    }

    // The first format registered for the path's extension (case-insensitive;
    // the longest extension that the name ends with wins, "tar.gz" over "gz").
    const Record* byExtension(const std::string& path) const
    {
        const std::string name = lower(fileName(path));
        const Record* best = nullptr;
        std::size_t bestLength = 0;
        for (const Record& record : m_records) {
            for (const std::string& extension : record.extensions) {
                if (extension.empty() || extension.size() + 1 > name.size() || extension.size() <= bestLength)
                    continue;
                if (name.compare(name.size() - extension.size(), extension.size(), extension) == 0
                    && name[name.size() - extension.size() - 1] == '.') {
                    best = &record;
                    bestLength = extension.size();
                }
            }
        }
        return best;
    }

    // The first format, in registration order, whose identify test claims
    // these bytes.
    const Record* identify(const unsigned char* bytes, std::size_t size) const
    {
        const std::size_t probed = std::min(size, probeSize);
        for (const Record& record : m_records)
            if (record.identify && record.identify(bytes, probed))
                return &record;
        return nullptr;
    }

    // The format of a file: by its first bytes, else by its extension among
    // the formats without a signature. Null for an unreadable file.
    const Record* identifyFile(const std::string& path) const
    {
        std::ifstream in(path, std::ios::binary);
        if (!in)
            return nullptr;
        std::vector<unsigned char> head(probeSize);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        head.resize(static_cast<std::size_t>(in.gcount()));
        if (const Record* record = identify(head.data(), head.size()))
            return record;
        const Record* record = byExtension(path);
        return record && !record->identify ? record : nullptr;
    }

private:
    static std::string lower(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return text;
    }
    static std::string fileName(const std::string& path)
    {
        const std::size_t slash = path.find_last_of('/');
        return slash == std::string::npos ? path : path.substr(slash + 1);
    }

    std::vector<Record> m_records;
};

}  // namespace QRN
