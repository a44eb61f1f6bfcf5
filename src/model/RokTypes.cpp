/*
 * Translates the model's enumeration values into fixed words and, for table kinds and distribution
 * levels, back again. The lookups read constant tables or a switch and keep no state, so call
 * order does not matter. An unknown value gives an empty string, never null, while an unknown word
 * gives a negative number.
 */
#include "model/RokTypes.h"

#include "core/JSONNode.h"
#include "model/CChrontaObj.h"

namespace {
// Indexed by RokTableType, so the order must follow the enum. A missing entry would leave a null
// pointer, which ParseRokTableName would compare against.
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
    // "cardrelationships" stands at 11 and 12; the rising search returns 11, so kind 12 does not
    // survive a round trip through its name.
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
    // Kinds start at 1: kind 5 reads kNames[4], "*optimal".
    return nKind >= UcebnaSpecialHome && nKind <= UcebnaSpecialEmergency ? kNames[nKind - 1] : "";
}

// Both searches below stop at the null name, so new levels go before it.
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
    // Not -1, which is DistributionDefault.
    return -2;
}

int GetObjectTypeCode(const CObject* pObject) {
    const auto* p = dynamic_cast<const CChrontaObj*>(pObject);
    // The cast yields null for a null pointer as well as for a foreign object.
    if (!p) return -1;
    const int nCode = p->GetObjectTypeCode();
    return nCode == ObjectTypeNone ? -1 : nCode;
}

const char* GetObjectTypeKeyword(int nCode) {
    switch (nCode) {
        case ObjectTypeTeacher: return "teacher";
        case ObjectTypeClass: return "class";
        case ObjectTypeSubject: return "subject";
        case ObjectTypeRoom: return "room";
        case ObjectTypeStudent: return "student";
        case ObjectTypeGroup: return "group";
        // Lessons and cards share one word, so the keyword cannot be turned back into a code.
        case ObjectTypeLesson:
        case ObjectTypeCard: return "lessons";
        case ObjectTypeRelations: return "constraints";
        case ObjectTypeTerm: return "term";
        case ObjectTypeWeek: return "week";
        case ObjectTypeDay: return "day";
        case ObjectTypeSupervisionDuty: return "supervision";
        case ObjectTypeCourseGroup:
        case ObjectTypeCourseGroupSection: return "coursegroup";
        default: return "";
    }
}
