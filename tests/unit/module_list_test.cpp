/*
 * Checks the fixed, ordered table of course modules that shell::module_list() returns: 186 rows,
 * each with a 1-based position, a module name and a loader class name. Two regular expressions and
 * the small parsers beside them split the names into unit, block, section letters, class number
 * and copy mark, and the tests compare these parts from row to row. The tests share no state but
 * the compiled patterns, so they can run in any order. They index rows as position - 1, relying on
 * the size and positions that the first test pins.
 */
#include "shell/module_list.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
#include <set>
#include <string>
#include <tuple>

namespace {

// Compiled on first use: a pattern at namespace scope is compiled by every
// test process, whichever tests it runs.
const std::regex& lesson_name_pattern() {
  // regex_match must consume the whole string, so a bare block such as u_1_less_1_3 does not
  // match. In u_4_less_1_2_se_a_b group 1 is 4, group 2 is 1 and the optional group 3 is _2.
  static const std::regex pattern(R"(u_(\d+)_less_(\d+)(_\d+)?_se_[a-z](_[a-z])*)");
  return pattern;
}
const std::regex& loader_class_pattern() {
  // The first group takes no underscore, so it ends where the class number begins:
  // Units_lodercopy74opppp_77 splits into 74opppp and 77.
  static const std::regex pattern(R"(Units_lodercopy([0-9a-z]+)_(\d+))");
  return pattern;
}

// u_4_less_1_2_se_a_b becomes unit 4, first_lesson 1, block u_4_less_1_2 and sections a_b. The
// numbers are kept as int so that unit 10 sorts after unit 9.
struct LessonName {
    int unit;
    int first_lesson;
    std::string block;     // name up to "_se_"
    std::string sections;  // after "_se_"
};

LessonName parse_lesson(const std::string& module) {
    std::smatch m;
    // EXPECT_TRUE records a mismatch and goes on; the groups are then empty and std::stoi throws.
    // Callers therefore pass lesson names only, not cover, logo or vocabulary.
    EXPECT_TRUE(std::regex_match(module, m, lesson_name_pattern())) << module;
    // Section letters stand singly between underscores, so _se_ occurs only once in a matching
    // name; the 4 below is its length.
    const auto se = module.find("_se_");
    return {std::stoi(m[1]), std::stoi(m[2]), module.substr(0, se), module.substr(se + 4)};
}

int class_number(const std::string& loader_class) {
    // Reading from the last underscore also serves the first two rows, whose classes do not fit
    // the loader pattern: cover_1 gives 1 and U_1_1_3_2 gives 2.
    return std::stoi(loader_class.substr(loader_class.rfind('_') + 1));
}

std::string copy_mark(const std::string& loader_class) {
    std::smatch m;
    EXPECT_TRUE(std::regex_match(loader_class, m, loader_class_pattern())) << loader_class;
    // Returned as text, since a mark may carry letters, as in 145dd.
    return m[1];
}

bool is_lesson_row(int position) { return position >= 3 && position <= 185; }

TEST(ModuleList, RowsArePositionedUniqueAndWellNamed) {
    const auto& rows = shell::module_list();
    // Fatal, because the fixed indexes below, up to rows[185], need all 186 rows.
    ASSERT_EQ(rows.size(), 186u);
    std::set<std::string> modules, classes;
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        EXPECT_EQ(row.position, static_cast<int>(i) + 1);
        // insert gives false in second when the value is already there, so a duplicate is named at
        // the row that repeats it.
        EXPECT_TRUE(modules.insert(row.module).second) << "duplicate " << row.module;
        EXPECT_TRUE(classes.insert(row.loader_class).second) << "duplicate " << row.loader_class;
        if (is_lesson_row(row.position)) {
            EXPECT_TRUE(std::regex_match(row.module, lesson_name_pattern())) << row.module;
        }
        // No upper bound here: row 186 is no lesson, but its class still has the loader form,
        // Units_lodercopy242_481.
        if (row.position >= 3) {
            EXPECT_TRUE(std::regex_match(row.loader_class, loader_class_pattern())) << row.loader_class;
        }
    }
    EXPECT_EQ(rows[0].module, "cover");
    EXPECT_EQ(rows[1].module, "logo");
    EXPECT_EQ(rows[185].module, "vocabulary");
}

TEST(ModuleList, RowsThatTellThePattern) {
    // These include both sides of a jump in the numbering: from row 49 to 50 the mark goes from
    // 106 to 108 and the class number from 160 to 165. Rows 17, 74 and 89 carry marks with
    // letters.
    const std::tuple<int, const char*, const char*> samples[] = {
        {1, "cover", "cover_1"},
        {2, "logo", "U_1_1_3_2"},
        {3, "u_1_less_1_3_se_a", "Units_lodercopy1_45"},
        {4, "u_1_less_1_3_se_b", "Units_lodercopy61_46"},
        {17, "u_4_less_1_2_se_a_b", "Units_lodercopy74opppp_77"},
        {49, "u_12_less_3_4_se_a_b", "Units_lodercopy106_160"},
        {50, "u_13_less_1_2_se_a", "Units_lodercopy108_165"},
        {73, "u_18_less_1_2_se_b_c", "Units_lodercopy131_218"},
        {74, "u_18_less_3_4_se_a", "Units_lodercopy1nbnbn_222"},
        {75, "u_18_less_3_4_se_b", "Units_lodercopy132_223"},
        {88, "u_21_less_3_6_se_c", "Units_lodercopy145_254"},
        {89, "u_21_less_3_6_se_d", "Units_lodercopy145dd_255"},
        {185, "u_42_less_5_7_se_d_e", "Units_lodercopy241_480"},
        {186, "vocabulary", "Units_lodercopy242_481"},
    };
    const auto& rows = shell::module_list();
    for (const auto& [position, module, loader_class] : samples) {
        const auto& row = rows.at(position - 1);
        EXPECT_EQ(row.module, module) << "row " << position;
        EXPECT_EQ(row.loader_class, loader_class) << "row " << position;
    }
}

// The unit of every lesson row, by the row ranges of the course order.
TEST(ModuleList, UnitsOccupyTheirRowRanges) {
    // Unit, first row, last row, both ends included: {1, 3, 7} puts unit 1 in rows 3 to 7.
    const std::tuple<int, int, int> ranges[] = {
        {1, 3, 7},       {2, 8, 11},      {3, 12, 16},     {4, 17, 20},     {5, 21, 24},
        {6, 25, 27},     {7, 28, 31},     {8, 32, 35},     {9, 36, 38},     {10, 39, 42},
        {11, 43, 46},    {12, 47, 49},    {13, 50, 53},    {14, 54, 57},    {15, 58, 62},
        {16, 63, 67},    {17, 68, 71},    {18, 72, 75},    {19, 76, 80},    {20, 81, 84},
        {21, 85, 89},    {22, 90, 93},    {23, 94, 98},    {24, 99, 102},   {25, 103, 107},
        {26, 108, 113},  {27, 114, 118},  {28, 119, 124},  {29, 125, 130},  {30, 131, 136},
        {31, 137, 140},  {32, 141, 144},  {33, 145, 149},  {34, 150, 153},  {35, 154, 157},
        {36, 158, 162},  {37, 163, 165},  {38, 166, 171},  {39, 172, 173},  {40, 174, 175},
        {41, 176, 180},  {42, 181, 185},
    };
    const auto& rows = shell::module_list();
    int expected_first = 3;
    for (const auto& [unit, first, last] : ranges) {
        // Each range must begin right after the one before, so after {1, 3, 7} the next starts at
        // 8. A gap in the table above would otherwise leave rows unchecked.
        EXPECT_EQ(first, expected_first) << "ranges must tile the lesson rows";
        expected_first = last + 1;
        for (int position = first; position <= last; ++position)
            EXPECT_EQ(parse_lesson(rows[position - 1].module).unit, unit)
                << rows[position - 1].module << " at row " << position;
    }
    EXPECT_EQ(expected_first, 186);
}

// Course order: by unit, then by block (lower first lesson first), then by
// section letters; two blocks per unit (three in unit 42), 1-4 modules each.
TEST(ModuleList, LessonRowsFollowCourseOrder) {
    const auto& rows = shell::module_list();
    std::map<int, std::set<std::string>> blocks_of_unit;
    std::map<std::string, int> modules_of_block;
    // Starts at 4 because each row is compared with the one before it, and row 3 is the first
    // lesson.
    for (int position = 4; position <= 185; ++position) {
        const LessonName a = parse_lesson(rows[position - 2].module);
        const LessonName b = parse_lesson(rows[position - 1].module);
        // std::tie compares field by field: row 73 (18, 1, b_c) comes before row 74 (18, 3, a)
        // because the first lesson decides before the letters do. The strict comparison also
        // refuses two equal keys in a row.
        EXPECT_LT(std::tie(a.unit, a.first_lesson, a.sections),
                  std::tie(b.unit, b.first_lesson, b.sections))
            << rows[position - 2].module << " before " << rows[position - 1].module;
    }
    for (int position = 3; position <= 185; ++position) {
        const LessonName name = parse_lesson(rows[position - 1].module);
        // A set, so the several modules of one block count as one block.
        blocks_of_unit[name.unit].insert(name.block);
        ++modules_of_block[name.block];
    }
    ASSERT_EQ(blocks_of_unit.size(), 42u);
    for (const auto& [unit, blocks] : blocks_of_unit)
        EXPECT_EQ(blocks.size(), unit == 42 ? 3u : 2u) << "unit " << unit;
    for (const auto& [block, count] : modules_of_block) {
        EXPECT_GE(count, 1) << block;
        EXPECT_LE(count, 4) << block;
    }
}

// Within a block the class number grows by 1 and from block to block by 4: rows 73 to 75 have 218,
// 222 and 223.
TEST(ModuleList, ClassNumbersStepByBlock) {
    const auto& rows = shell::module_list();
    EXPECT_EQ(class_number(rows[0].loader_class), 1);
    EXPECT_EQ(class_number(rows[1].loader_class), 2);
    EXPECT_EQ(class_number(rows[2].loader_class), 45);
    for (int position = 2; position <= 186; ++position) {
        const auto& previous = rows[position - 2];
        const auto& row = rows[position - 1];
        const int step = class_number(row.loader_class) - class_number(previous.loader_class);
        EXPECT_GT(step, 0) << "row " << position;
        // The steps into rows 2 and 3 are 1 and 43, outside the rule, and parse_lesson cannot
        // split the names of rows 1 and 2.
        if (position <= 3) continue;
        int expected;
        // From 160 one step within the block gives 161, and 4 more for the new block give 165.
        if (position == 50)
            expected = 5;  // the unlisted module holds 161
        else if (position == 186)
            expected = 1;  // vocabulary follows the last lesson directly
        else
            expected = parse_lesson(previous.module).block == parse_lesson(row.module).block ? 1 : 4;
        EXPECT_EQ(step, expected) << previous.module << " -> " << row.module;
    }
}

TEST(ModuleList, CopyMarksRunFrom61SkippingOnly107) {
    const auto& rows = shell::module_list();
    // Rows 3, 74 and 89 add nothing to the run, so row 73 has 131 and row 75 goes on with 132; row
    // 17 still counts as 74.
    const std::map<int, std::string> outside_run = {
        {3, "1"}, {17, "74opppp"}, {74, "1nbnbn"}, {89, "145dd"}};
    std::vector<int> run;
    for (int position = 3; position <= 186; ++position) {
        const std::string mark = copy_mark(rows[position - 1].loader_class);
        if (auto it = outside_run.find(position); it != outside_run.end()) {
            EXPECT_EQ(mark, it->second) << "row " << position;
            if (position == 17) run.push_back(74);  // letters after the run's own value
            continue;
        }
        // Needed beside the conversion, because std::stoi stops quietly at the first letter and
        // would read 145dd as 145.
        EXPECT_EQ(mark.find_first_not_of("0123456789"), std::string::npos) << mark;
        run.push_back(std::stoi(mark));
    }
    std::vector<int> expected;
    for (int mark = 61; mark <= 242; ++mark)
        if (mark != 107) expected.push_back(mark);
    // Comparing whole vectors catches a gap, a repeat and a wrong order alike. The 184 rows less
    // three outside the run give 181 marks: the 182 values from 61 to 242 without 107.
    EXPECT_EQ(run, expected);
}

TEST(ModuleList, UnlistedModuleHasNoRow) {
    const auto& unlisted = shell::unlisted_module();
    EXPECT_EQ(unlisted.module, "u_12_less_3_4_se_c");
    EXPECT_EQ(unlisted.loader_class, "");
    EXPECT_EQ(shell::find_module(unlisted.module), nullptr);
    for (const auto& row : shell::module_list()) EXPECT_NE(row.module, unlisted.module);

    // It belongs between its neighbours in course order.
    const auto& rows = shell::module_list();
    // Fatal, as it serves as an index next. Positions count from 1 and indexes from 0, so
    // after_position - 1 is row 49 itself and after_position is row 50.
    ASSERT_EQ(unlisted.after_position, 49);
    const LessonName before = parse_lesson(rows[unlisted.after_position - 1].module);
    const LessonName self = parse_lesson(unlisted.module);
    const LessonName after = parse_lesson(rows[unlisted.after_position].module);
    EXPECT_EQ(before.block, self.block);
    // The three keys run (12, 3, a_b), (12, 3, c), (13, 1, a).
    EXPECT_LT(std::tie(before.unit, before.first_lesson, before.sections),
              std::tie(self.unit, self.first_lesson, self.sections));
    EXPECT_LT(std::tie(self.unit, self.first_lesson, self.sections),
              std::tie(after.unit, after.first_lesson, after.sections));
}

TEST(ModuleList, FindModuleAndModuleFile) {
    const shell::ModuleRow* logo = shell::find_module("logo");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->position, 2);
    EXPECT_EQ(logo->loader_class, "U_1_1_3_2");
    EXPECT_EQ(shell::module_file(logo->module), "Content/logo.yaml");

    const shell::ModuleRow* row = shell::find_module("u_21_less_3_6_se_c");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->position, 88);
    EXPECT_EQ(shell::module_file("cover"), "Content/cover.yaml");

    // Only the exact full name finds a row: a block without its sections, another letter case and
    // an empty name all give nullptr.
    EXPECT_EQ(shell::find_module("u_1_less_1_3"), nullptr);
    EXPECT_EQ(shell::find_module("COVER"), nullptr);
    EXPECT_EQ(shell::find_module(""), nullptr);
}

}  // namespace
