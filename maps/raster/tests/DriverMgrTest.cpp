// The driver registry: "type=" lookups, modules, properties, reordering by a
// list file, and the driver object's option parser.
#include <PixStoreTesting/FakeTileDriver.h>

#include <PixStore/DriverMgr.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

using pxs_test::FakeTileDriver;

// Registers drivers for one test and forgets them after it.
class DriverMgrTest : public ::testing::Test {
protected:
    // The manager outlives the fixture, so drivers left registered would still be in the list when
    // the next test calls order(). The tests register only under these two handles, so forgetting
    // both leaves nothing behind.
    void TearDown() override
    {
        for (void* m : {moduleA(), moduleB()})
            mgr->ForgetModule(m);
    }
    // The handles are plain distinct numbers cast to pointers. They serve as keys for grouping
    // drivers and are not dereferenced here.
    static void* moduleA() { return reinterpret_cast<void*>(0x1000); }
    static void* moduleB() { return reinterpret_cast<void*>(0x2000); }

    // Joins the driver types in index order, for example "C,A,B", and gives "" for an empty
    // registry, so one string comparison checks both content and order.
    std::string order() const
    {
        std::string s;
        for (int i = 0; i < mgr->GetDriverCount(); ++i)
            s += std::string(i ? "," : "") + mgr->GetDriverByIdx(i)->GetType();
        return s;
    }

    std::string writeList(const std::string& text)
    {
        // mkstemp overwrites the six X characters in place, so the name must be a writable array
        // and not a pointer to a literal.
        char name[] = "/tmp/pxs-drvorder-XXXXXX";
        const int fd = mkstemp(name);
        EXPECT_GE(fd, 0);
        close(fd);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before the caller passes its path on.
        std::ofstream(name) << text;
        m_lists.push_back(name);
        return name;
    }
    ~DriverMgrTest() override
    {
        for (const std::string& f : m_lists)
            std::remove(f.c_str());
    }

    CDriverMgr* mgr = CDriverMgr::GetInstance();
    FakeTileDriver a{"A", ".a"}, b{"B", ".b"}, c{"C", ".c"};
    std::vector<std::string> m_lists;
};

TEST_F(DriverMgrTest, LookupsByTypeAndByFile)
{
    FakeTileDriver gbr{"gbr", ".gbr"};
    mgr->RegisterDriver(moduleA(), &gbr);
    mgr->RegisterDriver(moduleA(), &a);
    struct Case {
        const char* name;
        const char* input;
        CDriver* driver;
        // "type=GBR;" is 5 + 3 + 1 = 9 characters, so the pointer ends at the path. When the type
        // is unknown, or nothing follows the name, it stops at 5, just after the prefix.
        int advance;  // where the caller's pointer ends, from the start
    };
    const Case cases[] = {
        {"type and path", "type=GBR;/data/x.tif", &gbr, 9},
        {"type without ';'", "type=gbr", nullptr, 5},
        {"type with a final ';'", "type=gbr;", &gbr, 5},
        {"unknown type", "type=zzz;/data/x", nullptr, 5},
        {"prefix in any case", "TYPE=a;f", &a, 7},
        {"by CanOpen", "/data/x.a", &a, 0},
        {"nobody takes it", "/data/x.q", nullptr, 0},
    };
    for (const Case& c : cases) {
        // GetDriverByFile moves the pointer it is given, so each case hands over a copy and keeps
        // c.input as the start to measure from.
        const char* name = c.input;
        EXPECT_EQ(c.driver, mgr->GetDriverByFile(name)) << c.name;
        EXPECT_EQ(c.input + c.advance, name) << c.name;
    }
    // Types match without regard to case but only as a whole: "Gbr" finds gbr, while the shorter
    // "gb" finds nothing.
    EXPECT_EQ(&gbr, mgr->GetDriverByType("Gbr"));
    EXPECT_EQ(nullptr, mgr->GetDriverByType("gb"));
    EXPECT_EQ(nullptr, mgr->GetDriverByIdx(-1));
    EXPECT_EQ(nullptr, mgr->GetDriverByIdx(mgr->GetDriverCount()));
    EXPECT_EQ(&a, mgr->GetDriverByIdx(1));
}

TEST_F(DriverMgrTest, ModulesAndRemoval)
{
    mgr->RegisterDriver(moduleB(), &c);
    mgr->RegisterDriver(moduleA(), &a);
    mgr->RegisterDriver(moduleA(), &b);
    mgr->RegisterDriver(moduleA(), &a);  // twice: no duplicate check
    // The order is that of registration across modules, so C of module B stays ahead of the
    // drivers of module A.
    EXPECT_EQ("C,A,B,A", order());
    EXPECT_TRUE(mgr->IsComingFrom(moduleA(), &b));
    EXPECT_FALSE(mgr->IsComingFrom(moduleB(), &b));
    mgr->RemoveDriver(&a);  // the last occurrence
    EXPECT_EQ("C,A,B", order());
    mgr->RemoveDriver(&a);
    mgr->RemoveDriver(&a);  // not there: nothing
    EXPECT_EQ("C,B", order());

    std::vector<void*> seen;
    // The callback is a lambda without captures, so it can't reach the local vector directly. A
    // static pointer can be used inside it without capture.
    static std::vector<void*>* seenBy = nullptr;
    seenBy = &seen;
    mgr->PerformOnModules([](void* m) {
        seenBy->push_back(m);
        CDriverMgr::GetInstance()->ForgetModule(m);  // may forget itself
    });
    // Module A is visited first although module B registered first, so the visit does not follow
    // registration order.
    EXPECT_EQ((std::vector<void*>{moduleA(), moduleB()}), seen);
    EXPECT_EQ("", order());
    mgr->ForgetModule(moduleA());  // unknown now: nothing
}

TEST_F(DriverMgrTest, ReorderByListFile)
{
    struct Case {
        const char* name;
        std::string list;  // "" with missing: no file
        bool missing;
        const char* want;
    };
    // Only the first word of a line counts, and case is ignored. In the third case "b" puts B
    // first, the second "B" changes nothing, "c  x" puts C next, and the unlisted A follows.
    const Case cases[] = {
        {"C then A", "C first\nA\n", false, "C,A,B"},
        {"unknown types only", "X\nY y\n", false, "A,B,C"},
        {"repeated, empty and CR LF lines", "b\r\n\r\n\nB\nc  x\n", false, "B,C,A"},
        {"empty file", "", false, "A,B,C"},
        {"missing file", "", true, "A,B,C"},
    };
    for (const Case& t : cases) {
        // A reorder lasts in the registry, so every case starts again from A,B,C.
        mgr->ForgetModule(moduleA());
        mgr->RegisterDriver(moduleA(), &a);
        mgr->RegisterDriver(moduleA(), &b);
        mgr->RegisterDriver(moduleA(), &c);
        const std::string file = t.missing ? "/tmp/pxs-no-such-list/drvOrder.list" : writeList(t.list);
        mgr->ReorderByListFile(file.c_str());
        EXPECT_EQ(t.want, order()) << t.name;
    }
    mgr->ReorderByListFile(nullptr);
    mgr->ReorderByListFile("");
}

TEST_F(DriverMgrTest, PropertiesKeepTheFirstValue)
{
    mgr->SetProperty("ProjectionDataDir", "/first");
    mgr->SetProperty("ProjectionDataDir", "/second");
    EXPECT_STREQ("/first", mgr->GetProperty("ProjectionDataDir"));
    // A null value removes the property, which is the way to get past the rule that the first
    // value stays.
    mgr->SetProperty("ProjectionDataDir", nullptr);
    EXPECT_EQ(nullptr, mgr->GetProperty("ProjectionDataDir"));
    mgr->SetProperty(nullptr, "x");
    EXPECT_EQ(nullptr, mgr->GetProperty(nullptr));
}

TEST(DriverObj, OptionTextAndDefaultBodies)
{
    FakeTileDriver d{"mem", ".m"};
    CDriverObj* obj = d.CreateDriverObj(nullptr, 0);
    // a=1, b= (empty value), =3 (empty key), a line without "=", then "c==".
    EXPECT_EQ(pxs::ePxsOk, obj->SetOptions("a=1\nb=\n=3\nplain\nc=="));
    // The text splits at the first "=", so "c==" gives the value "=". A pair with an empty value
    // is dropped, one with an empty key is kept, and "plain" is skipped.
    const std::vector<std::pair<std::string, std::string>> want = {{"a", "1"}, {"", "3"}, {"c", "="}};
    EXPECT_EQ(want, d.calls.options);
    EXPECT_EQ(pxs::ePxsNullText, obj->SetOptions(nullptr));
    EXPECT_EQ(pxs::ePxsNotApplicable, obj->DestroyRegionOnFile(TmplRect<int>(0, 0, 1, 1)));
    EXPECT_TRUE(obj->DoesTileExist(TmplPoint<long>(3, 4)));
    EXPECT_EQ(nullptr, obj->GetOptions());
    EXPECT_EQ(nullptr, obj->GetMetaData());
    EXPECT_EQ(&d, obj->GetDriver());
    obj->GetDriver()->DestroyDriverObj(obj);
}

}  // namespace

// A plug-in's driver is a static object that takes itself out of the
// registry when it is destroyed, which at exit may come after the static
// objects made later (the registry among them, under AddressSanitizer a use
// after free).
TEST(DriverMgrExit, AStaticDriverLeavesTheRegistryAtExit)
{
    // A fresh process, where the driver is made before the registry.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // std::exit runs the destructors of static objects, so ~LeavingDriver runs inside the child.
    // Status 0 is reached only if that removal does not crash.
    EXPECT_EXIT(
        {
            struct LeavingDriver : FakeTileDriver {
                using FakeTileDriver::FakeTileDriver;
                ~LeavingDriver() override { CDriverMgr::GetInstance()->RemoveDriver(this); }
            };
            static LeavingDriver driver("Leaving", ".leave");
            CDriverMgr::GetInstance()->RegisterDriver(reinterpret_cast<void*>(0x3000), &driver);
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
}
