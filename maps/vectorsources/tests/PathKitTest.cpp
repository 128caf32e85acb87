/*
 * Checks the path functions mostly through tables that pair an input with its expected result,
 * covering drive letters, server paths, POSIX paths and web addresses side by side. Most of the
 * tests work on text alone, while the folder tests build a small tree in a temporary folder and
 * compare what is on disk after each call. Steps in the folder test depend on earlier ones,
 * because the source tree is listed, copied and compared in turn. Many outputs start with a marker
 * such as "kept" or "?", which shows whether a call overwrote them or left them alone.
 */
#include <PathKit/PathKit.h>

#include <TestSupport/RunTool.h>
#include <TestSupport/TempFolder.h>

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>

using namespace PathKit;

namespace {

// Binary mode keeps the bytes as given, and an existing file is replaced.
void writeText(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

// A file that can't be opened reads as an empty string, just like an empty file, so existence has
// to be checked separately.
std::string readText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Relative paths resolve against the folder the test is run from, so their expected results are
// built at run time.
std::string cwd()
{
    char buffer[PATH_MAX];
    return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

}  // namespace

TEST(PathKit, Classification)
{
    struct Case {
        const char* path;
        bool absolute;
        bool http;
        bool drive;
    };
    // Web addresses and drive paths also count as absolute, but not the other way round: "http:"
    // is absolute without being a web address. For "file:" the slash after the colon decides.
    const Case cases[] = {
        {"C:", true, false, true},
        {"C:\\maps\\a.tif", true, false, true},
        {"\\\\srv\\share", true, false, false},
        {"//srv/x", true, false, false},
        {"/a/b", true, false, false},
        {"/", true, false, false},
        {"http:", true, false, false},
        {"http://abc", true, false, false},    // ten characters: not a web address
        {"http://abcd", true, true, false},    // eleven
        {"HTTP://abcdefgh", false, false, false},  // the scheme is case-sensitive
        {"https://host/a", true, true, false},
        {"file:/x", true, false, false},
        {"file:x", false, false, false},
        {"maps/a.tif", false, false, false},
        {"a", false, false, false},
        {"", false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IsAbsolutePathOrUrl(c.path), c.absolute) << c.path;
        EXPECT_EQ(IsHttpUrl(c.path), c.http) << c.path;
        EXPECT_EQ(HasDriveLetter(c.path), c.drive) << c.path;
    }
}

TEST(PathKit, Normalising)
{
    struct Case {
        const char* in;
        const char* url;    // NormalizeUrlPath
        const char* slash;  // NormalizeSlashes
        const char* trail;  // EnsureTrailingSlash
    };
    // Backslashes turn into slashes and runs of slashes shrink to one, except for the pair after
    // the web scheme. A server path is not spared: "//srv/x" becomes "/srv/x". Empty input stays
    // empty even in EnsureTrailingSlash, as a lone "/" would turn "no path" into the root.
    const Case cases[] = {
        {"C:\\maps\\\\cache\\", "C:/maps/cache/", "C:/maps/cache/", "C:/maps/cache/"},
        {"http://host.org//a///b", "http://host.org/a/b", "http://host.org/a/b", "http://host.org/a/b/"},
        {"https://host.org\\\\x//y", "https://host.org/x/y", "https://host.org/x/y", "https://host.org/x/y/"},
        {"a\\b/c", "a/b/c", "a/b/c", "a/b/c/"},
        {"//srv/x", "/srv/x", "/srv/x", "/srv/x/"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        std::string s = c.in;
        EXPECT_EQ(NormalizeUrlPath(s), c.url) << c.in;
        std::string out;
        NormalizeSlashes(c.in, out);
        EXPECT_EQ(out, c.slash) << c.in;
        std::string t = c.in;
        EnsureTrailingSlash(t);
        EXPECT_EQ(t, c.trail) << c.in;
    }
    // The conversion works in place, so it needs a writable array, not a pointer to a literal.
    char buffer[] = "C:\\a\\b";
    BackslashesToSlashes(buffer);
    EXPECT_STREQ(buffer, "C:/a/b");
}

TEST(PathKit, Splitting)
{
    std::string folder = "kept", file;
    EXPECT_TRUE(SplitPath("C:\\maps\\a.tif", &folder, &file));
    EXPECT_EQ(folder, "C:/maps/");
    EXPECT_EQ(file, "a.tif");
    folder = "kept";
    // False means that there is no folder part, not that the call did nothing: the file name is
    // still set, and only the folder output is left untouched.
    EXPECT_FALSE(SplitPath("a.tif", &folder, &file));
    EXPECT_EQ(folder, "kept");
    EXPECT_EQ(file, "a.tif");

    struct NameCase {
        const char* path;
        bool result;
        const char* base;
        const char* extension;
    };
    // The last dot splits the name, and the extension comes without it, unlike in SplitExtension.
    // The result does not tell whether an extension was found: "/a/b/" gives true with both parts
    // empty, and the bare "road" gives false with its base filled.
    const NameCase names[] = {
        {"C:/maps/road.net.shp", true, "road.net", "shp"},
        {"road", false, "road", ""},
        {"/a/b/", true, "", ""},
        {"/a/b.", true, "b", ""},
        {"//srv/x.tif", true, "x", "tif"},
    };
    for (const NameCase& c : names) {
        std::string base = "?", extension = "?";
        EXPECT_EQ(SplitFileName(c.path, &base, &extension), c.result) << c.path;
        EXPECT_EQ(base, c.base) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }
    EXPECT_FALSE(SplitFileName(nullptr, nullptr, nullptr));

    // Short buffers: nothing written past them, and the call says so.
    char base[8], extension[4];
    // The fill leaves no terminator in either buffer, so the empty strings expected below must be
    // written by the call.
    std::memset(base, 'x', sizeof base);
    std::memset(extension, 'x', sizeof extension);
    char guard[4] = {'g', 'g', 'g', 'g'};
    // Neither part fits: "a-long-name" needs 12 bytes of 8, and "tiff" needs 5 of 4. Both outputs
    // become empty instead of being cut short.
    EXPECT_FALSE(SplitFileName("/maps/a-long-name.tiff", base, sizeof base, extension, sizeof extension));
    EXPECT_STREQ(base, "");
    EXPECT_STREQ(extension, "");
    EXPECT_EQ(std::string(guard, 4), "gggg");
    // "tif" with its terminator fills the 4 bytes exactly, which is still enough.
    EXPECT_TRUE(SplitFileName("/maps/short.tif", base, sizeof base, extension, sizeof extension));
    EXPECT_STREQ(base, "short");
    EXPECT_STREQ(extension, "tif");
}

TEST(PathKit, Extensions)
{
    struct Case {
        const char* path;
        const char* base;
        const char* extension;
    };
    // A dot counts only after the last slash or backslash, so "a.dir" yields no extension. The
    // base keeps its separators as they were given.
    const Case cases[] = {
        {"C:/a.dir/file", "C:/a.dir/file", ""},
        {"C:/data/x.tif", "C:/data/x", ".tif"},
        {"C:\\a.dir\\file", "C:\\a.dir\\file", ""},
        {"x", "x", ""},
    };
    for (const Case& c : cases) {
        std::string base, extension = "?";
        EXPECT_TRUE(SplitExtension(c.path, &base, &extension)) << c.path;
        EXPECT_EQ(base, c.base) << c.path;
        EXPECT_EQ(extension, c.extension) << c.path;
    }

    struct EnsureCase {
        const char* path;
        const char* extension;
        const char* result;
    };
    // A matching extension is compared without regard to case and keeps its spelling, so
    // "image.PRJ" stays. Any other is replaced, a missing dot is added to "prj", and an empty
    // extension strips the old one.
    const EnsureCase ensures[] = {
        {"image.tif", ".prj", "image.prj"},
        {"image", ".prj", "image.prj"},
        {"image.PRJ", ".prj", "image.PRJ"},
        {"C:/data/x.tif", ".TIF", "C:/data/x.tif"},
        {"C:/maps.old/chart", ".prj", "C:/maps.old/chart.prj"},
        {"a.tif", "prj", "a.prj"},
        {"a.tif", "", "a"},
    };
    for (const EnsureCase& c : ensures) {
        std::string p = c.path;
        EXPECT_TRUE(EnsureExtension(p, c.extension)) << c.path;
        EXPECT_EQ(p, c.result) << c.path;
    }
    TestSupport::TempFolder temp;
    std::string folder = temp.path();
    std::string extension = "?";
    // An existing folder is refused, so these two functions look at the disk and not just at the
    // text. The base output may be null, and the extension is cleared even on failure.
    EXPECT_FALSE(SplitExtension(folder, nullptr, &extension));
    EXPECT_EQ(extension, "");
    EXPECT_FALSE(EnsureExtension(folder, ".prj"));
    EXPECT_EQ(folder, temp.path());
}

TEST(PathKit, Components)
{
    struct Case {
        const char* path;
        std::vector<std::string> parts;
    };
    // Scheme and host form one component, and empty parts are dropped. A backslash does not
    // separate here, so "a\b" stays whole unless the path is normalised first.
    const Case cases[] = {
        {"/a//b/", {"a", "b"}},
        {"", {}},
        {"http://host.org/a//b/", {"http://host.org", "a", "b"}},
        {"C:/maps/cache/", {"C:", "maps", "cache"}},
        {"a\\b/c", {"a\\b", "c"}},
    };
    for (const Case& c : cases) {
        // The old entry must disappear, as the result replaces the list.
        std::vector<std::string> parts = {"stale"};
        SplitUrlComponents(c.path, parts);
        EXPECT_EQ(parts, c.parts) << c.path;
    }

    // Each link keeps its trailing slash, so joining the links from the left gives every folder
    // level in turn: "C:/", "C:/maps/", "C:/maps/cache/".
    std::vector<std::string> chain;
    EXPECT_TRUE(SplitFolderChain("C:/maps/cache/", chain));
    EXPECT_EQ(chain, (std::vector<std::string>{"C:/", "maps/", "cache/"}));
    EXPECT_TRUE(SplitFolderChain("/a/b/", chain));
    EXPECT_EQ(chain, (std::vector<std::string>{"/", "a/", "b/"}));
    EXPECT_TRUE(SplitFolderChain("//srv/x/", chain));
    EXPECT_EQ(chain, (std::vector<std::string>{"//", "srv/", "x/"}));
    // The chain needs an absolute path that ends in a slash; each of these two inputs breaks one
    // of the conditions.
    EXPECT_FALSE(SplitFolderChain("maps/cache/", chain));
    EXPECT_FALSE(SplitFolderChain("/a/b", chain));
}

TEST(PathKit, FullPaths)
{
    struct Case {
        std::string path;
        std::string full;
    };
    // Dot steps are resolved in the text and stop at the root, so "/../x" gives "/x". A trailing
    // slash survives, a bare "C:" gains one, and the double slash of a server path is kept, unlike
    // in NormalizeSlashes.
    const Case cases[] = {
        {"name.tif", cwd() + "/name.tif"},
        {"a/../b/./c/", cwd() + "/b/c/"},
        {"/a/b/../c", "/a/c"},
        {"/../x", "/x"},
        {"C:\\maps\\..\\x", "C:/x"},
        {"C:", "C:/"},
        {"//srv/x/../y", "//srv/y"},
    };
    for (const Case& c : cases) {
        char buffer[PATH_MAX];
        EXPECT_TRUE(GetFullPathBuffer(c.path.c_str(), buffer, sizeof buffer)) << c.path;
        EXPECT_EQ(std::string(buffer), c.full) << c.path;
    }
    char small[8];
    // The path has 12 characters and needs 13 bytes with its terminator, so 8 are too few.
    EXPECT_FALSE(GetFullPathBuffer("/a/long/path", small, sizeof small));
    EXPECT_FALSE(GetFullPathBuffer("", small, sizeof small));
    std::string tooLong = "/" + std::string(PATH_MAX, 'a');
    std::string out = "kept";
    // On failure the string overload leaves the output as it was.
    EXPECT_FALSE(GetFullPathBuffer(tooLong, out));
    EXPECT_EQ(out, "kept");

    struct MakeCase {
        std::string base;
        std::string path;
        bool result;
        std::string made;
    };
    // The base counts as a folder with or without a trailing slash, so "/data/maps" and "../proj"
    // give "/data/proj". A path that is already absolute ignores the base and succeeds unchanged.
    // A relative base fails and leaves the path alone.
    const MakeCase makes[] = {
        {"http://host.org/maps/", "../tiles/a.xml", true, "http://host.org/tiles/a.xml"},
        {"/data/maps", "../proj", true, "/data/proj"},
        {"C:/maps", "nad", true, "C:/maps/nad"},
        {"//srv/share/", "x/../y", true, "//srv/share/y"},
        {"maps", "nad", false, "nad"},
        {"/data", "/abs/path", true, "/abs/path"},
        {"/data", "C:/abs", true, "C:/abs"},
    };
    for (const MakeCase& c : makes) {
        std::string p = c.path;
        EXPECT_EQ(MakeAbsolutePath(c.base, p), c.result) << c.base << " + " << c.path;
        EXPECT_EQ(p, c.made) << c.base << " + " << c.path;
    }
}

TEST(PathKit, FolderTrees)
{
    TestSupport::TempFolder temp;
    // With an empty root, names such as root + "/src" would land at the top of the file system, so
    // the test stops there.
    const std::string root = temp.path();
    ASSERT_FALSE(root.empty());

    // A relative name is refused and creates nothing.
    EXPECT_FALSE(CreateDirectoryTree("relative/tree"));
    EXPECT_FALSE(std::filesystem::exists("relative"));

    const std::string source = root + "/src";
    EXPECT_TRUE(CreateDirectoryTree(source + "/b/c"));
    EXPECT_TRUE(CreateDirectoryTree(source + "/b/c"));  // exists already
    // Backslashes and a trailing separator are accepted. The empty folder made here serves the
    // listing and copying checks further down.
    EXPECT_TRUE(CreateDirectoryTree(root + "\\win\\style\\"));
    writeText(source + "/a.txt", "a");
    writeText(source + "/b/b.txt", "b");
    writeText(source + "/b/c/c.txt", "c");
    writeText(source + "/z.txt", "z");
    // A file in the way of a folder level.
    writeText(root + "/file", "f");
    EXPECT_FALSE(CreateDirectoryTree(root + "/file/sub"));

    std::vector<std::string> names;
    EXPECT_TRUE(ListFolderNames(source, names));
    // The listing is one level deep, mixes files with folders, and is expected in name order.
    EXPECT_EQ(names, (std::vector<std::string>{"a.txt", "b", "z.txt"}));
    names.clear();
    // Listing a file fails while listing an empty folder succeeds, so the result, not an empty
    // list, tells the two apart.
    EXPECT_FALSE(ListFolderNames(source + "/a.txt", names));
    EXPECT_TRUE(ListFolderNames(root + "/win/style", names));
    EXPECT_TRUE(names.empty());

    const std::string copy = root + "/copy";
    EXPECT_TRUE(CopyFolderTree(source.c_str(), copy.c_str()));
    const auto listed = TestSupport::RunTool({"find", copy, "-type", "f"});
    ASSERT_EQ(listed.status, 0);
    for (const char* f : {"/a.txt", "/b/b.txt", "/b/c/c.txt", "/z.txt"}) {
        // The newline makes the match cover the name to its end, not just a prefix of a longer
        // one.
        EXPECT_NE(listed.out.find(copy + f + "\n"), std::string::npos) << f;
        EXPECT_EQ(readText(copy + f), readText(source + f)) << f;
    }

    // An existing target file fails the copy at that entry; earlier entries
    // stay copied and the existing file keeps its bytes.
    const std::string second = root + "/second";
    // The existing folder "b" is no obstacle in itself; only the file within it stops the copy.
    ASSERT_TRUE(CreateDirectoryTree(second + "/b"));
    writeText(second + "/b/b.txt", "old");
    EXPECT_FALSE(CopyFolderTree(source.c_str(), second.c_str()));
    EXPECT_EQ(readText(second + "/a.txt"), "a");
    EXPECT_EQ(readText(second + "/b/b.txt"), "old");
    // The failure inside "b" also ends the outer level, and "z.txt" comes after "b" in name order,
    // so it is never reached.
    EXPECT_FALSE(std::filesystem::exists(second + "/z.txt"));

    // An empty source copies nothing and succeeds.
    EXPECT_TRUE(CopyFolderTree((root + "/win").c_str(), (root + "/none").c_str()));
    // A missing source succeeds too, so a true result does not prove that anything was copied.
    EXPECT_TRUE(CopyFolderTree((root + "/missing").c_str(), (root + "/none").c_str()));

    EXPECT_TRUE(DeleteFileAt(copy + "/a.txt"));
    EXPECT_FALSE(DeleteFileAt(copy + "/a.txt"));
    // Folders are refused here; they need DeleteFolderTree.
    EXPECT_FALSE(DeleteFileAt(copy + "/b"));
    // The flag decides about the top folder itself: false empties it and keeps it, true removes it
    // as well.
    EXPECT_TRUE(DeleteFolderTree(copy.c_str(), false));
    EXPECT_TRUE(std::filesystem::is_directory(copy));
    EXPECT_TRUE(std::filesystem::is_empty(copy));
    EXPECT_TRUE(DeleteFolderTree(copy.c_str(), true));
    EXPECT_FALSE(std::filesystem::exists(copy));
    // A missing folder is a failure here, whereas CopyFolderTree accepts a missing source.
    EXPECT_FALSE(DeleteFolderTree(copy.c_str(), true));
}
