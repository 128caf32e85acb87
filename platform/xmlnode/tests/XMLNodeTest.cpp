/*
 * Checks the XML handles from outside: look-ups on parsed text, rejected text, edits written and
 * read back, the empty handle, and a handle that outlives the one it came from. Expected values
 * rely on the parse result being the document node, one level above the top element.
 */
#include <XMLNode/XMLNode.h>

#include <gtest/gtest.h>

TEST(XMLNode, ParsesChildrenAttributesAndText)
{
    // The mixed spellings Item and item test the case-blind look-up, and the line breaks must not
    // show up as children.
    XMLNode doc = XMLNode::parseString("<Top a='1'>\n  <Item Name='x'>hello</Item>\n  <item/>\n  <Other/>\n</Top>");
    ASSERT_EQ(doc.nChildNode(), 1);
    XMLNode top = doc.getChildNode(0);
    EXPECT_EQ(top.getName(), "Top");
    EXPECT_EQ(top.nChildNode(), 3);
    EXPECT_EQ(top.nChildNode("ITEM"), 2);
    XMLNode item = top.getChildNode(0);
    EXPECT_EQ(item.getAttribute("name"), "x");
    EXPECT_TRUE(item.isAttributeSet("NAME"));
    EXPECT_FALSE(item.isAttributeSet("other"));
    EXPECT_EQ(item.getText(), "hello");
    EXPECT_EQ(top.getChildNode("item", 1), top.getChildNode(1));
    EXPECT_TRUE(top.getChildNode(3).isEmpty());
    EXPECT_TRUE(top.getChildNode(-1).isEmpty());
    EXPECT_EQ(top.positionOfChildNode(top.getChildNode(2)), 2);
    // doc is the parent of top, not a child, so the search runs to its end.
    EXPECT_EQ(top.positionOfChildNode(doc), -1);
    EXPECT_EQ(item.getParentNode(), top);
    EXPECT_EQ(top.getParentNode(), doc);
    EXPECT_TRUE(doc.getParentNode().isEmpty());
}

TEST(XMLNode, BadTextThrows)
{
    for (const char* text : {"", "<a>", "<a></b>", "not xml", "<a x='1' x='2'/>"})
        EXPECT_THROW(XMLNode::parseString(text), XMLNodeError) << text;
}

TEST(XMLNode, EditsAreSharedAndWritten)
{
    XMLNode doc = XMLNode::createDocument();
    XMLNode top = doc.addChild("Top");
    XMLNode copy = top;
    XMLNode child = copy.addChild("Child");
    EXPECT_TRUE(child.addAttribute("Key", "a<b&\"c\""));
    // Finds Key through key and overwrites it, which is why the value read back below is two.
    EXPECT_TRUE(child.updateAttribute("two", "key"));
    EXPECT_TRUE(child.addText("t"));
    EXPECT_EQ(top.nChildNode(), 1);
    std::string text = doc.createXMLString();
    XMLNode back = XMLNode::parseString(text);
    XMLNode backChild = back.getChildNode(0).getChildNode(0);
    EXPECT_EQ(backChild.getName(), "Child");
    EXPECT_EQ(backChild.getAttribute("Key"), "two");
    EXPECT_EQ(backChild.getText(), "t");
    EXPECT_NE(text.find('\n'), std::string::npos);
}

TEST(XMLNode, EmptyNodeAnswersNothing)
{
    XMLNode none = XMLNode::emptyNode();
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(none.nChildNode(), 0);
    EXPECT_TRUE(none.addChild("x").isEmpty());
    EXPECT_FALSE(none.addAttribute("a", "b"));
    EXPECT_EQ(none.getAttribute("a"), "");
    EXPECT_EQ(none.createXMLString(), "");
}

TEST(XMLNode, HandleKeepsDocumentAlive)
{
    XMLNode item;
    {
        // This handle ends with the block; afterwards item alone holds the document.
        XMLNode doc = XMLNode::parseString("<a><b v='7'/></a>");
        item = doc.getChildNode(0).getChildNode(0);
    }
    EXPECT_EQ(item.getAttribute("v"), "7");
}
