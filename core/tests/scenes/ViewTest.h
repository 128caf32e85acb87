// Drawing tests on real views: an OpenGL test with the fonts loaded once.
#pragma once

#include <TestSupport/GLTest.h>

#include <CoreRT/GraphicResources.h>

class ViewTest : public TestSupport::GLTest {
protected:
    void SetUp() override
    {
        TestSupport::GLTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        CoreRT::GraphicResources::init(GPR_FONT_DIR);
    }
};
