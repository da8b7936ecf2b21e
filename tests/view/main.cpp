// Test main of the user-interface suite: its own installation root, English, and
// the toolkit started once for all tests.
#include <gtest/gtest.h>

#include "support/testenv.h"
#include "view/util.h"

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    zozere::test::TempDir root;
    zozere::test::useInstallationRoot(root.path());
    zozere::test::useLanguage("en");
    zozere::view::GuiSession gui;
    return RUN_ALL_TESTS();
}
