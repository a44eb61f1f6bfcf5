#pragma once
// Small enumerations of the school-year model: table kinds, object type codes,
// position-space levels, special room kinds, distribution levels and the
// document format version.

#include <string>

struct JSONEnumPair;

/// The document format version written at the head of every timetable file.
/// Every record's Serialize compares against the version of the file at hand.
/// What this program adds to the format travels in the year's own parts (CRok_Serialize.cpp),
/// never in a higher version: other readers refuse files above 802.
inline constexpr int kCurrentFileVersion = 802;
/// The newest version read: 803 was written by earlier builds of this program (the views
/// closed the year then); files above it are refused as newer.
inline constexpr int kNewestReadableFileVersion = 803;

/// The table kind every record stores; it also names the record's JSON table.
enum RokTableType : int {
    RokTableNone = -1,
    RokTableSubjects = 0,
    RokTableClasses = 1,
    RokTableClassrooms = 2,
    RokTableTeachers = 3,
    RokTableGroups = 4,
    RokTableTerms = 5,
    RokTablePeriods = 6,
    RokTableStudents = 7,
    RokTableLessons = 8,
    RokTableCustomObject = 9,
    RokTableCards = 10,
    RokTableCardRelationships = 11,     ///< basic card relationships
    RokTableCardRelationshipsAdv = 12,  ///< advanced card relationships (same JSON table)
    RokTableCourseGroups = 13,
    RokTableStudentSubjects = 14,
    RokTableCount = 15,
};

/// JSON name of the school-year root's own table.
inline constexpr const char* kRokRootTableName = "globals";

/// "subjects", "classes", ... "studentsubjects" for 0..14; empty for other values.
const char* GetRokTableName(int nTable);
/// The first table kind with that JSON name, or RokTableNone.
int ParseRokTableName(const std::string& name);

/// The second numbering of record kinds, used by menus, filters and the lesson descriptor.
enum ObjectTypeCode : int {
    ObjectTypeNone = 0,
    ObjectTypeTeacher = 1,
    ObjectTypeClass = 2,
    ObjectTypeSubject = 3,
    ObjectTypeRoom = 4,
    ObjectTypeStudent = 5,
    ObjectTypeGroup = 6,
    ObjectTypeLesson = 8,
    ObjectTypeCard = 13,
    ObjectTypeSchoolYear = 25,
    ObjectTypeRelations = 29,
    ObjectTypeTerm = 30,
    ObjectTypeWeek = 31,
    ObjectTypeDay = 32,
    ObjectTypeSupervisionDuty = 33,
    ObjectTypeCourseGroup = 39,
    ObjectTypeCourseGroupSection = 40,
};

/// Level of a position space of the expression network.
enum STyp : int {
    STypY = 0,  ///< year
    STypT = 1,  ///< term
    STypW = 2,  ///< week
    STypD = 3,  ///< day
    STypH = 4,  ///< period
};
/// "Y", "T", "W", "D", "H"; empty for other values.
const char* GetSTypLetter(int nTyp);

/// Kinds of the year's special rooms. 1..4 stand for real rooms, 5..8 head the
/// quality sections of a sectioned allowed-room list.
enum UcebnaSpecialKind : int {
    UcebnaSpecialNone = 0,
    UcebnaSpecialHome = 1,
    UcebnaSpecialShared = 2,
    UcebnaSpecialTeacher = 3,
    UcebnaSpecialSubject = 4,
    UcebnaSpecialOptimal = 5,
    UcebnaSpecialNormal = 6,
    UcebnaSpecialBad = 7,
    UcebnaSpecialEmergency = 8,
};
/// Record id of the special room of a kind: 10001..10008.
inline constexpr int kSpecialUcebnaFirstId = 10001;
/// Name of the special room of kind 1..8 ("#1067", "#1068", "#3773", "#3774",
/// "*optimal", "*normal", "*bad", "*emergency"); empty for other kinds.
const char* GetSpecialUcebnaDefaultName(int nKind);

/// How strictly a subject's cards are spread over the days.
enum DistributionLevel : int {
    DistributionDefault = -1,
    DistributionOff = 0,
    DistributionLow = 1,
    DistributionMedium = 2,
    DistributionStrict = 3,
    DistributionSuperstrict = 4,
};
/// "default", "off", "low", "medium", "strict", "superstrict"; empty for other values.
const char* GetDistributionLevelName(int nLevel);
/// The level of a name above; -2 when the name is unknown.
int ParseDistributionLevelName(const std::string& name);
/// The names above as pairs for JSONNode::ExchangeEnum (ended by a null name).
extern const JSONEnumPair kDistributionLevelPairs[];

class CObject;
/// The record's ObjectTypeCode by its run-time class; -1 for null or an object that is no record.
int GetObjectTypeCode(const CObject* pObject);
/// The keyword of a record kind, also a popup item's icon name ("class", "room",
/// "lessons" for lessons and cards ...); empty for unknown codes.
const char* GetObjectTypeKeyword(int nCode);
