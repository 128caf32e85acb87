/*
 * Checks the way from the command line to active flags: CommandLineParser turns the arguments into
 * named options with parameters, and Application::parseCommandLine matches them to flags by key,
 * activates those and stores them by type. The parser and the flags are first tested alone, then
 * together through the application. Much of the second part is about ownership: parseCommandLine
 * deletes the flags it does not keep, and the application deletes the kept ones when it is
 * destroyed. ProbeFlag makes these deletions visible.
 */
#include "TestApplication.h"

#include <CoreRT/CommandLineParser.h>
#include <CoreRT/ConsoleFlag.h>
#include <CoreRT/OverrideIPAddressFlag.h>
#include <CoreRT/UnusedFlag.h>

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <utility>
#include <vector>

using CoreRT::ApplicationFlag;
using CoreRT::CommandLineParser;

namespace {

// argv of "program" followed by `arguments`.
class Arguments {
public:
    // The pointers are collected only after the program name is inserted, since inserting moves
    // the strings. The closing null copies a real argv and is not counted by argc(): {"-console"}
    // gives argc 2 and three pointers.
    explicit Arguments(std::vector<std::string> arguments) : _texts(std::move(arguments))
    {
        _texts.insert(_texts.begin(), "program");
        for (std::string& text : _texts)
            _pointers.push_back(&text[0]);
        _pointers.push_back(nullptr);
    }
    int argc() const { return static_cast<int>(_texts.size()); }
    char** argv() { return _pointers.data(); }

private:
    std::vector<std::string> _texts;
    // Points into the strings of _texts, which therefore must not change after construction.
    std::vector<char*> _pointers;
};

using Options = std::vector<std::pair<std::string, std::vector<std::string>>>;

// One command line with the options and the error text it must give. Both are compared in full, so
// the order of options and the line ends in the error count too.
struct ParseRow {
    const char* what;
    std::vector<std::string> arguments;
    Options options;
    std::string error;
};

TEST(CommandLineParser, TableOfCommandLines)
{
    const ParseRow rows[] = {
        {"program name only", {}, {}, ""},
        {"no dash anywhere", {"plain", "words"}, {}, "No option found"},
        {"one option", {"-console"}, {{"console", {}}}, ""},
        {"option with a value", {"-ipaddr", "192.168.1.10"}, {{"ipaddr", {"192.168.1.10"}}}, ""},
        {"value then another option: the piece after the closing quote stays",
         {"-ipaddr", "192.168.1.10", "-console"},
         {{"ipaddr", {"192.168.1.10", ""}}, {"console", {}}},
         ""},
        {"two values", {"-gui", "one", "two"}, {{"gui", {"one", "", "two"}}}, ""},
        {"lone dash first", {"-", "-console"}, {{"console", {}}}, "Invalid command line argument 1;\n"},
        {"lone dash only", {"-"}, {}, "Invalid command line argument 1;\n"},
        {"lone dashes counted as tokens", {"-qrn", "-", "-"}, {{"qrn", {}}},
         "Invalid command line argument 2;\nInvalid command line argument 3;\n"},
        {"a value with a dash is cut there", {"-gui", "a-b"}, {{"gui", {"a"}}, {"b", {}}}, ""},
        {"words before the first option are ignored", {"word", "-test", "x"}, {{"test", {"x"}}}, ""},
        {"option without its value", {"-ipaddr"}, {{"ipaddr", {}}}, ""},
        {"option followed by an option", {"-ipaddr", "-console"}, {{"ipaddr", {}}, {"console", {}}}, ""},
        {"edition and processing flags", {"-gui", "$pellmar", "-qrn"}, {{"gui", {"$pellmar", ""}}, {"qrn", {}}}, ""},
        {"value with a space", {"-gui", "two words"}, {{"gui", {"two words"}}}, ""},
        // Options are located by their token's first occurrence in the line.
        {"repeated option", {"-a", "-a"}, {{"a", {}}, {"a-a", {}}}, ""},
    };
    for (const ParseRow& row : rows) {
        SCOPED_TRACE(row.what);
        Arguments arguments(row.arguments);
        const CommandLineParser parser(arguments.argc(), arguments.argv());
        // Copied into plain pairs so that one comparison covers names, parameters, order and
        // number.
        Options parsed;
        for (const CoreRT::CommandLineOption& option : parser.options())
            parsed.emplace_back(option.name(), option.parameters());
        EXPECT_EQ(parsed, row.options);
        EXPECT_EQ(parser.lastError(), row.error);
    }
}

TEST(CommandLineParser, NullArgumentVectorGivesNoOptions)
{
    // The count claims three arguments, but the parser must not read through a null vector, nor
    // report an error.
    const CommandLineParser parser(3, nullptr);
    EXPECT_TRUE(parser.options().empty());
    EXPECT_TRUE(parser.lastError().empty());
}

TEST(ApplicationFlag, HasOption)
{
    // One flag serves all rows, so setOptions has to replace the list: the last row expects its
    // only entry to be first, which fails if "a" and "b" are still there.
    CoreRT::OverrideIPAddressFlag flag;
    struct Row {
        std::vector<std::string> options;
        const char* text;
        bool firstOnly;
        bool expected;
    };
    // With firstOnly set, only the first entry counts: "b" in {"a", "b"} is found without it and
    // missed with it. The comparison is case-sensitive, and an empty list matches nothing.
    const Row rows[] = {
        {{"a", "b"}, "a", true, true},   {{"a", "b"}, "b", true, false}, {{"a", "b"}, "b", false, true},
        {{"a", "b"}, "c", false, false}, {{"a", "b"}, "A", false, false}, {{}, "", true, false},
        {{}, "", false, false},          {{""}, "", true, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.text) + (row.firstOnly ? " first" : " any"));
        flag.setOptions(row.options);
        EXPECT_EQ(flag.hasOption(row.text, row.firstOnly), row.expected);
    }
}

TEST(ApplicationFlag, CoreFlagsKeysAndTypes)
{
    // The key is the word matched after the dash, the type is the number Application::flag looks
    // up. The tests below repeat these numbers as literals.
    EXPECT_EQ(CoreRT::ConsoleFlag().key(), "console");
    EXPECT_EQ(CoreRT::ConsoleFlag().type(), 4096);
    EXPECT_EQ(CoreRT::OverrideIPAddressFlag().key(), "ipaddr");
    EXPECT_EQ(CoreRT::OverrideIPAddressFlag().type(), 8192);
    EXPECT_EQ(CoreRT::UnusedFlag().key(), "");
    EXPECT_EQ(CoreRT::UnusedFlag().type(), 65535);
}

TEST(ApplicationFlag, ConsoleFlagMakesStandardOutputUsableAgain)
{
    // Imitates a standard output that has failed; while badbit is set, everything written to the
    // stream is dropped.
    std::cout.setstate(std::ios::badbit);
    CoreRT::ConsoleFlag flag;
    flag.activate();
    EXPECT_TRUE(flag.isActive());
    EXPECT_TRUE(std::cout.good());
    // std::cout is shared by the whole test program, so unit buffering is switched off again for
    // the tests that follow.
    std::cout.unsetf(std::ios::unitbuf);
}

// A flag that tells when it is deleted and may refuse activation.
class ProbeFlag : public ApplicationFlag {
public:
    ProbeFlag(std::string key, int type, bool* deleted, bool refuses = false)
        : _key(std::move(key)), _type(type), _deleted(deleted), _refuses(refuses)
    {
    }
    // The mark is kept outside the flag, because a deleted object can no longer be asked.
    ~ProbeFlag() override { *_deleted = true; }
    int type() const override { return _type; }
    std::string key() const override { return _key; }
    void activate() override
    {
        // activate() returns nothing, so a refusal shows only in isActive() staying false: the
        // base class is not called.
        if (!_refuses)
            ApplicationFlag::activate();
    }

private:
    std::string _key;
    int _type;
    bool* _deleted;
    bool _refuses;
};

using FlagsTest = ApplicationTest;

TEST_F(FlagsTest, ParseActivatesMatchingFlagsAndDeletesTheRest)
{
    bool consoleDeleted = false, ipDeleted = false, testDeleted = false;
    auto* console = new ProbeFlag("console", 4096, &consoleDeleted);
    auto* ip = new ProbeFlag("ipaddr", 8192, &ipDeleted);
    auto* test = new ProbeFlag("test", 2, &testDeleted);

    // "-unknown" matches no flag and is passed over without making the call fail. The flags are
    // given in another order than the options, so the match must go by key.
    Arguments arguments({"-ipaddr", "10.0.0.7", "-console", "-unknown"});
    EXPECT_TRUE(application->parseCommandLine(arguments.argc(), arguments.argv(), {console, ip, test}));

    EXPECT_FALSE(consoleDeleted);
    EXPECT_FALSE(ipDeleted);
    EXPECT_TRUE(testDeleted);
    EXPECT_EQ(application->flag(4096), console);
    EXPECT_EQ(application->flag(8192), ip);
    EXPECT_TRUE(ip->isActive());
    // The second, empty parameter appears because "-console" follows the address.
    EXPECT_EQ(ip->options(), (std::vector<std::string>{"10.0.0.7", ""}));
    EXPECT_TRUE(ip->hasOption("10.0.0.7", true));

    // The flag of type 2 has been deleted, so the lookup must give the shared UnusedFlag and not a
    // stale pointer.
    EXPECT_EQ(application->flag(2), CoreRT::UnusedFlag::shared());
    application.reset();
    EXPECT_TRUE(consoleDeleted);
    EXPECT_TRUE(ipDeleted);
}

TEST_F(FlagsTest, NoArgumentsDeletesEveryInactiveFlagButKeepsActivatedOnes)
{
    bool earlyDeleted = false, candidateDeleted = false;
    auto* early = new ProbeFlag("gui", 3, &earlyDeleted);
    // From here the application owns this flag. The same pointer is then passed to
    // parseCommandLine again, which must recognise it as active and not delete it.
    ASSERT_TRUE(application->activateFlag(early));
    auto* candidate = new ProbeFlag("qrn", 1, &candidateDeleted);

    Arguments arguments({});
    testing::internal::CaptureStdout();
    application->parseCommandLine(arguments.argc(), arguments.argv(), {early, candidate});
    // A bare program name is no error, unlike a line of words without a dash, which prints "No
    // option found".
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    EXPECT_FALSE(earlyDeleted);
    EXPECT_TRUE(candidateDeleted);
    EXPECT_EQ(application->flag(3), early);
    EXPECT_EQ(application->flag(1), CoreRT::UnusedFlag::shared());
}

TEST_F(FlagsTest, ParseErrorsArePrintedAndTheStartGoesOn)
{
    bool deleted = false;
    auto* console = new ProbeFlag("console", 4096, &deleted);
    Arguments arguments({"plain"});
    testing::internal::CaptureStdout();
    // A parse error is printed but does not make the call fail; the flag that found no match is
    // still deleted.
    EXPECT_TRUE(application->parseCommandLine(arguments.argc(), arguments.argv(), {console}));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "No option found\n");
    EXPECT_TRUE(deleted);
}

TEST_F(FlagsTest, AnAlreadyActiveFlagKeepsItsOptionsAndTheFirstOccurrenceWins)
{
    bool firstDeleted = false, secondDeleted = false;
    auto* first = new ProbeFlag("gui", 3, &firstDeleted);
    first->setOptions({"$pellmar"});
    ASSERT_TRUE(application->activateFlag(first));
    // Another flag of the same key is activated but not kept: deleted, not lost.
    auto* second = new ProbeFlag("gui", 3, &secondDeleted);

    // Both occurrences match the key, yet the active flag must keep "$pellmar" and take over
    // neither "other" nor "third".
    Arguments arguments({"-gui", "other", "-gui", "third"});
    application->parseCommandLine(arguments.argc(), arguments.argv(), {first, second});

    EXPECT_FALSE(firstDeleted);
    EXPECT_TRUE(secondDeleted);
    EXPECT_EQ(application->flag(3), first);
    EXPECT_EQ(first->options(), std::vector<std::string>{"$pellmar"});
}

TEST_F(FlagsTest, FlagThatStaysInactive)
{
    bool parsedDeleted = false, activatedDeleted = false;
    // The last argument makes the flag refuse. Its option is present on the command line, so only
    // the refusal can lead to its deletion.
    auto* parsed = new ProbeFlag("test", 2, &parsedDeleted, true);
    Arguments arguments({"-test"});
    application->parseCommandLine(arguments.argc(), arguments.argv(), {parsed});
    EXPECT_TRUE(parsedDeleted);

    // activateFlag neither keeps nor deletes it: it stays the caller's.
    ProbeFlag* refused = new ProbeFlag("test", 2, &activatedDeleted, true);
    EXPECT_FALSE(application->activateFlag(refused));
    EXPECT_FALSE(activatedDeleted);
    EXPECT_EQ(application->flag(2), CoreRT::UnusedFlag::shared());
    // Needed because a refused activateFlag leaves ownership with the caller, whereas
    // parseCommandLine deletes a flag that refuses.
    delete refused;
    EXPECT_FALSE(application->activateFlag(nullptr));
}

TEST_F(FlagsTest, AddressFlagWithoutAnAddressIsRefusedWithAMessage)
{
    struct Row {
        std::vector<std::string> arguments;
        bool active;
    };
    const Row rows[] = {
        {{"-ipaddr"}, false},
        {{"-ipaddr", "-console"}, false},
        {{"-ipaddr", ""}, false},
        {{"-ipaddr", "10.1.2.3"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.arguments.size() > 1 ? "-ipaddr " + row.arguments[1] : "-ipaddr");
        // Each row needs a fresh application, since a flag kept from an earlier row would still
        // answer for type 8192. The old one is destroyed before SetUp makes the next.
        application.reset();
        SetUp();
        auto* ip = new CoreRT::OverrideIPAddressFlag;
        Arguments arguments(row.arguments);
        testing::internal::CaptureStdout();
        application->parseCommandLine(arguments.argc(), arguments.argv(), {ip});
        const std::string printed = testing::internal::GetCapturedStdout();
        CoreRT::ApplicationFlag* found = application->flag(8192);
        // Can be called without a null check, because a refused flag is replaced by the shared
        // UnusedFlag, which is inactive.
        EXPECT_EQ(found->isActive(), row.active);
        if (row.active) {
            EXPECT_EQ(found->options().front(), "10.1.2.3");
            EXPECT_EQ(printed, "");
        } else {
            EXPECT_EQ(found, CoreRT::UnusedFlag::shared());
            EXPECT_EQ(printed, "Option -ipaddr needs a network address; it is ignored\n");
        }
    }
}

TEST_F(FlagsTest, FlagLookupNeverGivesNull)
{
    // Covers numbers that belong to no flag here, the console type without a registered console
    // flag, and the type of UnusedFlag itself.
    for (const int type : {-1, 12345, 4096, 65535}) {
        SCOPED_TRACE(type);
        CoreRT::ApplicationFlag* flag = application->flag(type);
        // An assertion, because the checks after it dereference the pointer.
        ASSERT_EQ(flag, CoreRT::UnusedFlag::shared());
        EXPECT_FALSE(flag->isActive());
        EXPECT_TRUE(flag->options().empty());
        EXPECT_FALSE(flag->hasOption("x", false));
    }
}

}  // namespace
