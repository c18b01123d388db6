#pragma once
// A GUI test whose machine registry is the one written beside the editor, listing the
// converters shipped with it; the converter a test loaded is let go after it.

#include "converters/ConverterGlue.h"
#include "tests/converters/ConverterTestSupport.h"
#include "tests/support/GuiTest.h"

namespace nib::test {

class ShippedConvertersFixture : public GuiTest {
protected:
    void SetUp() override {
        GuiTest::SetUp();
        registry.use(QStringLiteral(SHIPPED_REGISTRY));
    }
    void TearDown() override {
        UnloadConverter();
        GuiTest::TearDown();
    }

    TestRegistry registry{temp};
};

} // namespace nib::test
