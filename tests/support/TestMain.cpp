// Test entry: the Qt application is made on first use, so listing the tests needs no display.
#include "tests/support/GuiTest.h"

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    nib::test::destroyApplication();
    return result;
}
