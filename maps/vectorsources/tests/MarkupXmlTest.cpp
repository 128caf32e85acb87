#include <FeatureBase/MarkupXml.h>

#include <gtest/gtest.h>

namespace {

const char* const kDoc =
    "<Top><DbConnectionInfo format='1' host='/data/a.shp'/><Item n='1'/><Item n='2'/>"
    "<Other>text</Other></Top>";

}  // namespace

TEST(MarkupXml, CursorWalksTheDocument)
{
    CMarkupXml markup{std::string(kDoc)};
    // IntoElem on a fresh cursor and OutOfElem at the top fail.
    EXPECT_FALSE(markup.IntoElem());
    EXPECT_FALSE(markup.OutOfElem());
    // Exact-case search only.
    EXPECT_FALSE(markup.FindChildElem("dbconnectioninfo"));
    ASSERT_TRUE(markup.FindChildElem("DbConnectionInfo"));
    EXPECT_EQ(markup.GetChildAttrib("host"), "/data/a.shp");
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_EQ(markup.GetAttrib("format"), "1");
    EXPECT_EQ(markup.GetAttrib("HOST"), "/data/a.shp");  // the kit ignores case for attributes
    EXPECT_EQ(markup.GetAttrib("missing"), "");
    ASSERT_TRUE(markup.OutOfElem());
    EXPECT_EQ(markup.GetAttrib("n"), "");  // back at the top element
    ASSERT_TRUE(markup.IntoElem());        // the DbConnectionInfo child is current again
    EXPECT_EQ(markup.GetAttrib("format"), "1");
    // Successive FindElem calls visit the siblings in order.
    markup.ResetMainPos();
    ASSERT_TRUE(markup.FindElem("Item"));
    EXPECT_EQ(markup.GetAttrib("n"), "1");
    ASSERT_TRUE(markup.FindElem("Item"));
    EXPECT_EQ(markup.GetAttrib("n"), "2");
    EXPECT_FALSE(markup.FindElem("Item"));
    EXPECT_EQ(markup.GetAttrib("n"), "2");  // unchanged after a failure
    ASSERT_TRUE(markup.FindElem(nullptr));
    EXPECT_EQ(markup.GetData(), "text");
}

TEST(MarkupXml, EditsReachTheSharedDocument)
{
    CMarkupXml markup{std::string("<Top/>")};
    CMarkupXml other(markup);
    ASSERT_TRUE(markup.FindElem("Top"));
    ASSERT_TRUE(markup.AddChildElem("Child"));
    ASSERT_TRUE(markup.IntoElem());
    EXPECT_TRUE(markup.SetAttrib("a", "1"));
    EXPECT_TRUE(markup.UpdateAttrib("a", "2"));
    EXPECT_TRUE(markup.AddElem("Sibling"));
    ASSERT_TRUE(other.FindChildElem("Child"));
    EXPECT_EQ(other.GetChildAttrib("a"), "2");
    ASSERT_TRUE(other.FindChildElem("Sibling"));

    CMarkupXml fresh{std::string("<x/>")};
    EXPECT_FALSE(fresh.SetAttrib("a", "1"));  // no current element
    EXPECT_FALSE(fresh.AddChildElem("c"));
    EXPECT_TRUE(fresh.SetDoc(markup.GetDoc()));
    EXPECT_TRUE(fresh.FindChildElem("Child"));
    EXPECT_FALSE(fresh.SetDoc("<broken>"));
}
