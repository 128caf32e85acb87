#pragma once
// PathKit: the path and URL helpers of the map stack. Not exported: every
// library that needs them links this static library privately, and its
// hidden symbols stay inside that library.
//
// Names are narrow byte strings: plain paths ("/data/x.tif"), Windows-style
// paths as stored in older files ("C:\maps\a.tif"), double-slash paths
// ("//srv/x") and web addresses ("http:", "https:"). After normalisation
// only "/" separates.
//
// Absolute names: "http:", "https:", "file:/", a drive letter ("C:"), two
// backslashes, two slashes, and on this system a leading "/". Full paths are
// resolved lexically (no links followed) and are at most PATH_MAX bytes.
//
// No state lives between calls; every operation may run on any thread. The
// ones that resolve a relative name depend on the current folder.

#include <string>
#include <vector>

namespace PathKit {

// The longest full path the helpers produce, terminating NUL included.
std::size_t MaxPathLength();

bool IsAbsolutePathOrUrl(const std::string& path);
// Longer than 10 characters and beginning with "http:" or "https:" (case-sensitive).
bool IsHttpUrl(const std::string& path);
// Every '\' up to the NUL becomes '/', in place.
void BackslashesToSlashes(char* buffer);
// Backslashes become '/', and every run of '/' one '/', except the "//"
// after a web address's scheme. Returns path.
std::string& NormalizeUrlPath(std::string& path);
// Runs of '/' or '\' become one '/', up to the end or an embedded NUL; an
// "http://" or "https://" prefix of a web address is kept. out may be source.
void NormalizeSlashes(const std::string& source, std::string& out);
// NormalizeSlashes in place, then a '/' appended to a non-empty name that
// does not end with a separator.
void EnsureTrailingSlash(std::string& path);

// Folder (up to and including the last '/') and file of the normalised
// path; false without a '/', the file then receiving the path unchanged and
// the folder left as it was. Either output may be null.
bool SplitPath(const std::string& path, std::string* folder, std::string* file);
// Base name and extension (without its dot) of the file part. Answers
// SplitPath's result (false also for a null path, which writes nothing).
bool SplitFileName(const char* path, std::string* base, std::string* extension);
// The same into caller buffers of the given sizes. An output that does not
// fit receives an empty text (when its size allows even that) and the call
// answers false; nothing is written past a buffer.
bool SplitFileName(const char* path, char* base, std::size_t baseSize, char* extension, std::size_t extensionSize);
// Base and extension with its dot; the extension starts at the last '.'
// after the last separator. False (nothing but the emptied extension
// written) when the path is an existing folder.
bool SplitExtension(const std::string& path, std::string* base, std::string* extension);
// Replaces the extension by the given one (".prj"); an empty one removes
// it; an equal one ignoring case leaves the path. False for a folder.
bool EnsureExtension(std::string& path, const std::string& extension);

// Components between '/' (empty ones dropped); a web address's scheme with
// its "//" stays glued to the first. Backslashes are not separators here.
void SplitUrlComponents(const std::string& path, std::vector<std::string>& components);
// The folders from the root of an absolute folder path (ending with '/'),
// each ending with '/': "/" "tmp/" "a/" or "C:/" "maps/". False for a
// relative name or one whose full path does not end with '/'.
bool SplitFolderChain(const std::string& path, std::vector<std::string>& chain);
// Creates the folder and every missing parent; false at the first level
// that cannot be made (those made before stay) or for a relative name.
bool CreateDirectoryTree(const std::string& path);
// Copies the source folder's entries into the destination, recursively,
// creating the destination when missing. A file that already exists at the
// destination fails the copy at that entry; entries copied before it stay.
bool CopyFolderTree(const char* source, const char* destination);
// Resolves a relative path against an absolute base (a folder, a drive, a
// web address or a double-slash name ending with a separator); false for a
// relative base. An absolute path stays as it is.
bool MakeAbsolutePath(const std::string& base, std::string& path);

// The path resolved against the current folder (lexically: "." and ".."
// removed, never above the root), with '/' separators, into a buffer of
// bufferSize bytes; false when it does not fit. A drive-letter or
// double-slash name counts as rooted already.
bool GetFullPathBuffer(const char* path, char* buffer, std::size_t bufferSize);
bool GetFullPathBuffer(const std::string& path, std::string& out);
// Appends the folder's entries (not "." and ".."), in byte order so that the
// result does not depend on the file system; false when the folder is missing,
// is not a folder or cannot be read to the end.
bool ListFolderNames(const std::string& folder, std::vector<std::string>& names);
// At least two characters, the second a ':'.
bool HasDriveLetter(const std::string& path);

// Deletes one file; whether it was deleted.
bool DeleteFileAt(const std::string& file);
// Deletes the folder with everything in it; with deleteFolder false the
// folder is made again, empty. False when it is missing or cannot be deleted.
bool DeleteFolderTree(const char* folder, bool deleteFolder);

}  // namespace PathKit
