#pragma once
// What the FacetFile tests share: a scratch folder, frames built byte by byte,
// files read back whole, cells of floats and integers.

#include <FacetFile/FacetFile.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/wait.h>

extern char** environ;

namespace SrfTest {

inline std::uint32_t cell(float f)
{
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}

inline std::uint32_t cell(int i)
{
    return static_cast<std::uint32_t>(i);
}

inline float real(std::uint32_t u)
{
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

inline void put32(std::string& out, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// One frame; `length` and `trailer` override L and the trailing L.
inline std::string frame(char letter, const std::vector<std::uint32_t>& values, int group = 0, int group2 = 0,
                         long length = -1, long trailer = -1)
{
    const auto L = static_cast<std::uint32_t>(length >= 0 ? length : 4 + 4 * long(values.size()));
    std::string out;
    put32(out, L);
    out.push_back(letter);
    out.push_back(static_cast<char>(values.size() > 255 ? 255 : values.size()));
    out.push_back(static_cast<char>(group));
    out.push_back(static_cast<char>(group2));
    for (std::uint32_t v : values)
        put32(out, v);
    put32(out, trailer >= 0 ? static_cast<std::uint32_t>(trailer) : L);
    return out;
}

inline std::vector<std::uint32_t> reals(std::initializer_list<float> values)
{
    std::vector<std::uint32_t> out;
    for (float v : values)
        out.push_back(cell(v));
    return out;
}

inline std::vector<std::uint32_t> zeros(std::size_t n)
{
    return std::vector<std::uint32_t>(n, 0);
}

inline std::string readAll(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

inline void writeAll(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string hex(const std::string& bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned char c : bytes) {
        out.push_back(digits[c >> 4]);
        out.push_back(digits[c & 15]);
    }
    return out;
}

// Runs a program with an argument vector (no shell); its exit status, or -1.
inline int runStatus(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int status = -1;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || ::waitpid(pid, &status, 0) != pid)
        return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// A scratch folder per test, removed afterwards. Every file left there that
// the test did not write byte by byte (so every file the library wrote) is
// first read by the independent Python readers, which must accept it.
class SrfFileTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "facetfile-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        folder = pattern;
    }
    void TearDown() override
    {
        std::vector<std::string> check = {GPR_PYTHON3, std::string(GPR_TEST_SOURCE_DIR) + "/python/srf_read.py",
                                          "--check"};
        for (const auto& entry : std::filesystem::directory_iterator(folder))
            if (entry.is_regular_file() && !handWritten.count(entry.path().filename().string()))
                check.push_back(entry.path().string());
        if (check.size() > 3) {
            EXPECT_EQ(runStatus(check), 0) << "the Python readers refused a file the library wrote";
        }
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    std::string path(const std::string& name) const { return (folder / name).string(); }

    // Writes `bytes` as a file and opens it for reading.
    SRF_File* openBytes(const std::string& bytes, const std::string& name = "in.srf")
    {
        writeBytes(name, bytes);
        return SRF_OpenReadFile(path(name).c_str());
    }

    // A file of the test's own bytes, not read by the Python check.
    void writeBytes(const std::string& name, const std::string& bytes)
    {
        handWritten.insert(name);
        writeAll(path(name), bytes);
    }

    std::filesystem::path folder;
    std::set<std::string> handWritten;
};

// Closes a handle at the end of a scope.
struct Closer {
    SRF_File* file;
    ~Closer() { SRF_CloseFile(file); }
};

}  // namespace SrfTest
