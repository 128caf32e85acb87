// Fuzz target of the XML readers of the map stack: any text through the
// XML node kit, the markup cursor and the vector server's configuration.
// A document that parses is written, parsed again and written again: the
// two texts must be the same.
#include <FeatureBase/GeoVectorServer.h>
#include <FeatureBase/MarkupXml.h>
#include <XMLNode/XMLNode.h>

#include <TestSupport/FuzzCheck.h>

#include <cstddef>
#include <cstdint>
#include <string>

namespace {

// Visits every element below the cursor's current one, reading what a
// caller reads, at most `budget` elements.
void walk(CMarkupXml& cursor, int depth, int& budget)
{
    while (budget-- > 0 && cursor.FindChildElem()) {
        cursor.GetChildAttrib("id");
        cursor.GetChildData();
        if (depth < 32 && cursor.IntoElem()) {
            cursor.GetAttrib("name");
            cursor.GetData();
            walk(cursor, depth + 1, budget);
            cursor.OutOfElem();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    XMLNode document;
    try {
        document = XMLNode::parseString(text);
    } catch (const XMLNodeError&) {
        return 0;
    }
    const std::string written = document.createXMLString(false);
    XMLNode again;
    try {
        again = XMLNode::parseString(written);
    } catch (const XMLNodeError&) {
        GPR_FUZZ_CHECK(!"a written document parses");
    }
    GPR_FUZZ_CHECK(again.createXMLString(false) == written);

    CMarkupXml cursor(document);
    int budget = 4096;
    if (cursor.FindElem()) {
        cursor.GetAttrib("id");
        walk(cursor, 0, budget);
    }
    CMarkupXml copy("<Empty/>");
    copy.SetDoc(written);

    for (int i = 0; i < document.nChildNode() && i < 4; ++i) {
        CGeoVectorServer server;
        server.LoadConfig(document.getChildNode(i));
        server.LoadConfig(document.getChildNode(i));
        server.GetVectorSource("b");
    }
    return 0;
}
