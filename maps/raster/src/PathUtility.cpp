/*
 * Handles paths in two ways: as plain text, for tidying separators, splitting and testing for
 * absolute paths, and on disk through std::filesystem, for making and deleting files and folders.
 * The disk calls use error codes and report failure as false. IsRootFolder builds on MakeFullPath
 * and SplitPath.
 */
#include <PixStore/PathUtility.h>

#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace pxs {
namespace {

// Gives 7 or 8 for a lower-case web prefix and 0 otherwise, so callers can keep its double slash
// intact.
size_t pathUrlPrefixLength(const std::string& path)
{
    for (const char* prefix : {"http://", "https://"})
        if (path.compare(0, std::char_traits<char>::length(prefix), prefix) == 0)
            return std::char_traits<char>::length(prefix);
    return 0;
}

}  // namespace

// Turns runs of either slash into one '/', so a//b\c becomes a/b/c. The text is built apart from
// out, which may therefore be the same string as path.
void CollapseSeparators(std::string& out, const std::string& path)
{
    const size_t keep = pathUrlPrefixLength(path);
    std::string result = path.substr(0, keep);
    bool lastWasSeparator = false;
    for (size_t i = keep; i < path.size(); ++i) {
        const char c = path[i];
        if (c == '/' || c == '\\') {
            if (!lastWasSeparator)
                result += '/';
            lastWasSeparator = true;
        } else {
            result += c;
            lastWasSeparator = false;
        }
    }
    out = result;
}

bool CreateFolderPath(const std::string& folder)
{
    if (folder.empty())
        return false;
    std::error_code ec;
    if (fs::is_directory(folder, ec))
        return true;
    fs::path built;
    for (const fs::path& part : fs::path(folder)) {
        built /= part;
        // A trailing slash yields an empty last part, which must not be created.
        if (part.empty() || fs::is_directory(built, ec))
            continue;
        // The second test accepts a folder that somebody else created in the meantime.
        if (!fs::create_directory(built, ec) && !fs::is_directory(built, ec))
            return false;
    }
    return fs::is_directory(folder, ec);
}

bool DeleteFileAt(const std::string& file)
{
    std::error_code ec;
    // The link itself is examined, not its target, so a symbolic link is refused.
    return fs::is_regular_file(fs::symlink_status(file, ec)) && fs::remove(file, ec);
}

bool DeleteFolderTree(const char* folder, bool deleteFolder)
{
    if (!folder)
        return false;
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder, ec)))
        return false;
    fs::remove_all(folder, ec);
    if (ec)
        return false;
    // To empty a folder, the whole tree is removed and the folder is made anew.
    return deleteFolder || CreateFolderPath(folder);
}

bool IsAbsolutePath(const std::string& path)
{
    if (path.empty())
        return false;
    if (path[0] == '/')
        return true;
    if (path.size() >= 5 && path.compare(0, 5, "http:") == 0)
        return true;
    if (path.compare(0, 6, "https:") == 0)
        return true;
    return path.size() >= 6 && path.compare(0, 6, "file:/") == 0;
}

// Works on the text, so the path need not exist; out stays untouched on failure.
bool MakeFullPath(const std::string& path, std::string& out)
{
    if (path.empty())
        return false;
    std::error_code ec;
    const fs::path full = fs::absolute(path, ec);
    if (ec)
        return false;
    std::string text = full.lexically_normal().generic_string();
    if (text.size() > 1 && text.back() == '/')
        text.pop_back();
    out = text;
    return true;
}

void SplitPath(const std::string& path, std::vector<std::string>& parts)
{
    parts.clear();
    const size_t keep = pathUrlPrefixLength(path);
    std::string current = path.substr(0, keep);
    for (size_t i = keep; i < path.size(); ++i) {
        if (path[i] == '/') {
            if (!current.empty())
                parts.push_back(current);
            current.clear();
        } else {
            current += path[i];
        }
    }
    if (!current.empty())
        parts.push_back(current);
}

bool IsRootFolder(const std::string& folder)
{
    std::string full;
    if (!MakeFullPath(folder, full))
        return false;
    std::vector<std::string> parts;
    SplitPath(full, parts);
    // The root alone has no parts, since "/" splits into nothing.
    return parts.empty();
}

}  // namespace pxs
