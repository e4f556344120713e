// The module list and the class names of its loader clips.
//
// Loader classes of the lesson modules and the vocabulary read
// "Units_lodercopy" + copy mark + "_" + number. The number counts through the
// whole lesson order: +1 to the next module of the same lesson block, +4 to
// the first module of the next block, +1 from the last lesson to the
// vocabulary. The copy marks run 61, 62, ... from the second lesson module on;
// a few modules carry a mark outside that run (see kMarksOutsideRun).
// The module that has no row still takes its number and its copy mark, which
// is why both skip one value where it would stand.
#include "shell/module_list.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/file_module_source.h"

namespace shell {
namespace {

constexpr std::string_view kUnlistedModule = "u_12_less_3_4_se_c";
constexpr int kUnlistedAfterPosition = 49;

using namespace std::string_view_literals;

// Every lesson module in course order, the unlisted one included.
constexpr std::array kLessonOrder = {
    // Unit 1
    "u_1_less_1_3_se_a"sv, "u_1_less_1_3_se_b"sv, "u_1_less_1_3_se_c"sv,
    "u_1_less_4_5_se_a"sv, "u_1_less_4_5_se_b_c"sv,
    // Unit 2
    "u_2_less_1_2_se_a"sv, "u_2_less_1_2_se_b"sv, "u_2_less_3_4_se_a_b"sv,
    "u_2_less_3_4_se_c"sv,
    // Unit 3
    "u_3_less_1_2_se_a"sv, "u_3_less_1_2_se_b"sv, "u_3_less_3_5_se_a_b"sv,
    "u_3_less_3_5_se_b"sv, "u_3_less_3_5_se_c"sv,
    // Unit 4
    "u_4_less_1_2_se_a_b"sv, "u_4_less_1_2_se_c"sv, "u_4_less_3_4_se_a_b"sv,
    "u_4_less_3_4_se_c"sv,
    // Unit 5
    "u_5_less_1_2_se_a"sv, "u_5_less_1_2_se_b"sv, "u_5_less_3_4_se_a"sv,
    "u_5_less_3_4_se_b_c"sv,
    // Unit 6
    "u_6_less_1_2_se_a"sv, "u_6_less_1_2_se_b_c"sv, "u_6_less_3_se_a_b"sv,
    // Unit 7
    "u_7_less_1_2_se_a_b"sv, "u_7_less_1_2_se_c"sv, "u_7_less_3_4_se_a"sv,
    "u_7_less_3_4_se_b_c"sv,
    // Unit 8
    "u_8_less_1_2_se_a"sv, "u_8_less_1_2_se_b_c"sv, "u_8_less_3_4_se_a"sv,
    "u_8_less_3_4_se_b_c"sv,
    // Unit 9
    "u_9_less_1_2_se_a_b"sv, "u_9_less_1_2_se_c"sv, "u_9_less_3_4_se_a"sv,
    // Unit 10
    "u_10_less_1_2_se_a"sv, "u_10_less_1_2_se_b_c"sv, "u_10_less_3_4_se_a"sv,
    "u_10_less_3_4_se_b"sv,
    // Unit 11
    "u_11_less_1_2_se_a"sv, "u_11_less_1_2_se_b_c"sv, "u_11_less_3_4_se_a"sv,
    "u_11_less_3_4_se_b"sv,
    // Unit 12
    "u_12_less_1_2_se_a_b"sv, "u_12_less_1_2_se_c"sv, "u_12_less_3_4_se_a_b"sv,
    "u_12_less_3_4_se_c"sv,
    // Unit 13
    "u_13_less_1_2_se_a"sv, "u_13_less_1_2_se_b_c"sv, "u_13_less_3_4_se_a_b"sv,
    "u_13_less_3_4_se_c"sv,
    // Unit 14
    "u_14_less_1_2_se_a_b"sv, "u_14_less_1_2_se_c"sv, "u_14_less_3_4_se_a"sv,
    "u_14_less_3_4_se_b_c"sv,
    // Unit 15
    "u_15_less_1_3_se_a"sv, "u_15_less_1_3_se_b"sv, "u_15_less_1_3_se_c"sv,
    "u_15_less_4_5_se_a"sv, "u_15_less_4_5_se_b_c"sv,
    // Unit 16
    "u_16_less_1_2_se_a"sv, "u_16_less_1_2_se_b_c"sv, "u_16_less_3_5_se_a_b"sv,
    "u_16_less_3_5_se_c"sv, "u_16_less_3_5_se_d"sv,
    // Unit 17
    "u_17_less_1_2_se_a_b"sv, "u_17_less_1_2_se_c"sv, "u_17_less_3_4_se_a"sv,
    "u_17_less_3_4_se_b_c"sv,
    // Unit 18
    "u_18_less_1_2_se_a"sv, "u_18_less_1_2_se_b_c"sv, "u_18_less_3_4_se_a"sv,
    "u_18_less_3_4_se_b"sv,
    // Unit 19
    "u_19_less_1_2_se_a"sv, "u_19_less_1_2_se_b_c"sv, "u_19_less_3_5_se_a"sv,
    "u_19_less_3_5_se_b"sv, "u_19_less_3_5_se_c"sv,
    // Unit 20
    "u_20_less_1_2_se_a"sv, "u_20_less_1_2_se_b_c"sv, "u_20_less_3_4_se_a"sv,
    "u_20_less_3_4_se_b_c"sv,
    // Unit 21
    "u_21_less_1_2_se_a_b"sv, "u_21_less_3_6_se_a"sv, "u_21_less_3_6_se_b"sv,
    "u_21_less_3_6_se_c"sv, "u_21_less_3_6_se_d"sv,
    // Unit 22
    "u_22_less_1_2_se_a"sv, "u_22_less_1_2_se_b_c"sv, "u_22_less_3_4_se_a_b"sv,
    "u_22_less_3_4_se_c_d"sv,
    // Unit 23
    "u_23_less_1_3_se_a"sv, "u_23_less_1_3_se_b"sv, "u_23_less_1_3_se_c"sv,
    "u_23_less_4_5_se_a_b"sv, "u_23_less_4_5_se_c"sv,
    // Unit 24
    "u_24_less_1_2_se_a_b"sv, "u_24_less_1_2_se_c"sv, "u_24_less_3_4_se_a_b"sv,
    "u_24_less_3_4_se_c"sv,
    // Unit 25
    "u_25_less_1_2_se_a"sv, "u_25_less_1_2_se_b"sv, "u_25_less_3_5_se_a"sv,
    "u_25_less_3_5_se_b_c"sv, "u_25_less_3_5_se_d"sv,
    // Unit 26
    "u_26_less_1_3_se_a"sv, "u_26_less_1_3_se_b"sv, "u_26_less_1_3_se_c"sv,
    "u_26_less_4_6_se_a"sv, "u_26_less_4_6_se_b"sv, "u_26_less_4_6_se_c"sv,
    // Unit 27
    "u_27_less_1_2_se_a"sv, "u_27_less_1_2_se_b_c"sv, "u_27_less_3_5_se_a"sv,
    "u_27_less_3_5_se_b"sv, "u_27_less_3_5_se_c"sv,
    // Unit 28
    "u_28_less_1_3_se_a"sv, "u_28_less_1_3_se_b"sv, "u_28_less_1_3_se_c"sv,
    "u_28_less_4_6_se_a"sv, "u_28_less_4_6_se_b"sv, "u_28_less_4_6_se_c"sv,
    // Unit 29
    "u_29_less_1_3_se_a"sv, "u_29_less_1_3_se_b"sv, "u_29_less_1_3_se_c"sv,
    "u_29_less_4_6_se_a"sv, "u_29_less_4_6_se_b"sv, "u_29_less_4_6_se_c"sv,
    // Unit 30
    "u_30_less_1_3_se_a"sv, "u_30_less_1_3_se_b"sv, "u_30_less_1_3_se_c"sv,
    "u_30_less_4_6_se_a"sv, "u_30_less_4_6_se_b"sv, "u_30_less_4_6_se_c"sv,
    // Unit 31
    "u_31_less_1_2_se_a"sv, "u_31_less_1_2_se_b_c"sv, "u_31_less_3_4_se_a"sv,
    "u_31_less_3_4_se_b_c"sv,
    // Unit 32
    "u_32_less_1_2_se_a"sv, "u_32_less_1_2_se_b_c"sv, "u_32_less_3_4_se_a"sv,
    "u_32_less_3_4_se_b_c"sv,
    // Unit 33
    "u_33_less_1_2_se_a_b"sv, "u_33_less_1_2_se_c"sv, "u_33_less_3_5_se_a"sv,
    "u_33_less_3_5_se_b"sv, "u_33_less_3_5_se_c"sv,
    // Unit 34
    "u_34_less_1_2_se_a"sv, "u_34_less_3_5_se_b_c"sv, "u_34_less_3_5_se_d_e"sv,
    "u_34_less_3_5_se_f"sv,
    // Unit 35
    "u_35_less_1_2_se_a"sv, "u_35_less_1_2_se_b_c"sv, "u_35_less_3_4_se_a"sv,
    "u_35_less_3_4_se_b"sv,
    // Unit 36
    "u_36_less_1_3_se_a"sv, "u_36_less_1_3_se_b"sv, "u_36_less_1_3_se_c"sv,
    "u_36_less_4_5_se_a"sv, "u_36_less_4_5_se_b_c"sv,
    // Unit 37
    "u_37_less_1_se_a_b_c"sv, "u_37_less_2_3_se_a"sv, "u_37_less_2_3_se_b_c"sv,
    // Unit 38
    "u_38_less_1_3_se_a"sv, "u_38_less_1_3_se_b"sv, "u_38_less_1_3_se_c"sv,
    "u_38_less_4_6_se_a"sv, "u_38_less_4_6_se_b"sv, "u_38_less_4_6_se_c"sv,
    // Unit 39
    "u_39_less_1_se_a_b_c"sv, "u_39_less_2_se_a_b_c"sv,
    // Unit 40
    "u_40_less_1_2_se_a"sv, "u_40_less_3_se_b"sv,
    // Unit 41
    "u_41_less_1_3_se_a"sv, "u_41_less_1_3_se_b"sv, "u_41_less_1_3_se_c"sv,
    "u_41_less_4_5_se_a"sv, "u_41_less_4_5_se_b"sv,
    // Unit 42
    "u_42_less_1_2_se_a"sv, "u_42_less_3_4_se_a"sv, "u_42_less_5_7_se_b"sv,
    "u_42_less_5_7_se_c"sv, "u_42_less_5_7_se_d_e"sv,
};

// Copy marks that stand outside the run. `takes_run_value`: the mark is the
// run's own value with letters after it, so the run goes on from the next
// value; otherwise the mark replaces the run for this module only and the
// next module takes the value this one would have had.
struct MarkOutsideRun {
    std::string_view module;
    std::string_view text;
    bool takes_run_value;
};

constexpr std::array kMarksOutsideRun = {
    MarkOutsideRun{"u_1_less_1_3_se_a", "1", false},
    MarkOutsideRun{"u_4_less_1_2_se_a_b", "opppp", true},
    MarkOutsideRun{"u_18_less_3_4_se_a", "1nbnbn", false},
    MarkOutsideRun{"u_21_less_3_6_se_d", "145dd", false},
};

constexpr int kFirstLessonNumber = 45;
constexpr int kFirstRunMark = 61;
constexpr int kStepWithinBlock = 1;
constexpr int kStepToNextBlock = 4;
constexpr int kStepToVocabulary = 1;

// The lesson block of `u_<unit>_less_<lessons>_se_<sections>`: the name up to
// the sections part.
std::string_view lesson_block(std::string_view module) {
    return module.substr(0, module.find("_se_"));
}

const MarkOutsideRun* mark_outside_run(std::string_view module) {
    for (const auto& mark : kMarksOutsideRun)
        if (mark.module == module) return &mark;
    return nullptr;
}

// Hands out copy marks in course order.
class CopyMarks {
public:
    std::string next(std::string_view module) {
        const MarkOutsideRun* outside = mark_outside_run(module);
        if (outside && !outside->takes_run_value) return std::string(outside->text);
        std::string mark = std::to_string(run_++);
        if (outside) mark += outside->text;
        return mark;
    }

private:
    int run_ = kFirstRunMark;
};

std::string lodercopy_class(const std::string& mark, int number) {
    return "Units_lodercopy" + mark + "_" + std::to_string(number);
}

std::vector<ModuleRow> build_module_list() {
    std::vector<ModuleRow> rows;
    rows.reserve(186);
    rows.push_back({1, "cover", "cover_1"});
    rows.push_back({2, "logo", "U_1_1_3_2"});

    CopyMarks marks;
    int number = kFirstLessonNumber;
    std::string_view previous_block;
    for (std::string_view module : kLessonOrder) {
        std::string_view block = lesson_block(module);
        if (!previous_block.empty())
            number += (block == previous_block) ? kStepWithinBlock : kStepToNextBlock;
        previous_block = block;

        std::string mark = marks.next(module);
        if (module == kUnlistedModule) continue;
        rows.push_back({static_cast<int>(rows.size()) + 1, std::string(module),
                        lodercopy_class(mark, number)});
    }

    number += kStepToVocabulary;
    rows.push_back({static_cast<int>(rows.size()) + 1, "vocabulary",
                    lodercopy_class(marks.next("vocabulary"), number)});
    return rows;
}

}  // namespace

const std::vector<ModuleRow>& module_list() {
    static const std::vector<ModuleRow> rows = build_module_list();
    return rows;
}

const ModuleRow* find_module(std::string_view name) {
    for (const ModuleRow& row : module_list())
        if (row.module == name) return &row;
    return nullptr;
}

const UnlistedModule& unlisted_module() {
    static const UnlistedModule unlisted{std::string(kUnlistedModule),
                                         kUnlistedAfterPosition, ""};
    return unlisted;
}

std::string module_file(std::string_view module) {
    return engine::module_file(std::string(module));
}

}  // namespace shell
