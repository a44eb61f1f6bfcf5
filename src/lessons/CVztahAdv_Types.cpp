// The tables of the advanced relationship's rule types and apply-to values: names,
// check kinds of the constraint engine, and which parts of a relationship each type uses.

#include <algorithm>
#include <initializer_list>
#include <string>

#include "lessons/CVztahAdv.h"
#include "platform/Translate.h"

namespace {

/// One rule type. The name is the translated text id, then " (", the translated second
/// id and ")" when there is one, then the literal suffix.
struct TypeEntry {
    const char* pszName;
    const char* pszSecond;  ///< second text id shown in parentheses, or null
    const char* pszSuffix;  ///< literal appended after the name, or null
    // Kinds do not follow the order of the rows: type 24 has 67 and type 25 has 66. Look a kind up
    // through GetCheckKind and never compute it from the type number.
    int nCheckKind;         ///< check kind of the constraint engine, -1 none
};

// The type number is the row index, and that number is what CVztahAdv stores in the archive and as
// "a_<number>" in JSON. Inserting or moving a row therefore changes the meaning of saved
// relationships; new types have to go where no stored number shifts. A row left out at the end
// would still compile, with a null name and check kind 0 instead of -1. Several rows share a name
// text and differ only in the second text, the suffix or the kind, as 3 and 29 do.
constexpr TypeEntry kTypes[CVztahAdv::kTypeCount] = {
    {"#3458", nullptr, nullptr, 14},   // 0
    {"#3486", nullptr, nullptr, 34},   // 1
    {"#2978", nullptr, nullptr, -1},   // 2
    {"#3453", "#3452", nullptr, 5},    // 3
    {"#3460", nullptr, nullptr, 21},   // 4
    {"#3461", nullptr, nullptr, 22},   // 5
    {"#3472", nullptr, nullptr, 40},   // 6
    {"#3478", nullptr, nullptr, 63},   // 7
    {"#3478", "#3876", nullptr, 64},   // 8
    {"#3459", nullptr, nullptr, 19},   // 9
    {"#3454", nullptr, nullptr, 8},    // 10
    {"#3087", nullptr, nullptr, -1},   // 11
    {"#3456", nullptr, nullptr, 11},   // 12
    {"#3455", nullptr, nullptr, 9},    // 13
    {"#3484", nullptr, " (A=B)", 50},  // 14
    {"#3098", nullptr, nullptr, 4},    // 15
    {"#3451", nullptr, nullptr, 2},    // 16
    {"#3240", nullptr, nullptr, 61},   // 17
    {"#3463", "#3452", nullptr, 27},   // 18
    {"#3464", nullptr, nullptr, 28},   // 19
    {"#3462", nullptr, nullptr, 24},   // 20
    {"#3485", nullptr, nullptr, 33},   // 21
    {"#3475", "#3474", nullptr, 43},   // 22
    {"#3471", nullptr, nullptr, 39},   // 23
    {"#3290", nullptr, nullptr, 67},   // 24
    {"#3291", nullptr, nullptr, 66},   // 25
    {"#4437", nullptr, nullptr, 52},   // 26
    {"#3480", nullptr, nullptr, 53},   // 27
    {"#3461", nullptr, " (Israel)", 69},  // 28
    {"#3453", nullptr, nullptr, 6},    // 29
    {"#3626", nullptr, " (A<B)", 54},  // 30
    {"#3733", nullptr, nullptr, 56},   // 31
    {"#3736", nullptr, nullptr, 12},   // 32
    {"#3737", nullptr, nullptr, 13},   // 33
    {"#3759", nullptr, nullptr, 46},   // 34
    {"#3767", nullptr, nullptr, -1},   // 35
    {"#3451", "#3879", nullptr, 3},    // 36
    {"#3472", nullptr, " (A&B)", -1},  // 37
    {"#3456", "#3457", nullptr, 10},   // 38
    {"#3868", nullptr, nullptr, -1},   // 39
    {"#3873", nullptr, nullptr, 47},   // 40
    {"#3874", nullptr, nullptr, 48},   // 41
    {"#3875", nullptr, nullptr, 49},   // 42
    {"#3869", nullptr, nullptr, -1},   // 43
    {"#3864", nullptr, nullptr, -1},   // 44
    {"#3865", nullptr, nullptr, -1},   // 45
    {"#3866", nullptr, nullptr, -1},   // 46
    {"#3867", nullptr, nullptr, -1},   // 47
    {"#3914", nullptr, nullptr, 26},   // 48
    {"#3916", nullptr, nullptr, -1},   // 49
    {"#3917", nullptr, nullptr, -1},   // 50
    {"#3918", nullptr, nullptr, -1},   // 51
    {"#4187", nullptr, nullptr, -1},   // 52
    {"#4188", nullptr, nullptr, -1},   // 53
    {"#3971", nullptr, nullptr, 68},   // 54
    {"#4189", nullptr, nullptr, -1},   // 55
    {"#4190", nullptr, nullptr, -1},   // 56
    {"#4191", nullptr, nullptr, -1},   // 57
    {"#4192", nullptr, nullptr, -1},   // 58
    {"#4260", nullptr, nullptr, -1},   // 59
    {"#4261", nullptr, nullptr, -1},   // 60
    {"#4266", nullptr, nullptr, -1},   // 61
    {"#4318", nullptr, nullptr, -1},   // 62
    {"#4319", nullptr, nullptr, -1},   // 63
    {"#4320", nullptr, nullptr, -1},   // 64
    {"#4293", nullptr, nullptr, -1},   // 65
    {"#4294", nullptr, nullptr, -1},   // 66
    {"#4304", nullptr, nullptr, 72},   // 67
    {"#4306", nullptr, nullptr, 74},   // 68
    {"#4305", nullptr, nullptr, 73},   // 69
    {"#4307", nullptr, nullptr, 75},   // 70
    {"#4369", nullptr, nullptr, -1},   // 71
    {"#4368", nullptr, nullptr, -1},   // 72
    {"Max free days between cards per all weeks", nullptr, nullptr, 25},  // 73
    {"#3910", nullptr, nullptr, 16},   // 74
    {"#4442", nullptr, nullptr, -1},   // 75
    {"#3475", nullptr, nullptr, 57},   // 76
    {"#4443", nullptr, nullptr, -1},   // 77
    {"#4444", nullptr, nullptr, -1},   // 78
    {"#4447", nullptr, nullptr, -1},   // 79
    {"#4449", nullptr, nullptr, 65},   // 80
    {"", nullptr, nullptr, -1},        // 81: no type chosen
};

// Indexed by the apply-to value. The null at 13 is never translated, because GetApplyToName
// handles 13 before it reads this table.
constexpr const char* kApplyToNames[CVztahAdv::kApplyToCount] = {
    "#3053", "#3054", "#3085", "#3088", "#3115", "#3681", "#3682", "#3880",
    "#3891", "#3892", "#3893", "#4333", "#4332", nullptr /* 13: composed */, "#4331",
};

// Type numbers can come straight from a document, where "a_9999" is read as type 9999, so this
// check has to stand before each access to kTypes.
bool IsValidType(int nType) { return nType >= 0 && nType < CVztahAdv::kTypeCount; }

bool IsOneOf(int n, std::initializer_list<int> values) {
    return std::find(values.begin(), values.end(), n) != values.end();
}

}  // namespace

// Type 8 yields the text of "#3478" followed by that of "#3876" in parentheses, while type 14 gets
// " (A=B)" appended without translation. An unknown number and kTypeNone both give an empty name.
std::string CVztahAdv::GetTypeName(int nType) {
    if (!IsValidType(nType) || nType == kTypeNone) return {};
    const TypeEntry& e = kTypes[nType];
    std::string name = TranslateText(e.pszName);
    if (e.pszSecond) name += " (" + TranslateText(e.pszSecond) + ")";
    if (e.pszSuffix) name += e.pszSuffix;
    return name;
}

// The result -1 covers two cases, a number outside the table and a valid type without a check
// kind, so callers cannot tell them apart from it.
int CVztahAdv::GetCheckKind(int nType) { return IsValidType(nType) ? kTypes[nType].nCheckKind : -1; }

std::string CVztahAdv::GetApplyToName(int nApplyTo) {
    if (nApplyTo < 0 || nApplyTo >= kApplyToCount) return "???" + std::to_string(nApplyTo);
    if (nApplyTo == 13) return TranslateText("#3054") + TranslateText("#4334");
    return TranslateText(kApplyToNames[nApplyTo]);
}

// An empty label does not mean that the parameter is unused: type 3 has none here although
// UsesParam1 is true for it. Use UsesParam1 for that question.
std::string CVztahAdv::GetParamLabel(int nType) {
    if (IsOneOf(nType, {0, 74})) return TranslateText("#2926");
    if (IsOneOf(nType, {1, 11})) return TranslateText("#2928");
    if (nType == 10) return TranslateText("#4366");
    if (IsOneOf(nType, {14, 32, 33})) return TranslateText("#3097");
    if (nType == 22) return TranslateText("#4436");
    if (nType == 26) return TranslateText("#4438");
    return {};
}

// The two types described here are the same two for which UsesParam2 is true.
std::string CVztahAdv::GetTypeDescription(int nType) {
    if (nType == 10) return TranslateText("#4357");
    if (nType == 11) return TranslateText("#4439");
    return {};
}

// Side B is independent of side A: types 44 and 45 are listed both here and in HasNoSideA, so
// neither answer can be derived from the other.
bool CVztahAdv::HasSideB(int nType) {
    return IsOneOf(nType, {1, 11, 14, 21, 22, 30, 34, 37, 40, 41, 42, 44, 45, 49, 76});
}

bool CVztahAdv::HasNoSideA(int nType) { return IsOneOf(nType, {2, 35, 44, 45, 46, 47, 52, 53, 62, 65, 66}); }

// This list names the exceptions, so a newly added type uses the first parameter until its number
// is entered here. Numbers outside the table also give true, for example 200; check the range
// first where that matters.
bool CVztahAdv::UsesParam1(int nType) {
    return !IsOneOf(nType, {2, 21, 34, 35, 40, 41, 42, 44, 45, 46, 47, 49, 55, 60, 62, 63, 64, 65, 66, 76, 81});
}

bool CVztahAdv::UsesParam2(int nType) { return nType == 10 || nType == 11; }

// Works by exceptions like UsesParam1, but the two lists differ: types 71 and 72 take a parameter
// and no positions, types 21 and 34 take positions and no parameter. A new type needs a decision
// in both.
bool CVztahAdv::UsesPositions(int nType) {
    return !IsOneOf(nType, {2, 35, 44, 45, 46, 47, 50, 51, 52, 53, 62, 65, 66, 71, 72, 81});
}

// Apply-to value 4 brings in the classrooms whatever the type is; with other values only types 39,
// 50 and 51 use them. So type 0 gives true with apply-to 4 and false with 0.
bool CVztahAdv::UsesUcebne(int nType, int nApplyTo) { return nApplyTo == 4 || IsOneOf(nType, {39, 50, 51}); }

// Each number here also passes UsesParam1. Keep it that way when editing either list, or a type
// would show a parameter it does not use.
bool CVztahAdv::AlwaysShowsParam1(int nType) {
    return IsOneOf(nType, {0, 3, 4, 5, 6, 7, 8, 9, 10, 12, 13, 16, 29, 36, 50, 51, 67, 68, 69, 70});
}
