#include <PathKit/PathKit.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace PathKit {

namespace {

bool pathStartsWith(const std::string& s, const char* prefix)
{
    return s.compare(0, std::strlen(prefix), prefix) == 0;
}

bool pathIsSeparator(char c) { return c == '/' || c == '\\'; }

bool pathIsFolder(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::is_directory(path, ec);
}

bool pathExists(const std::string& path)
{
    std::error_code ec;
    return !path.empty() && fs::exists(path, ec);
}

// "/" followed by rest, with "." and ".." removed lexically (never above
// the root) and runs of '/' made one; a trailing '/' stays.
std::string pathLexicalRooted(const std::string& rest)
{
    std::string normal = fs::path("/" + rest).lexically_normal().generic_string();
    if (normal.empty() || normal[0] != '/')
        normal.insert(normal.begin(), '/');
    return normal;
}

// The root of an absolute name, as it leads the full path, and the length
// of the name it stands for.
bool pathSplitRoot(const std::string& s, std::string& root, std::size_t& skip)
{
    if (pathStartsWith(s, "http://") || pathStartsWith(s, "https://") || pathStartsWith(s, "file://")) {
        skip = s.find("//") + 2;
        root = s.substr(0, skip);
        return true;
    }
    if (s.size() >= 2 && s[1] == ':') {
        root = s.substr(0, 2) + "/";
        skip = 2;
        return true;
    }
    if (s.size() >= 2 && pathIsSeparator(s[0]) && pathIsSeparator(s[1])) {
        root = "//";
        skip = 2;
        return true;
    }
    if (!s.empty() && s[0] == '/') {
        root = "/";
        skip = 1;
        return true;
    }
    return false;
}

std::string pathFull(const std::string& input, bool& ok)
{
    ok = false;
    std::string s = input;
    std::replace(s.begin(), s.end(), '\\', '/');
    if (s.empty())
        return {};
    std::string root;
    std::size_t skip = 0;
    if (!pathSplitRoot(s, root, skip)) {
        char cwd[PATH_MAX];
        if (!::getcwd(cwd, sizeof cwd))
            return {};
        s = std::string(cwd) + "/" + s;
        root = "/";
        skip = 1;
    }
    const std::string rest = pathLexicalRooted(s.substr(skip));
    ok = true;
    return root + rest.substr(1);
}

}  // namespace

std::size_t MaxPathLength() { return PATH_MAX; }

bool IsAbsolutePathOrUrl(const std::string& path)
{
    const std::size_t n = path.size();
    if (n >= 5 && pathStartsWith(path, "http:"))
        return true;
    if (n >= 6 && pathStartsWith(path, "https:"))
        return true;
    if (n >= 6 && pathStartsWith(path, "file:/"))
        return true;
    if (n >= 2 && (path[1] == ':' || pathStartsWith(path, "\\\\") || pathStartsWith(path, "//")))
        return true;
    // This system's own absolute paths.
    return n >= 1 && path[0] == '/';
}

bool IsHttpUrl(const std::string& path)
{
    return path.size() > 10 && (pathStartsWith(path, "http:") || pathStartsWith(path, "https:"));
}

void BackslashesToSlashes(char* buffer)
{
    if (!buffer)
        return;
    for (char* p = buffer; *p; ++p)
        if (*p == '\\')
            *p = '/';
}

std::string& NormalizeUrlPath(std::string& path)
{
    std::replace(path.begin(), path.end(), '\\', '/');
    std::string prefix;
    std::string rest = path;
    if (IsHttpUrl(path)) {
        const std::size_t at = path.find("//");
        if (at != std::string::npos) {
            prefix = path.substr(0, at + 2);
            rest = path.substr(at + 2);
        }
    }
    std::string collapsed;
    collapsed.reserve(rest.size());
    for (char c : rest) {
        if (c == '/' && !collapsed.empty() && collapsed.back() == '/')
            continue;
        collapsed.push_back(c);
    }
    path = prefix + collapsed;
    return path;
}

void NormalizeSlashes(const std::string& source, std::string& out)
{
    std::size_t k = 0;
    if (IsHttpUrl(source)) {
        if (pathStartsWith(source, "http://"))
            k = 7;
        else if (pathStartsWith(source, "https://"))
            k = 8;
    }
    std::string result = source.substr(0, k);
    for (std::size_t i = k; i < source.size() && source[i] != '\0'; ++i) {
        const char c = source[i];
        if (pathIsSeparator(c)) {
            if (result.empty() || result.back() != '/')
                result.push_back('/');
        } else {
            result.push_back(c);
        }
    }
    out = result;
}

void EnsureTrailingSlash(std::string& path)
{
    NormalizeSlashes(path, path);
    if (!path.empty() && !pathIsSeparator(path.back()))
        path.push_back('/');
}

bool SplitPath(const std::string& path, std::string* folder, std::string* file)
{
    std::string copy = path;
    NormalizeUrlPath(copy);
    const std::size_t p = copy.rfind('/');
    if (p == std::string::npos) {
        if (file)
            *file = path;
        return false;
    }
    if (folder)
        *folder = copy.substr(0, p + 1);
    if (file)
        *file = copy.substr(p + 1);
    return true;
}

bool SplitFileName(const char* path, std::string* base, std::string* extension)
{
    if (!path)
        return false;
    std::string normal = path;
    NormalizeUrlPath(normal);
    std::string file;
    const bool result = SplitPath(normal, nullptr, &file);
    const std::size_t dot = file.rfind('.');
    if (dot == std::string::npos) {
        if (base)
            *base = file;
        if (extension)
            extension->clear();
    } else {
        if (base)
            *base = file.substr(0, dot);
        if (extension)
            *extension = file.substr(dot + 1);
    }
    return result;
}

bool SplitFileName(const char* path, char* base, std::size_t baseSize, char* extension, std::size_t extensionSize)
{
    std::string b, e;
    if (!path)
        return false;
    bool result = SplitFileName(path, &b, &e);
    auto put = [&result](char* buffer, std::size_t size, const std::string& text) {
        if (!buffer)
            return;
        if (text.size() < size) {
            std::memcpy(buffer, text.c_str(), text.size() + 1);
        } else {
            if (size > 0)
                buffer[0] = '\0';
            result = false;
        }
    };
    put(base, baseSize, b);
    put(extension, extensionSize, e);
    return result;
}

bool SplitExtension(const std::string& path, std::string* base, std::string* extension)
{
    if (extension)
        extension->clear();
    if (pathIsFolder(path))
        return false;
    std::size_t start = path.rfind('.');
    const std::size_t separator = path.find_last_of("/\\");
    if (start == std::string::npos || (separator != std::string::npos && separator > start))
        start = path.size();
    if (base)
        *base = path.substr(0, start);
    if (extension)
        *extension = path.substr(start);
    return true;
}

bool EnsureExtension(std::string& path, const std::string& extension)
{
    std::string base, current;
    if (pathIsFolder(path) || !SplitExtension(path, &base, &current))
        return false;
    if (extension.empty()) {
        path = base;
        return true;
    }
    const bool same = current.size() == extension.size() &&
                      std::equal(current.begin(), current.end(), extension.begin(), [](char a, char b) {
                          return std::tolower(static_cast<unsigned char>(a)) ==
                                 std::tolower(static_cast<unsigned char>(b));
                      });
    if (same)
        return true;
    path = base + (extension[0] == '.' ? "" : ".") + extension;
    return true;
}

void SplitUrlComponents(const std::string& path, std::vector<std::string>& components)
{
    components.clear();
    std::size_t i = 0;
    std::string current;
    if (IsHttpUrl(path)) {
        if (pathStartsWith(path, "http://"))
            current = "http://";
        else if (pathStartsWith(path, "https://"))
            current = "https://";
        i = current.size();
    }
    const std::size_t n = path.size();
    while (i < n) {
        while (i < n && path[i] == '/')
            ++i;
        while (i < n && path[i] != '/')
            current.push_back(path[i++]);
        if (!current.empty())
            components.push_back(current);
        current.clear();
    }
    if (!current.empty())
        components.push_back(current);
}

bool SplitFolderChain(const std::string& path, std::vector<std::string>& chain)
{
    if (!IsAbsolutePathOrUrl(path))
        return false;
    std::string full;
    if (!GetFullPathBuffer(path, full) || full.empty() || full.back() != '/')
        return false;
    SplitUrlComponents(full, chain);
    for (std::string& component : chain)
        if (component.back() != '/')
            component.push_back('/');
    // A rooted or double-slash path keeps its root, so that joining the
    // chain gives the path again.
    if (pathStartsWith(full, "//"))
        chain.insert(chain.begin(), "//");
    else if (full[0] == '/')
        chain.insert(chain.begin(), "/");
    return true;
}

bool CreateDirectoryTree(const std::string& path)
{
    if (pathIsFolder(path))
        return true;
    std::string withSlash = path + "/";
    NormalizeUrlPath(withSlash);
    std::vector<std::string> chain;
    if (!SplitFolderChain(withSlash, chain))
        return false;
    std::string joined;
    for (const std::string& component : chain) {
        joined += component;
        if (pathIsFolder(joined))
            continue;
        // Another thread or process may make the same folder meanwhile:
        // what counts is that it is there.
        std::error_code ec;
        fs::create_directory(joined, ec);
        if (!pathIsFolder(joined))
            return false;
    }
    return true;
}

bool CopyFolderTree(const char* source, const char* destination)
{
    if (!source || !destination)
        return false;
    std::vector<std::string> names;
    ListFolderNames(source, names);
    if (names.empty())
        return true;
    const std::string to = destination;
    if (!pathExists(to))
        CreateDirectoryTree(to);
    if (!pathIsFolder(to))
        return false;
    for (const std::string& name : names) {
        if (name == "." || name == "..")
            continue;
        std::string from = std::string(source) + "\\" + name;
        std::string into = to + "\\" + name;
        NormalizeSlashes(from, from);
        NormalizeSlashes(into, into);
        if (pathIsFolder(from)) {
            EnsureTrailingSlash(from);
            EnsureTrailingSlash(into);
            if (!CopyFolderTree(from.c_str(), into.c_str()))
                return false;
        } else {
            // Fails when the destination exists: nothing is overwritten.
            std::error_code ec;
            if (!fs::copy_file(from, into, fs::copy_options::none, ec) || ec)
                return false;
        }
    }
    return true;
}

bool MakeAbsolutePath(const std::string& base, std::string& path)
{
    if (!IsAbsolutePathOrUrl(base))
        return false;
    if (IsAbsolutePathOrUrl(path))
        return true;
    const bool rootedHere = !base.empty() && base[0] == '/' && (base.size() < 2 || base[1] != '/');
    if (HasDriveLetter(base) || rootedHere) {
        std::string full;
        if (!GetFullPathBuffer(base + "/" + path, full))
            return false;
        path = full;
        return true;
    }
    const std::string text = base + path;
    const std::size_t at = text.find("://");
    const std::size_t schemeLength = at == std::string::npos ? 2 : at + 3;
    const std::string scheme = text.substr(0, schemeLength);
    std::string remainder = text.substr(schemeLength);
    std::replace(remainder.begin(), remainder.end(), '\\', '/');
    const std::string resolved = pathLexicalRooted(remainder);
    if (resolved.size() >= MaxPathLength())
        return false;
    path = scheme + resolved.substr(1);
    return true;
}

bool GetFullPathBuffer(const std::string& path, std::string& out)
{
    bool ok = false;
    std::string full = pathFull(path, ok);
    if (!ok || full.size() + 1 > MaxPathLength())
        return false;
    out = full;
    return true;
}

bool GetFullPathBuffer(const char* path, char* buffer, std::size_t bufferSize)
{
    if (!path || !buffer)
        return false;
    std::string full;
    if (!GetFullPathBuffer(std::string(path), full) || full.size() + 1 > bufferSize)
        return false;
    std::memcpy(buffer, full.c_str(), full.size() + 1);
    BackslashesToSlashes(buffer);
    return true;
}

bool ListFolderNames(const std::string& folder, std::vector<std::string>& names)
{
    if (!pathIsFolder(folder))
        return false;
    std::vector<std::string> found;
    std::error_code ec;
    bool complete = true;
    fs::directory_iterator it(folder, ec);
    if (ec)
        complete = false;
    for (; complete && it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) {
            complete = false;
            break;
        }
        std::string name = it->path().filename().string();
        if (name == "." || name == "..")
            continue;
        found.push_back(NormalizeUrlPath(name));
    }
    if (ec)
        complete = false;
    std::sort(found.begin(), found.end());
    names.insert(names.end(), found.begin(), found.end());
    return complete;
}

bool HasDriveLetter(const std::string& path) { return path.size() >= 2 && path[1] == ':'; }

bool DeleteFileAt(const std::string& file)
{
    std::error_code ec;
    if (file.empty() || fs::is_directory(file, ec))
        return false;
    return fs::remove(file, ec) && !ec;
}

bool DeleteFolderTree(const char* folder, bool deleteFolder)
{
    if (!folder || !pathIsFolder(folder))
        return false;
    std::error_code ec;
    fs::remove_all(folder, ec);
    if (ec)
        return false;
    if (!deleteFolder) {
        std::string again = folder;
        if (!CreateDirectoryTree(again))
            fs::create_directories(again, ec);
    }
    return true;
}

}  // namespace PathKit
