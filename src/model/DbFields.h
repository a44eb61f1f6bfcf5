#pragma once
// Field and table numbers of the exchange schema: a field number is its index in
// the schema's field-name table, a table number its index in the table-name table.
// Records switch on these numbers in their row getters and setters, so they live
// with the model; the exchange code above reads the same numbers.

enum DbField : int {
    DbFieldFirstName = 3,         // "firstname"
    DbFieldLastName = 4,          // "lastname"
    DbFieldName = 5,              // "name"
    DbFieldShort = 6,             // "short"
    DbFieldNamePrefix = 7,        // "nameprefix"
    DbFieldNameSuffix = 8,        // "namesuffix"
    DbFieldClassIds = 10,         // "classids"
    DbFieldSubjectId = 12,        // "subjectid"
    DbFieldSubjectIds = 13,       // "subjectids"
    DbFieldPeriodsPerCard = 15,   // "periodspercard"
    DbFieldPeriodsPerWeek = 16,   // "periodsperweek"
    DbFieldContractPeriods = 17,  // "contractperiods"
    DbFieldTeacherId = 24,        // "teacherid"
    DbFieldTeacherIds = 25,       // "teacherids"
    DbFieldClassroomId = 26,      // "classroomid"
    DbFieldClassroomIds = 27,     // "classroomids"
    DbFieldMetaClassroomIds = 28, // "metaclassroomids"
    DbFieldGroupNames = 29,       // "groupnames"
    DbFieldGroupIds = 30,         // "groupids"
    DbFieldStudentIds = 33,       // "studentids"
    DbFieldCapacity = 34,         // "capacity"
    DbFieldUniqueId = 38,         // the 64-bit unique id
    DbFieldTerm = 39,             // "term"
    DbFieldWeek = 40,             // "week"
    DbFieldDay = 41,              // "day"
    DbFieldPeriod = 42,           // "period"
    DbFieldDurationPeriods = 43,  // "durationperiods"
    DbFieldBreak = 44,            // "break"
    DbFieldWeeks = 48,            // "weeks"
    DbFieldGender = 49,           // "gender"
    DbFieldColor = 51,            // "color"
    DbFieldTimeOff = 52,          // "timeoff"
    DbFieldStudentCount = 57,     // "studentcount"
    DbFieldClassLevel = 59,       // "classlevel"
    DbFieldSeminarTag = 61,       // "seminartag"
    DbFieldSeminarGroup = 62,     // "seminargroup"
    DbFieldEmail = 69,            // "email"
    DbFieldMobile = 70,           // "mobile"
    DbFieldTerms = 71,            // "terms"
    DbFieldDays = 72,             // "days"
    DbFieldTermsDefId = 75,       // "termsdefid"
    DbFieldWeeksDefId = 76,       // "weeksdefid"
    DbFieldDaysDefId = 77,        // "daysdefid"
    DbFieldLocked = 78,           // "locked"
    DbFieldGrade = 80,            // "grade"
    DbFieldGradeId = 81,          // "gradeid"
    DbFieldNumber = 83,           // "number"
    DbFieldBuildingId = 89,       // "buildingid"
    DbFieldPartnerId = 90,        // "partner_id"
    DbFieldQuickPosition = 96,    // "quickposition"
};

/// The custom field that holds a record's "partner_id" column (DbFieldPartnerId).
inline constexpr const char* kPartnerIdField = "Partner_ID";

enum DbTable : int {
    DbTableTeacher = 1,               // "teacher"
    DbTableClassroom = 4,             // "classroom"
    DbTableLessons = 8,
    DbTableClassroomSupervision = 33, // "classroomsupervision"
    DbTableBuilding = 42,             // "building"
};

/// Key kinds by which records are referenced in exchange tables.
enum DbKeyKind : int {
    DbKeyTeacher = 1,
    DbKeyClass = 2,
    DbKeySubject = 3,
    DbKeyRoom = 4,
    DbKeyStudent = 5,
    DbKeyGroup = 6,
    DbKeyTerm = 30,
    DbKeyGrade = 35,
    DbKeyWeek = 31,
    DbKeyDay = 32,
};
