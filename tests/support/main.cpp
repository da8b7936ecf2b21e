// Test main: every test process gets its own installation root and English.
#include <gtest/gtest.h>

#include "testenv.h"
#include "translation.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zozere::test::TempDir root;
    zozere::test::useInstallationRoot(root.path());
    zozere::test::useLanguage("en");
    return RUN_ALL_TESTS();
}
