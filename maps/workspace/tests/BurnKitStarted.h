#pragma once
// A test whose map stack runs over its own temporary folders ("nad" and
// "cache" below a folder named after the process) with the plug-in drivers
// of the build, started before each case and shut down after it.

#include <BurnKit/Workspace.h>

#include <gdal.h>

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

namespace burnkit_test {

class BurnKitStarted : public ::testing::Test {
protected:
    explicit BurnKitStarted(const char* prefix) : m_prefix(prefix) {}

    void SetUp() override
    {
        GDALAllRegister();
        m_root = std::filesystem::temp_directory_path() / (m_prefix + std::to_string(getpid()));
        std::filesystem::remove_all(m_root);
        std::filesystem::create_directories(m_root / "nad");
        std::filesystem::create_directories(m_root / "cache");
        const char* drivers[] = {BURNKIT_DRIVER_DIR, nullptr};
        ASSERT_EQ(brn::InitBurnKit((m_root / "nad").c_str(), (m_root / "cache").c_str(), 1024, 512, drivers),
                  brn::eNoError);
    }
    void TearDown() override
    {
        EXPECT_EQ(brn::ShutdownBurnKit(), brn::eNoError);
        std::filesystem::remove_all(m_root);
    }
    std::string File(const char* name) const { return (m_root / name).string(); }

    std::filesystem::path m_root;

private:
    const std::string m_prefix;
};

}  // namespace burnkit_test
