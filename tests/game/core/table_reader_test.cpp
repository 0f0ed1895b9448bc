// Reading the comma-separated balance tables.
#include <gtest/gtest.h>

#include "ContentFixture.h"
#include "engine/core/Log.h"
#include "game/core/ReadFromFile.h"

namespace game {
namespace {

using Reader = ReadFromFile::CsvReader;
using Ints = std::vector<int>;
using Texts = std::vector<std::string>;

// Tests hand the reader name without an extension, while Table adds .csv when it writes the file.
// A test can call Table again to replace the contents under the same name.
class TableReaderTest : public test::ContentFixture {
protected:
    const std::string name = "MechaData/Test";
    void Table(const std::string& text) { Write(name + ".csv", text); }
};

TEST_F(TableReaderTest, IntegerColumnCases) {
    struct Case {
        const char* text;
        Ints expected;
    };
    // Values come from field 1, the second one, so the leading number of a row never shows up in
    // the expected lists. The row with the int limits shows that both ends are accepted.
    const Case cases[] = {
        {"level,exp\n1,10\n2,20\n", {10, 20}},                 // trailing line feed adds no row
        {"1,10\n2,20", {20}},                                  // line 0 is a header even with data
        {"h\n1,10\n\n2,20\n", {10, 20}},                       // blank line skipped
        {"h\r\n1,10\r\n2, 20 \r\n", {10, 20}},                 // CRLF and white space around integers
        {"h\n1\n2,-7\n", {-7}},                                // a one-field row is skipped
        {"h\n1,2147483647\n2,-2147483648\n", {2147483647, -2147483648}},
        {"", {}},
    };
    for (const Case& c : cases) {
        Table(c.text);
        // The 99 stands for an earlier result: it must be gone after the read, even for the empty
        // text, so the reader has to clear the list and not append to it.
        Ints col = {99};
        Reader::ReadCSVFromResource(name, col);
        EXPECT_EQ(col, c.expected) << testing::PrintToString(std::string(c.text));
    }
}

TEST_F(TableReaderTest, MalformedIntegerStopsTheReadWithTheRowsBefore) {
    // The bad field is always in the second data row. In the first text the good row 3,6 follows
    // it, yet only 5 may remain, so reading ends at the error. 2147483648 is one past the largest
    // int.
    const char* bad[] = {"h\n1,5\n2,\n3,6\n", "h\n1,5\n2,x\n", "h\n1,5\n2,2147483648\n", "h\n1,5\n2,4.5\n",
                         "h\n1,5\n2,1 2\n"};
    for (const char* text : bad) {
        Table(text);
        Ints col;
        EXPECT_THROW(Reader::ReadCSVFromResource(name, col), CsvFormatError) << testing::PrintToString(std::string(text));
        EXPECT_EQ(col, Ints{5}) << testing::PrintToString(std::string(text));
    }
}

// Unlike integers, text keeps its leading space and the carriage return of a CRLF line. Row 1
// loses its carriage return only because a third field follows. A row ending in a comma gives an
// empty string and is not skipped.
TEST_F(TableReaderTest, TextFieldsAreTakenExactly) {
    Table("h\r\n1, Lv A,x\r\n2,Lv B\r\n3,\n");
    Texts col;
    Reader::ReadCSVFromResource(name, col);
    EXPECT_EQ(col, (Texts{" Lv A", "Lv B\r", ""}));
}

// With an integer and a text list, the integer comes from field 0 and the text from field 1;
// further fields are ignored.
TEST_F(TableReaderTest, IntegerAndTextColumnsStayInStep) {
    Table("id,text\n10,first\n20,second,extra\n");
    Ints ids;
    Texts texts;
    Reader::ReadCSVFromResource(name, ids, texts);
    EXPECT_EQ(ids, (Ints{10, 20}));
    EXPECT_EQ(texts, (Texts{"first", "second"}));
}

TEST_F(TableReaderTest, CategoryFilterTrimsButKeepsCase) {
    Table("cost,desc,kind\n100,armour, Survive \n200,speed,Survive\r\n300,fire,FirePower\n400,low,survive\n");
    Ints costs;
    Texts descs;
    Reader::ReadCSVFromResource(name, costs, descs, ReadFromFile::SeparateName::Survive);
    EXPECT_EQ(costs, (Ints{100, 200}));
    EXPECT_EQ(descs, (Texts{"armour", "speed"}));

    // costs still holds 100 and 200 from the read above. Ending with 100 alone shows that the
    // lists were cleared and that the row lacking a category added no cost before the throw.
    Table("cost,desc,kind\n100,armour,Survive\n200,short\n");
    EXPECT_THROW(Reader::ReadCSVFromResource(name, costs, descs, "Survive"), CsvFormatError);
    EXPECT_EQ(costs, (Ints{100}));
}

TEST_F(TableReaderTest, TwoIntegerColumnsFromFieldsOneAndTwo) {
    Table("wave,soldiers,tanks\n0,5,0\r\n1,8,1\r\n");
    Ints soldiers, tanks;
    Reader::ReadCSVFromResource(name, soldiers, tanks);
    EXPECT_EQ(soldiers, (Ints{5, 8}));
    EXPECT_EQ(tanks, (Ints{0, 1}));

    Table("wave,soldiers,tanks\n0,5,0\n1,8\n");
    EXPECT_THROW(Reader::ReadCSVFromResource(name, soldiers, tanks), CsvFormatError);
    // Row 1,8 has a soldier count but no tank count. Storing the 8 before noticing would leave the
    // lists at different lengths, and an index would no longer mean the same row in both.
    EXPECT_EQ(soldiers.size(), tanks.size());
}

TEST_F(TableReaderTest, MissingResourceLogsOncePerCallAndGivesEmptyLists) {
    vk::LogCapture log;
    const std::string missing = "MechaData/Nope";
    Ints ints = {1}, ints2 = {2};
    Texts texts = {"x"};
    Reader::ReadCSVFromResource(missing, ints);
    Reader::ReadCSVFromResource(missing, texts);
    EXPECT_TRUE(ints.empty());
    EXPECT_TRUE(texts.empty());
    // Lists are refilled between calls so that finding them empty proves the latest call cleared
    // them. The one capture spans all five overloads, hence the count of 5.
    ints = {1};
    texts = {"x"};
    Reader::ReadCSVFromResource(missing, ints, texts);
    EXPECT_TRUE(ints.empty() && texts.empty());
    ints = {1};
    Reader::ReadCSVFromResource(missing, ints, texts, "Survive");
    EXPECT_TRUE(ints.empty() && texts.empty());
    ints = {1};
    Reader::ReadCSVFromResource(missing, ints, ints2);
    EXPECT_TRUE(ints.empty() && ints2.empty());
    EXPECT_EQ(log.Count("无法从MechaData/Nope读取文件, 检查文件名是否输入错误"), 5);
}

TEST_F(TableReaderTest, FolderInPlaceOfATableIsNamedAsSuch) {
    std::filesystem::create_directories(dir_.Path() / (name + ".csv"));
    vk::LogCapture log;
    Ints col = {1};
    Reader::ReadCSVFromResource(name, col);
    EXPECT_TRUE(col.empty());
    EXPECT_TRUE(log.Contains("Test.csv is a folder, not a file"));
    EXPECT_EQ(log.Count("无法从MechaData/Test读取文件, 检查文件名是否输入错误"), 1);
}

// A table that holds nothing but its header (or nothing at all) reads as empty lists, and says so
// naming the table; a table with a row says nothing.
TEST_F(TableReaderTest, ATableWithoutRowsBelowItsHeaderIsNamed) {
    struct Case {
        const char* text;
        bool rows;
    };
    // Blank lines, including a lone carriage return, are not rows, and neither is a line with a
    // single field such as 1. A line with two fields would throw here instead.
    const Case cases[] = {{"Wave,EnemyNum,TankRatio\n", false}, {"Wave,EnemyNum,TankRatio", false},
                          {"h\r\n\r\n\n", false},               {"", false},
                          {"h\n1\n", false},                    {"h\n1,5,0\n", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        Table(c.text);
        // A new capture for each case keeps the message of one table out of the next count.
        vk::LogCapture log;
        Ints a = {1}, b = {2};
        Reader::ReadCSVFromResource(name, a, b);
        EXPECT_EQ(a.empty(), !c.rows);
        EXPECT_EQ(log.Count("Table \"MechaData/Test\""), c.rows ? 0 : 1);
        if (!c.rows) {
            EXPECT_TRUE(log.Contains("no rows below its header"));
            EXPECT_TRUE(log.Contains("Test.csv")) << "the file is named";
        }
    }
}

TEST_F(TableReaderTest, TextIsReadAgainAtEveryCall) {
    Ints col;
    Table("h\n1,1\n");
    Reader::ReadCSVFromResource(name, col);
    Table("h\n1,2\n");
    Reader::ReadCSVFromResource(name, col);
    EXPECT_EQ(col, Ints{2});
}

}  // namespace
}  // namespace game
