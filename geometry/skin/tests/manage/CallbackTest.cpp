/*
 * Exercises the static hooks through which the skin asks its host questions and passes on progress
 * and log text. One table of calls runs against the built-in defaults and then against a recording
 * host. The hooks are shared by the whole process, so whatever a test installs must be gone before
 * the next one starts.
 */
#include "HostRecorder.h"

#include <SkinForge/QRNSkin.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

struct Call
{
  const char* name;
  std::function<bool()> call;
  int kind;  // the kind the host must receive
};

// The expected kinds are written as plain numbers, so renumbering the enumeration fails here. No
// row uses kind 3.
std::vector<Call> calls()
{
  return {
      {"MessageYesNo", [] { return QRNSkin::MessageYesNo("q"); }, 0},
      {"MessageOKCancel", [] { return QRNSkin::MessageOKCancel("q"); }, 1},
      {"Error", [] { return QRNSkin::Message("q", QRNSkin::Error); }, 2},
      {"Notice", [] { return QRNSkin::Message("q", QRNSkin::Notice); }, 4},
      {"Diagnostic", [] { return QRNSkin::Message("q", QRNSkin::Diagnostic); }, 5},
      {"ImportTrace", [] { return QRNSkin::Message("q", QRNSkin::ImportTrace); }, 6},
  };
}

TEST(CallbackTest, DefaultsAnswerYesAndShowNothing)
{
  for (const Call& c : calls())
    EXPECT_TRUE(c.call()) << c.name;
  // The do-nothing defaults are callable at any time.
  QRNSkin::showProgress(50);
  QRNSkin::showLog("Loading the Nodes");
}

TEST(CallbackTest, TheHostGetsEveryKindUnchangedAndItsAnswerComesBack)
{
  // Both answers are tried, since a hook that returned a constant would pass with one of them.
  for (bool answer : {false, true}) {
    SkinHost::Recorder host(answer);
    for (const Call& c : calls()) {
      EXPECT_EQ(c.call(), answer) << c.name;
      ASSERT_FALSE(host.messages().empty());
      EXPECT_EQ(host.messages().back(), std::to_string(c.kind) + ":q") << c.name;
    }
    QRNSkin::showProgress(40);
    QRNSkin::showLog("Reading the mesh");
    // Exactly one entry is expected in both rounds, so a new recorder must start with an empty
    // record.
    EXPECT_EQ(SkinHost::heard().progress, std::vector<int>{40});
    EXPECT_EQ(SkinHost::heard().log, std::vector<std::string>{"Reading the mesh"});
  }
}

TEST(CallbackTest, NullReinstallsTheDefaults)
{
  {
    SkinHost::Recorder host(false);
    EXPECT_FALSE(QRNSkin::MessageYesNo("q"));
    EXPECT_TRUE(QRNSkin::setProgressCB(nullptr));
    EXPECT_TRUE(QRNSkin::setLogCB(nullptr));
    QRNSkin::setMessage(nullptr);
    EXPECT_TRUE(QRNSkin::MessageYesNo("q"));
    QRNSkin::showProgress(10);
    QRNSkin::showLog("x");
    // Only the question asked before the reset reached the recorder.
    EXPECT_EQ(host.messages().size(), 1u);
    EXPECT_TRUE(SkinHost::heard().progress.empty());
    EXPECT_TRUE(SkinHost::heard().log.empty());
  }
  EXPECT_TRUE(QRNSkin::setProgressCB([](int) {}));
  EXPECT_TRUE(QRNSkin::setLogCB([](const char*) {}));
  // Takes the empty lambdas out again, as they would otherwise stay installed for later tests.
  QRNSkin::setProgressCB(nullptr);
  QRNSkin::setLogCB(nullptr);
}

}  // namespace
