/*
 * Answers questions about program files and the system on Linux through the interface named Win32.
 * Product name and version are constants set at build time, so they are given only for the running
 * program and this library; any other file gets an empty string.
 */
#include <CoreRT/Win32.h>

#include <QString>
#include <QSysInfo>

#include <filesystem>
#include <system_error>
#include <vector>

#include <dlfcn.h>
#include <unistd.h>

namespace {

// Resolves symbolic links and relative parts, so two spellings of one file compare equal. A file
// that doesn't exist gives an empty path instead of an exception.
std::filesystem::path canonical(const std::string& file)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::canonical(file, error);
    return error ? std::filesystem::path() : path;
}

// The file of this library, as the dynamic loader knows it.
std::string libraryFileName()
{
    Dl_info info;
    // The address of a function in this library leads the loader to the library's file.
    if (::dladdr(reinterpret_cast<void*>(&Win32::productName), &info) && info.dli_fname)
        return info.dli_fname;
    return std::string();
}

// Whether `file` is a file of this build: the running program or this library.
bool isOfThisBuild(const std::string& file)
{
    if (file.empty())
        return false;
    const std::filesystem::path path = canonical(file);
    if (path.empty())
        return false;
    for (const std::string& own : {Win32::executableFileName(), libraryFileName()}) {
        const std::filesystem::path ownPath = canonical(own);
        // An own path that couldn't be resolved is empty and must not count as a match.
        if (!ownPath.empty() && ownPath == path)
            return true;
    }
    return false;
}

}  // namespace

namespace Win32 {

std::string productName(const std::string& file) { return isOfThisBuild(file) ? CORE_PRODUCT_NAME : std::string(); }

std::string fileVersion(const std::string& file) { return isOfThisBuild(file) ? CORE_FILE_VERSION : std::string(); }

std::string executableFileName()
{
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0)
            return std::string();
        // readlink adds no terminating zero and cuts silently. A result that fills the buffer may
        // be cut, so it is read again with twice the room: 256, 512 and so on.
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string systemName()
{
    // Matches names such as "x86_64" and "arm64"; "i386" counts as 32-bit.
    const bool wide = QSysInfo::currentCpuArchitecture().contains(QStringLiteral("64"));
    return (QSysInfo::prettyProductName() + (wide ? QStringLiteral(" 64-bit") : QStringLiteral(" 32-bit"))).toStdString();
}

}  // namespace Win32
