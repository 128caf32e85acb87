#pragma once
// A fuzz input written to a fresh temporary file, for readers that take a
// path; the file is removed with the object.

#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

namespace TestSupport {

class FuzzInputFile {
public:
    // `stem` names the file ("/tmp/<stem>-XXXXXX<suffix>"); readers that
    // tell the format by the extension get it as `suffix`.
    FuzzInputFile(const std::uint8_t* data, std::size_t size, const std::string& stem,
                  const std::string& suffix = std::string())
        : _path("/tmp/" + stem + "-XXXXXX" + suffix), _suffix(suffix.size())
    {
        const int fd = ::mkstemps(_path.data(), static_cast<int>(suffix.size()));
        if (fd < 0) {
            _path.clear();
            return;
        }
        _written = size == 0 || ::write(fd, data, size) == static_cast<ssize_t>(size);
        ::close(fd);
    }
    ~FuzzInputFile()
    {
        if (!_path.empty())
            std::remove(_path.c_str());
    }
    FuzzInputFile(const FuzzInputFile&) = delete;
    FuzzInputFile& operator=(const FuzzInputFile&) = delete;

    // False when the file could not be made or written whole.
    explicit operator bool() const { return !_path.empty() && _written; }
    const char* path() const { return _path.c_str(); }
    // The path without the suffix, for readers that append the extension.
    std::string base() const { return _path.substr(0, _path.size() - _suffix); }

private:
    std::string _path;
    std::size_t _suffix = 0;
    bool _written = false;
};

}  // namespace TestSupport
