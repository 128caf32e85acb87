// UTM projections, spatial reference holders and the EPSG tables.

#include <CoreRT/GeographicalCRS.h>
#include <CoreRT/ProjectedCRS.h>
#include <CoreRT/Projection.h>
#include <CoreRT/SpatialReferenceSystem.h>
#include <CoreRT/UtmProjection.h>

#include "RunProgram.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

#include <memory>
#include <stdexcept>
#include <string>

using namespace CoreRT;

TEST(UtmProjection, CodesZonesAndNames)
{
    struct Case {
        int zone;
        bool north;
        uint32_t code;
        const char* name;
    } cases[] = {
        {32, true, 32632, "UTM Zone 32N"},
        {33, false, 32733, "UTM Zone 33S"},
        {1, true, 32601, "UTM Zone 1N"},
        {60, false, 32760, "UTM Zone 60S"},
    };
    // Codes are 32600 plus the zone in the north and 32700 plus the zone in the south: zone 32
    // north is 32632, zone 33 south is 32733. Each case goes from zone to code, back from code to
    // zone, and through a clone.
    for (const Case& k : cases) {
        const UtmProjection byZone(k.zone, k.north);
        EXPECT_EQ(byZone.EPSGCode(), k.code);
        EXPECT_EQ(byZone.name(), k.name);
        const UtmProjection byCode(k.code);
        EXPECT_EQ(byCode.zone(), k.zone);
        EXPECT_EQ(byCode.northHemisphere(), k.north);
        EXPECT_EQ(byCode.name(), k.name);
        // The caller owns what clone() returns. It is read through the base class, so the copy has
        // to keep the code and name of its UTM type.
        std::unique_ptr<Projection> copy(byCode.clone());
        EXPECT_EQ(copy->EPSGCode(), k.code);
        EXPECT_EQ(copy->name(), k.name);
    }
}

TEST(UtmProjection, CodesOfOtherSystemsAreRefused)
{
    // The list includes near misses: 32600 and 32661 lie on either side of the northern zones 1 to
    // 60, and 32761 follows southern zone 60.
    for (const uint32_t code : {4326u, 0u, 32600u, 32661u, 32699u, 32761u, 3857u, 25832u}) {
        SCOPED_TRACE(code);
        EXPECT_FALSE(UtmProjection::isUtmCode(code));
        // The braces matter: with parentheses the statement would declare a variable named code
        // instead of constructing from the value.
        EXPECT_THROW(UtmProjection{code}, std::invalid_argument);
    }
    for (const uint32_t code : {32601u, 32660u, 32700u, 32701u, 32760u})
        EXPECT_TRUE(UtmProjection::isUtmCode(code)) << code;
}

// The holder takes over the raw pointer given to setProjection and deletes it, which is why
// nothing in this test is deleted by hand.
TEST(SpatialReferenceSystem, OwnsItsOwnProjection)
{
    auto* original = new UtmProjection(32, true);
    auto holder = std::make_unique<SpatialReferenceSystem>();
    EXPECT_FALSE(holder->hasProjection());
    holder->setProjection(original);
    // A setter that deleted the old projection first would be left holding a dangling pointer
    // here.
    holder->setProjection(original);  // the same pointer changes nothing
    ASSERT_EQ(holder->projection(), original);

    // Copying clones the projection: another address with the same code. Two holders sharing one
    // pointer would both delete it.
    SpatialReferenceSystem copy(*holder);
    ASSERT_TRUE(copy.hasProjection());
    EXPECT_NE(copy.projection(), original);
    EXPECT_EQ(copy.projection()->EPSGCode(), 32632u);
    // Destroys the first holder and with it the original projection. The copy must still answer,
    // and from here on original must not be used.
    holder.reset();
    EXPECT_EQ(copy.projection()->name(), "UTM Zone 32N");

    SpatialReferenceSystem assigned;
    assigned.setProjection(new UtmProjection(33, false));
    // Assignment replaces the zone 33 south projection with a clone of the zone 32 north one;
    // assigning an empty holder afterwards leaves none.
    assigned = copy;
    EXPECT_EQ(assigned.projection()->EPSGCode(), 32632u);
    assigned = SpatialReferenceSystem();
    EXPECT_FALSE(assigned.hasProjection());
    copy.setProjection(nullptr);
    EXPECT_FALSE(copy.hasProjection());
    // A fresh projection is set so that destroy() has something to release. Afterwards the pointer
    // must be null, not merely freed, or the destructor would delete it twice.
    copy.setProjection(new UtmProjection(32601u));
    copy.destroy();
    EXPECT_EQ(copy.projection(), nullptr);
}

TEST(EpsgRows, Columns)
{
    // The row is code, name, datum code and datum name, then eight integers and then the reals.
    // The second 6326 is therefore integers[0], 9603 is integers[7], 1.5 is reals[0] and the final
    // 2 is reals[6].
    const GeographicalCRS g("4326,\"WGS 84\",6326,World Geodetic System 1984,6326,9122,7030,8901,1,0,6422,9603,"
                            "1.5,,x,0.25,0,0,2");
    EXPECT_EQ(g.code, 4326);
    EXPECT_EQ(g.name, "WGS 84") << "quotes are removed";
    EXPECT_EQ(g.datumCode, 6326);
    EXPECT_EQ(g.datumName, "World Geodetic System 1984");
    EXPECT_EQ(g.integers[0], 6326);
    EXPECT_EQ(g.integers[7], 9603);
    EXPECT_FLOAT_EQ(g.reals[0], 1.5f);
    EXPECT_FLOAT_EQ(g.reals[1], 0.f) << "empty piece";
    EXPECT_FLOAT_EQ(g.reals[2], 0.f) << "not a number";
    EXPECT_FLOAT_EQ(g.reals[6], 2.f);

    // A quoted name keeps its commas and the columns after it stay in place.
    const ProjectedCRS p("3067,\"ETRS89 / TM35FIN(E,N)\",9001,4258,16065,9807,1,0,4400,8801,0,9102,8802,27,9102");
    // After code and name come seven integers, 9001 to 4400, then parameters in threes of code,
    // value and unit: 8801, 0, 9102 and 8802, 27, 9102. Were the comma in "(E,N)" taken as a
    // separator, every later column would move by one.
    EXPECT_EQ(p.code, 3067);
    EXPECT_EQ(p.name, "ETRS89 / TM35FIN(E,N)");
    EXPECT_EQ(p.integers[0], 9001);
    EXPECT_EQ(p.integers[6], 4400);
    EXPECT_EQ(p.parameters[0].code, 8801);
    EXPECT_EQ(p.parameters[1].code, 8802);
    EXPECT_FLOAT_EQ(p.parameters[1].value, 27.f);
    EXPECT_EQ(p.parameters[1].unit, 9102);
    EXPECT_EQ(p.parameters[2].code, 0) << "missing columns keep their defaults";

    // Inside a quoted name a doubled quote stands for one quote character, and the comma before C
    // doesn't end the name, so 7 is still the first integer.
    const ProjectedCRS quote("1,\"A \"\"B\"\", C\",7");
    EXPECT_EQ(quote.name, "A \"B\", C");
    EXPECT_EQ(quote.integers[0], 7);
    // An empty row is accepted and leaves the defaults: code 0 and no name.
    const GeographicalCRS empty("");
    EXPECT_EQ(empty.code, 0);
    EXPECT_TRUE(empty.name.empty());
}

namespace {

// The name PROJ gives a code, or empty when projinfo fails.
std::string projName(int code)
{
    int exitCode = -1;
    const std::string json = ProjectTest::runProgram(
        GPR_PROJINFO, {"EPSG:" + std::to_string(code), "-o", "PROJJSON", "--single-line", "-q"}, {}, &exitCode);
    // Covers a projinfo that failed as well as one that did not start or timed out, for which
    // runProgram reports -1. The caller asserts that the name is not empty, so neither passes
    // unnoticed.
    if (exitCode != 0)
        return {};
    // Output that isn't valid JSON gives an empty document, whose missing "name" becomes an empty
    // string.
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(json));
    return document.object().value(QStringLiteral("name")).toString().toStdString();
}

}  // namespace

std::wstring wide(const std::string& text) { return QString::fromStdString(text).toStdWString(); }

// The tables are process-wide, so their whole life is one test.
TEST(EpsgTables, LoadOnceAndAnswerNames)
{
    // Must be asked before the first init in this process, as the answer for tables not yet loaded
    // can't be had afterwards.
    EXPECT_EQ(Projection::authorityName(4326), "EPSG codes not loaded");

    // gcs.csv's second line is empty: no geographic rows; pcs.csv stops at its
    // empty line and accepts CR LF.
    ASSERT_TRUE(Projection::init(wide(GPR_TEST_SOURCE_DIR "/fixtures/tables/")));
    EXPECT_TRUE(Projection::geographicalCRSList().empty());
    ASSERT_EQ(Projection::projectedCRSList().size(), 2u);
    EXPECT_EQ(Projection::authorityName(3067), "ETRS89 / TM35FIN(E,N)");
    // With tables loaded, a code without a row gives "Unknown", a different text from the one for
    // tables not loaded.
    EXPECT_EQ(Projection::authorityName(4326), "Unknown");
    EXPECT_EQ(Projection::authorityName(2000), "Unknown");

    // One list was empty: the next init reads both files again and appends.
    ASSERT_TRUE(Projection::init(wide(GPR_NAD_DIR)));
    // Both lists are copied, since auto drops a reference. Their sizes thus stay available for
    // comparison after the tables themselves have been released.
    const auto gcs = Projection::geographicalCRSList();
    const auto pcs = Projection::projectedCRSList();
    EXPECT_GT(gcs.size(), 500u);
    EXPECT_GT(pcs.size(), 4000u);
    EXPECT_EQ(Projection::authorityName(999999), "Unknown");

    // Now both lists hold rows: init changes nothing.
    ASSERT_TRUE(Projection::init(wide(GPR_NAD_DIR)));
    EXPECT_EQ(Projection::projectedCRSList().size(), pcs.size());

    // The generated tables agree with PROJ.
    for (int code : {4326, 4258, 4230, 32632, 32733, 2056, 3067, 27700, 3857}) {
        // One code per round: geographic systems, UTM zones and national grids. Code 3067 is the
        // exception, because the fixture's row was read before the full table and the first match
        // answers.
        SCOPED_TRACE(code);
        const std::string expected = projName(code);
        ASSERT_FALSE(expected.empty()) << "projinfo gave no name";
        if (code == 3067)
            EXPECT_EQ(Projection::authorityName(code), "ETRS89 / TM35FIN(E,N)") << "the fixture row came first";
        else
            EXPECT_EQ(Projection::authorityName(code), expected);
    }
    // A UTM projection's code names PROJ's UTM zone.
    EXPECT_EQ(Projection::authorityName(static_cast<int>(UtmProjection(32, true).EPSGCode())), projName(32632));
    EXPECT_EQ(projName(32733), "WGS 84 / UTM zone 33S");

    // The rows stay while a holder (an open project) keeps them and go with
    // the last one; a read with none gets the same answers from the files.
    std::shared_ptr<const EpsgTables> held = Projection::holdTables(wide(GPR_NAD_DIR));
    // While one holder lives, a second request for the same folder returns the same tables instead
    // of reading the files again.
    EXPECT_EQ(Projection::holdTables(wide(GPR_NAD_DIR)), held);
    EXPECT_EQ(held->projected.size(), pcs.size());
    // A weak pointer watches the tables without keeping them alive. It expires on the reset below
    // only if nothing else, such as a static inside Projection, still owns them.
    const std::weak_ptr<const EpsgTables> watch = held;
    held.reset();
    EXPECT_TRUE(watch.expired());
    // No holder is left, so these reads can't use the tables released above, yet names and list
    // sizes must match the earlier ones.
    EXPECT_EQ(Projection::authorityName(3067), "ETRS89 / TM35FIN(E,N)");
    EXPECT_EQ(Projection::authorityName(32632), projName(32632));
    EXPECT_EQ(Projection::geographicalCRSList().size(), gcs.size());
    EXPECT_EQ(Projection::projectedCRSList().size(), pcs.size());
    EXPECT_TRUE(watch.expired());
}
