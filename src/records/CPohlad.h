#pragma once
// CPohlad: a view definition of the timetable grid, a record of the school year.
// It says which rows the grid shows (classes, teachers, rooms, subjects, students
// or the whole school), which periods, which texts each card carries, which record
// colours it and how tall the rows are. The year owns a list of them and the
// current one; the built-in views exist in every year, custom views (type 2) list
// chosen classes or chosen teachers. CPohladSeminar is the seminar view kind the
// students dialog uses; it differs only in its icon.

#include <string>

#include "core/CXList.h"
#include "model/CRokObject.h"

class CFastObList;
class CMHodina;
class JSONNode;

/// View types of CPohlad::m_nType.
enum PohladType : int {
    PohladClasses = 0,
    PohladObsolete = 1,  ///< an old kind that is never offered
    PohladCustom = 2,    ///< chosen classes or chosen teachers
    PohladTeachers = 3,
    PohladRooms = 4,
    PohladLessonGrid = 5,   ///< classes by subject columns
    PohladSupervision = 6,  ///< rooms that need supervision duties
    PohladSubjects = 7,
    PohladStudents = 8,
    PohladSeminarColumns = 9,     ///< seminar view: subjects in columns
    PohladSeminarPicks = 10,      ///< seminar view: picks by student
    PohladUnfulfilled = 11,       ///< students with an unfulfilled course request
    PohladSeminarDivisions = 12,  ///< seminar view: class divisions
    PohladMaster = 13,            ///< the whole school in one row
};

/// Card text kinds of CPohlad::m_nCardText (0 = none).
enum PohladCardText : int {
    PohladTextNone = 0,
    PohladTextSubjects = 1,
    PohladTextTeachers = 2,
    PohladTextClasses = 3,
    PohladTextGroupNames = 4,
    PohladTextRooms = 5,
    PohladTextBuildings = 6,
    PohladTextCount = 7,
    PohladTextNote = 8,
    PohladTextSeminarGroup = 9,
    PohladTextStudentsCount = 14,
    PohladTextGroupAndCount = 15,
};

class CPohlad : public CRokObject {
    DECLARE_DYNCREATE(CPohlad)
public:
    /// A view of that type (-1 when the archive creates it); the owner that creates a
    /// view sets m_pRok afterwards and calls UpdateObjectKinds again.
    explicit CPohlad(int nType = -1);
    ~CPohlad() override;

    int m_nType = -1;
    int m_nFirstPeriod = -1;         ///< first period shown (custom views); -1 the year's first
    int m_nLastPeriod = -1;          ///< last period shown (custom views); -1 the year's last
    int m_nCardText[3] = {0, 0, 0};  ///< text kinds of card lines 1..3
    int m_nCardColor[2] = {0, 0};    ///< colour kinds; the grid colours cards by the first
    CXList m_classes;                ///< classes of a custom view (not owned; may hold null)
    CXList m_teachers;               ///< teachers of a custom view (not owned; may hold null)
    int m_nRowHeightPercent = 100;   ///< row height in % of the standard; -1 rows share the window

    // --- forms ------------------------------------------------------------------
    /// Archive form: the common part, the name, type, last and first period, class ids,
    /// row height, teacher ids, three text kinds and two colour kinds (int32 each).
    void Serialize(CArchive& ar) override;
    /// "typ", "texttables", "colortables"; a custom view also "name", "classids",
    /// "teacherids". The common record members are not exchanged.
    void ExchangeJson(JSONNode& node, bool bWrite) override;

    // --- type -------------------------------------------------------------------
    /// The name from the type; a custom view only fills an empty name.
    void SetDefaultName();
    /// Sets the card text and colour kinds from the type and the owning year.
    void UpdateObjectKinds();
    /// The record kind of the rows (ObjectTypeCode): 1 teachers, 2 classes, 3 subjects,
    /// 4 rooms, 5 students, 25 the year.
    int GetRowObjectType() const;
    /// Empties the list (deleting what it owns) and fills it with the row records.
    void GetRowObjects(CFastObList& out) const;
    /// The view can be offered for the year's data.
    bool IsAvailable() const;
    /// Orders the year's view list: 13 first, then 0, 3, 4, 7, 8, 11, 6, 5, custom views by id.
    float GetSortKey() const;
    /// The skin icon stem of the type ("schedule", "teacher" ...); empty when the view
    /// shows its record picture.
    const char* GetIconName() const;
    /// The view's icon: "<icon stem>_32.png" for the types with a skin icon, else the
    /// record's picture name; the caller resolves it against the skin.
    virtual std::string GetPictureFile() const;
    /// The hint the grid paints an empty cell with while the descriptor's cards or lessons
    /// are held: 0 not allowed, 2 allowed only in another term, 4 free, a lower time-off
    /// level of its teachers or subjects, 100 taken by a card of its teachers or classes.
    /// A negative position member matches anything; nLessonFlags are the grid's lesson flags.
    /// Only the grid asks (a document without a grid has no cells to hint).
    int GetSlotState(CMHodina& desc, int nTerm, int nWeek, int nDay, int nPeriod, int nLessonFlags) const;
    /// The number of card text lines the grid draws (1..3).
    int GetCardLineCount() const;
    bool IsCustom() const { return m_nType == PohladCustom; }
    /// A custom view that lists at least one teacher: its rows are teachers.
    bool ShowsTeachers() const;

    /// The JSON name of a card text kind; empty for kinds without one.
    static const char* GetCardTextKindName(int nKind);
    /// The JSON name of a colour kind; empty for kinds without one.
    static const char* GetCardColorKindName(int nKind);
    /// The shown name of a card text kind (translated); empty for kinds without one.
    static std::string GetCardContentItemName(int nKind);
    /// The default name of a type (translated); empty for types without one.
    static std::string GetDefaultName(int nType);
    /// The JSON "typ" of a type; empty for types without one.
    static const char* GetTypeJsonName(int nType);
};

/// A view of the students dialog's seminar list (types 9, 10 and 12). Stored and loaded
/// exactly like CPohlad and reporting CPohlad's run-time class; only its icon differs.
class CPohladSeminar : public CPohlad {
public:
    explicit CPohladSeminar(int nType = -1) : CPohlad(nType) {}
    /// "views/<picture name>" when the record has one, else "views/subjects_columns.png"
    /// (type 9) or "views/subjects_bystudent.png"; relative to the skins folder.
    std::string GetPictureFile() const override;
};
