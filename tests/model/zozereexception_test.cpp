/*
 * Tests for the texts and the class hierarchy of ZozereException and its subclasses: default
 * messages in English and Turkish, a message fixed when the object is created, what() and
 * debugForm(), and which family each exception belongs to.
 */
#include <gtest/gtest.h>

#include "testenv.h"
#include "zozereexception.h"

using namespace zozere;

class ExceptionText : public ::testing::Test {
protected:
    // Restores English after each test, so a Turkish language set by one test cannot change the
    // expected texts of the next.
    void TearDown() override { test::useLanguage("en"); }
};

TEST_F(ExceptionText, DefaultMessagesInEnglishAndTurkish)
{
    EXPECT_EQ(ZozereException().message(), "Error");
    EXPECT_EQ(DatabaseException().message(), "An error occurred while querying database. Database may be damaged.");
    // The argument names the field whose length is limited, and it is placed at the start of the
    // message.
    EXPECT_EQ(NameTooLongKodException("Firm").message(), "Firm value can be at most 24 characters.");
    EXPECT_EQ(NameTooLongPlakaException().message(), "License plate can be at most 10 characters.");
    // The argument does not change ConnectException's message.
    EXPECT_EQ(ConnectException("anything").message(), "Could not connect to database.");
    EXPECT_EQ(StopException().message(), "Communication Error");
    EXPECT_EQ(PaperOutException().message(), "Out of paper");
    // A text given to the constructor replaces the default "Error".
    EXPECT_EQ(ZozereException("own text").message(), "own text");

    test::useLanguage("tr");
    EXPECT_EQ(ZozereException().message(), "Hata");
    EXPECT_EQ(NameTooLongKodException("Firma").message(), "Firma değeri en fazla 24 karakter olabilir.");
    // plain messages stay untranslated
    EXPECT_EQ(SelectedException().message(), "Not selected");
}

TEST_F(ExceptionText, MessageIsFixedWhenCreated)
{
    NotValidPlakaException e;
    test::useLanguage("tr");
    // The message was made in English when the exception was created, so switching to Turkish
    // afterward does not change it.
    EXPECT_EQ(e.message(), "License plate is not valid.");
}

TEST_F(ExceptionText, FamilyAndDebugForm)
{
    try {
        throw NameEmptyPlakaException();
    } catch (const PlakaException& e) {
        // what() returns the same text as message().
        EXPECT_STREQ(e.what(), "License plate is empty.");
        // debugForm holds both the class name and the message.
        EXPECT_NE(e.debugForm().find("NameEmptyPlakaException"), std::string::npos);
        EXPECT_NE(e.debugForm().find("License plate is empty."), std::string::npos);
    }
    // Each line checks that an exception is caught as its base class.
    EXPECT_THROW(throw InterruptException(), CommException);
    EXPECT_THROW(throw TartiYapmayaElverisliDegilException(), IndikatorException);
    EXPECT_THROW(throw ConnectException(), DatabaseException);
}
