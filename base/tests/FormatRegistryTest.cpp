/*
 * Exercises a registry of file formats, where each record bundles a name, extensions, a content
 * check, optional read and write functions and capability flags. Two deliberately overlapping text
 * formats are registered, so the tests can see that registration order settles conflicts. Lookups
 * by name, content and extension return a pointer to the record, or null when nothing matches, and
 * callers then read or write through that record.
 */
#include <Basics/FormatRegistry.h>

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "TestSupport.h"

namespace {

using Registry = QRN::FormatRegistry<std::string>;

// The length test comes first so that memcmp does not read past short input: "ply" has 3 bytes,
// the magic "ply\n" has 4, and the result is false.
bool startsWith(const unsigned char* bytes, std::size_t size, const char* magic)
{
    const std::size_t length = std::strlen(magic);
    return size >= length && std::memcmp(bytes, magic, length) == 0;
}

// Two small text formats: "ply" files start with their magic line, the
// generic "text" format claims anything printable.
Registry twoFormats()
{
    Registry registry;
    // The extension "PLY.gz" is in mixed case and has two parts, which the extension test relies
    // on. The reader drops the 4 magic bytes that the writer puts in front, so a body survives a
    // round trip unchanged.
    registry.add({"PLY", {"ply", "PLY.gz"},
                  [](const unsigned char* b, std::size_t n) { return startsWith(b, n, "ply\n"); },
                  [](const std::string& path) {
                      std::string text = basics_test::readFile(path);
                      return text.substr(4);
                  },
                  [](const std::string& body, const std::string& path) { basics_test::writeFile(path, "ply\n" + body); },
                  QRN::FormatCanRead | QRN::FormatCanWrite});
    // Lists "ply" as well and accepts PLY content, so just the order of the two add calls makes
    // PLY win.
    registry.add({"Text", {"txt", "ply"},
                  [](const unsigned char* b, std::size_t n) {
                      // Tabs and line ends pass, and bytes below 0x09 reject the input. Empty
                      // input is not claimed either, because n must be above 0.
                      for (std::size_t i = 0; i < n; ++i)
                          if (b[i] < 0x09)
                              return false;
                      return n > 0;
                  },
                  [](const std::string& path) { return basics_test::readFile(path); }, nullptr,
                  QRN::FormatCanRead});
    return registry;
}

TEST(FormatRegistry, KeepsRegistrationOrderAndLooksUp)
{
    const Registry registry = twoFormats();
    ASSERT_EQ(registry.records().size(), 2u);
    EXPECT_EQ(registry.records()[0].name, "PLY");
    EXPECT_EQ(registry.records()[1].name, "Text");
    ASSERT_NE(registry.byName("Text"), nullptr);
    // Names are matched with their case, unlike extensions.
    EXPECT_EQ(registry.byName("text"), nullptr);
    EXPECT_TRUE(registry.byName("PLY")->can(QRN::FormatCanWrite));
    EXPECT_FALSE(registry.byName("Text")->can(QRN::FormatCanWrite));
}

TEST(FormatRegistry, IdentifiesFromFirstBytesFirstRegisteredWins)
{
    const Registry registry = twoFormats();
    struct Case {
        const char* name;
        // A std::string rather than a char pointer, so that the binary case can carry its zero
        // byte; that case passes the length 3 explicitly.
        std::string bytes;
        const char* expected;  // nullptr: no format claims it
    };
    const Case cases[] = {
        {"ply magic: both claim it, the first registered wins", "ply\nformat ascii 1.0\n", "PLY"},
        {"plain text", "hello\n", "Text"},
        {"magic without its line end", "ply", "Text"},
        {"binary bytes", std::string("\x01\x02\x00", 3), nullptr},
        {"empty", "", nullptr},
    };
    for (const Case& c : cases) {
        // The text is handed over as raw bytes with its size, so an embedded zero does not end it.
        const auto* record = registry.identify(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size());
        if (c.expected == nullptr)
            EXPECT_EQ(record, nullptr) << c.name;
        else
            EXPECT_TRUE(record && record->name == c.expected) << c.name;
    }
}

TEST(FormatRegistry, LooksUpByExtension)
{
    const Registry registry = twoFormats();
    struct Case {
        const char* path;
        const char* expected;
    };
    // "mesh.ply.gz" matches the two-part extension, whereas "mesh.gz" finds nothing because no
    // record lists "gz" alone.
    const Case cases[] = {
        {"/data/mesh.ply", "PLY"},         // both list "ply": the first registered
        {"MESH.PLY", "PLY"},               // case does not matter
        {"notes.txt", "Text"},
        {"/a.b/mesh.ply.gz", "PLY"},       // the longer extension
        {"/data/ply", nullptr},            // a name, not an extension
        {"/data/mesh.gz", nullptr},
        {"/data.txt/mesh", nullptr},       // a folder's extension is not the file's
    };
    for (const Case& c : cases) {
        const auto* record = registry.byExtension(c.path);
        if (c.expected == nullptr)
            EXPECT_EQ(record, nullptr) << c.path;
        else
            EXPECT_TRUE(record && record->name == c.expected) << c.path;
    }
}

TEST(FormatRegistry, ReadsAndWritesThroughTheIdentifiedRecord)
{
    const Registry registry = twoFormats();
    basics_test::TempFolder folder;
    // No format lists "dat", so the record found below must come from the content.
    const std::string path = folder.file("mesh.dat");
    registry.byName("PLY")->write("vertex 3\n", path);
    const auto* record = registry.identifyFile(path);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->name, "PLY");
    // The file holds "ply\nvertex 3\n"; reading through the record returns the body without the
    // magic.
    EXPECT_EQ(record->read(path), "vertex 3\n");
    // A file that cannot be read gives null, even though its extension belongs to PLY.
    EXPECT_EQ(registry.identifyFile(folder.file("missing.ply")), nullptr);
}

TEST(FormatRegistry, RefusesDuplicatesAndMissingFunctions)
{
    Registry registry = twoFormats();
    // A second "PLY" is refused although it brings a reader; names must be unique, while
    // extensions may overlap.
    EXPECT_THROW(registry.add({"PLY", {"ply"}, nullptr, [](const std::string&) { return std::string(); }, nullptr,
                               QRN::FormatCanRead}),
                 std::invalid_argument);
    // The flag promises reading but there is no read function. The next record is refused as well,
    // with its empty name and no functions.
    EXPECT_THROW(registry.add({"Dxf", {"dxf"}, nullptr, nullptr, nullptr, QRN::FormatCanRead}), std::invalid_argument);
    EXPECT_THROW(registry.add({"", {}, nullptr, nullptr, nullptr, 0}), std::invalid_argument);
    // A refused record leaves the list as it was.
    EXPECT_EQ(registry.records().size(), 2u);
}

}  // namespace
