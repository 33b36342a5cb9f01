/*
 * Pins down the text forms in which the profile keeps skins, skin states and dates. The tests go
 * both ways: they compare the written text with a literal, and feed texts to the parsers to see
 * which are accepted. List and table parsers return the good entries together with the pieces they
 * could not read, while the parsers for a single state or date return an empty result for bad
 * text.
 */
#include "core/profile_codec.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono;

// Pieces are read one by one: a bad piece is handed back and never costs the good ones.
TEST(ProfileCodec, SkinsListReadsBothTextFormsPieceByPiece) {
    struct Case {
        const char* text;
        std::vector<int> skins;
        std::vector<std::string> bad;
    };
    // A piece is either a bare index or an index followed by state fields, and this parser needs
    // just the index to be a number: 12-x-1-1-0 still gives 12. Spaces are not trimmed, so "10 "
    // is bad, and an empty text counts as one empty bad piece. In -5 nothing stands before the
    // dash, so there is no index to read.
    const Case cases[] = {
        {"10", {10}, {}},
        {"10,12,31", {10, 12, 31}, {}},
        {"10-1-1-0-0,12-2-1-1-0", {10, 12}, {}},
        {"12-2-1-1-0", {12}, {}},
        {"10-1-1-0-0,12-x-1-1-0", {10, 12}, {}},
        {"", {}, {""}},
        {"10,,12", {10, 12}, {""}},
        {"10,abc,12", {10, 12}, {"abc"}},
        {"10 ,12", {12}, {"10 "}},
        {"10.5,-5", {}, {"10.5", "-5"}},
        {"10-1-1-0-0,x-1-1-0-0", {10}, {"x-1-1-0-0"}},
    };
    for (const Case& c : cases) {
        SkinsListText read = ParseSkinsList(c.text);
        EXPECT_EQ(read.skins, c.skins) << '"' << c.text << '"';
        EXPECT_EQ(read.badPieces, c.bad) << '"' << c.text << '"';
    }
}

TEST(ProfileCodec, SkinsListWritesWhatItReads) {
    // Writing uses the short form with bare indices, even though reading also takes the long one.
    EXPECT_EQ(FormatSkinsList({10, 12, 31}), "10,12,31");
    EXPECT_EQ(FormatSkinsList({10}), "10");
    EXPECT_EQ(ParseSkinsList(FormatSkinsList({10, 45, 100})).skins, (std::vector<int>{10, 45, 100}));
}

TEST(ProfileCodec, SkinStateTextRoundTrips) {
    SkinState state;
    state.CurrentColor = 2;
    state.SecondColor = true;
    // The fields are index, current colour and three colour flags. FirstColor was not set above,
    // yet a 1 is written for it, so a new SkinState starts with its first colour on.
    EXPECT_EQ(FormatSkinState(state, 12), "12-2-1-1-0");
    auto parsed = ParseSkinState("12-2-1-1-0");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Index, 12);
    EXPECT_EQ(parsed->State.CurrentColor, 2);
    EXPECT_TRUE(parsed->State.FirstColor);
    EXPECT_TRUE(parsed->State.SecondColor);
    EXPECT_FALSE(parsed->State.ThirdColor);
    // Only 1 sets a flag.
    EXPECT_FALSE(ParseSkinState("12-1-2-0-0")->State.FirstColor);
    // A state needs exactly five fields with a numeric colour: four, six, a letter, an empty text
    // and a bare index are all refused.
    for (const char* text : {"12-2-1-1", "12-2-1-1-0-0", "12-a-1-1-0", "", "12"}) {
        EXPECT_FALSE(ParseSkinState(text)) << text;
    }
    // The bare 13 is fine in a skins list but bad in this table, since it carries no state. The
    // entry after it is still read.
    SkinStateTableText table = ParseSkinStateTable("12-2-1-1-0,13,31-1-1-0-1");
    ASSERT_EQ(table.states.size(), 2u);
    EXPECT_EQ(table.states[0].Index, 12);
    EXPECT_EQ(table.states[1].Index, 31);
    EXPECT_EQ(table.badPieces, std::vector<std::string>{"13"});
}

TEST(ProfileCodec, DateTimeHasOneCultureIndependentForm) {
    // Day and month differ, so a swap of the two would show up in the text as 04/03.
    ProfileDateTime time = local_days{2024y / March / 4} + 17h + 5min + 9s;
    EXPECT_EQ(FormatDateTime(time), "03/04/2024 17:05:09");
    EXPECT_EQ(ParseDateTime("03/04/2024 17:05:09"), time);
    EXPECT_EQ(FormatDateTime(EarliestDateTime()), "01/01/0001 00:00:00");
    EXPECT_EQ(ParseDateTime("01/01/0001 00:00:00"), EarliestDateTime());
    EXPECT_EQ(ParseDateTime("12/31/9999 23:59:59"), local_days{9999y / December / 31} + 23h + 59min + 59s);
}

// Older saves hold the US-English culture's general form; it reads as the same local time.
TEST(ProfileCodec, DateTimeReadsTheOlderCultureForm) {
    struct Case {
        const char* text;
        ProfileDateTime time;
    };
    // Afternoon hours gain 12, so 5 PM becomes 17, while 12 AM is hour 0 and 12 PM stays 12. Month
    // and day may have one digit or two.
    const Case cases[] = {
        {"3/4/2024 5:05:09 PM", local_days{2024y / March / 4} + 17h + 5min + 9s},
        {"03/04/2024 5:05:09 PM", local_days{2024y / March / 4} + 17h + 5min + 9s},
        {"12/31/2023 11:59:59 PM", local_days{2023y / December / 31} + 23h + 59min + 59s},
        {"1/1/2024 12:00:00 AM", local_days{2024y / January / 1}},
        {"1/1/2024 12:30:00 PM", local_days{2024y / January / 1} + 12h + 30min},
        {"2/29/2024 9:00:00 AM", local_days{2024y / February / 29} + 9h},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ParseDateTime(c.text), c.time) << c.text;
        // A date read from the older form is written in the new one and must come back as the same
        // time.
        EXPECT_EQ(ParseDateTime(FormatDateTime(c.time)), c.time)
            << "written culture-free: " << FormatDateTime(c.time);
    }
}

TEST(ProfileCodec, DateTimeRefusesOtherForms) {
    // The 24-hour form needs two digits in every field but the year, which needs four; the AM/PM
    // form needs an hour from 1 to 12 and capital letters. Dates must exist in the calendar, so 30
    // February fails in both forms, and a single trailing space is enough to refuse a text.
    for (const char* text :
         {"", "3/4/2024 17:05:09", "3/4/2024 13:05:09 PM", "3/4/2024 0:05:09 AM", "3/4/2024 5:5:09 PM",
          "3/4/2024 5:05:09 pm", "2/30/2024 5:05:09 PM", "3/4/24 5:05:09 PM", "3/4/2024 5:05:09",
          "2024-03-04 17:05:09", "04.03.2024 17:05:09", "13/04/2024 17:05:09", "02/30/2024 10:00:00",
          "03/04/2024 24:00:00", "03/04/2024 17:60:00", "01/01/0000 00:00:00", "03/04/2024 17:05:09 ",
          "ab/cd/efgh ij:kl:mn"}) {
        EXPECT_FALSE(ParseDateTime(text)) << text;
    }
    // 2024 is a leap year, so 29 February passes where the 30th above does not.
    EXPECT_TRUE(ParseDateTime("02/29/2024 10:00:00"));
}

}  // namespace
