#include "model/RokTypes.h"

#include "core/JSONNode.h"

namespace {
constexpr const char* kTableNames[RokTableCount] = {
    "subjects", "classes",  "classrooms", "teachers",          "groups",
    "terms",    "period",   "students",   "lessons",           "customobject",
    "cards",    "cardrelationships", "cardrelationships", "coursegroups", "studentsubjects",
};
}  // namespace

const char* GetRokTableName(int nTable) {
    return nTable >= 0 && nTable < RokTableCount ? kTableNames[nTable] : "";
}

int ParseRokTableName(const std::string& name) {
    for (int i = 0; i < RokTableCount; ++i)
        if (name == kTableNames[i]) return i;
    return RokTableNone;
}

const char* GetSTypLetter(int nTyp) {
    static constexpr const char* kLetters[] = {"Y", "T", "W", "D", "H"};
    return nTyp >= STypY && nTyp <= STypH ? kLetters[nTyp] : "";
}

const char* GetSpecialUcebnaDefaultName(int nKind) {
    static constexpr const char* kNames[] = {"#1067",    "#1068",   "#3773", "#3774",
                                             "*optimal", "*normal", "*bad",  "*emergency"};
    return nKind >= UcebnaSpecialHome && nKind <= UcebnaSpecialEmergency ? kNames[nKind - 1] : "";
}

const JSONEnumPair kDistributionLevelPairs[] = {
    {"default", DistributionDefault}, {"off", DistributionOff},       {"low", DistributionLow},
    {"medium", DistributionMedium},   {"strict", DistributionStrict}, {"superstrict", DistributionSuperstrict},
    {nullptr, 0},
};

const char* GetDistributionLevelName(int nLevel) {
    for (const JSONEnumPair* p = kDistributionLevelPairs; p->name; ++p)
        if (p->value == nLevel) return p->name;
    return "";
}

int ParseDistributionLevelName(const std::string& name) {
    for (const JSONEnumPair* p = kDistributionLevelPairs; p->name; ++p)
        if (name == p->name) return p->value;
    return -2;
}
