#pragma once
// A fresh folder below the system's temporary folder, removed with everything
// in it at the end; header only, so fuzz targets and benchmarks use it too.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>

namespace TestSupport {

class TempFolder {
public:
    // `stem` names the folder's owner ("radarsetup" -> /tmp/radarsetup-XXXXXX).
    explicit TempFolder(const std::string& stem = "gpr-test")
    {
        std::string pattern = (std::filesystem::temp_directory_path() / (stem + "-XXXXXX")).string();
        if (::mkdtemp(pattern.data()))
            _path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        if (!_path.empty())
            std::filesystem::remove_all(_path, ignored);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Empty when the folder could not be made.
    const std::string& path() const { return _path; }
    std::filesystem::path dir() const { return _path; }
    // A path inside the folder.
    std::string file(const std::string& name) const { return _path + "/" + name; }
    // The path as a wide string, as the readers of project files take it.
    std::wstring wide() const { return std::wstring(_path.begin(), _path.end()); }
    // The folder as a text prefix ending with a separator.
    std::wstring prefix() const { return dir().wstring() + L"/"; }

    // Writes `content` to `name` inside the folder (making its folders).
    std::filesystem::path write(const std::string& name, const std::string& content) const
    {
        const std::filesystem::path target = dir() / name;
        std::error_code ignored;
        std::filesystem::create_directories(target.parent_path(), ignored);
        std::ofstream(target, std::ios::binary | std::ios::trunc) << content;
        return target;
    }

private:
    std::string _path;
};

// The whole content of a file; empty when it cannot be read.
inline std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace TestSupport
