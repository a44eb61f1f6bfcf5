#pragma once
// CSkupina: a group of a class, one part of one of its divisions. Division 0 holds
// the entire-class group; the groups of one division together make up the class.
// The year's groups list owns every group; classes, lessons and students only point.

#include <string>
#include <unordered_map>

#include "core/CXList.h"
#include "core/StringUtil.h"
#include "model/CRokObject.h"

class CHodina;
class CSeminar;
class CTrieda;

/// While a year's lessons are read into groups that held none: every group's list is in the
/// order AddHodinaSorted keeps, and each lesson's teacher text is prepared for comparison once
/// (not once for every comparison in every group of it).
class CHodinaOrderKeys {
public:
    /// The lesson's teacher text, prepared; made at the first ask.
    const SLocaleTextKey& TeachersOf(const CHodina* pHodina);

private:
    std::unordered_map<const CHodina*, SLocaleTextKey> m_keys;
};

/// The custom-field table of groups.
inline constexpr int kSkupinaCustomFieldTable = 6;

class CSkupina : public CRokObject {
    DECLARE_DYNCREATE(CSkupina)
public:
    CSkupina();
    /// Every student of the group loses the group; students are not deleted.
    ~CSkupina() override;

    // --- fields -------------------------------------------------------------------
    std::string m_strNazov;        ///< the group's name (kept here, not in the base's long name)
    int m_nZiakCount = -1;         ///< declared number of students, -1 = not set
    CTrieda* m_pTrieda = nullptr;  ///< the class the group belongs to (not owned)
    CXList m_lstZiaci;             ///< students of the group (not owned)
    int m_nDelenie = 0;            ///< division number (set by every creator)
    int m_nIndex = 0;              ///< position within the division (CTrieda::RenumberSkupina)
    /// The legacy seminar the group was made for (not owned); m_nSeminarId follows it (SetSeminar).
    CSeminar* m_pSeminar = nullptr;
    int m_nSeminarId = -1;         ///< the seminar's id; read from files, resolved by the year (ResolveSeminar)
    int m_bAutomatic = 0;          ///< made automatically from the students' choices
    int m_bEntireClass = 0;        ///< the class's entire-class group (set by every creator)
    CObject* m_pLink = nullptr;    ///< linked object (not stored)

    // --- identity -------------------------------------------------------------------
    int GetObjectTypeCode() const override { return ObjectTypeGroup; }
    /// The seminar text ("#2609") for an automatic group, else the name.
    const std::string& GetName() const override;
    CObject* GetLinkedObject() const { return m_pLink; }
    /// Sets the seminar and its id (-1 without one).
    void SetSeminar(CSeminar* pSeminar);
    /// After loading: the year's seminar with the id read, or none (also for an unknown id).
    void ResolveSeminar();
    /// Inserts the lesson (unless listed) before the first listed lesson whose teacher text is
    /// greater, or equal with a greater subject name (user's locale); otherwise at the end.
    /// pInOrder: the caller knows the list is in that order (every lesson of it was added here
    /// and no teacher or subject name changed since, as while a file is read); the place is
    /// found by a binary search, the same place as the walk finds in such a list, with the
    /// teacher texts prepared once per lesson.
    void AddHodinaSorted(CHodina* pHodina, CHodinaOrderKeys* pInOrder = nullptr);
    /// One of the lesson's groups belongs to the group's class and is this group or a group of
    /// another division (their students meet); with flag 2 also when the lesson's seminar
    /// classes hold the group's class.
    bool IsInLesson(const CObject* pLesson, int nFlags) const override;
    /// The group's own lessons (its lesson list).
    void AppendLessons(CFastObList& out, int nFlags) const override;
    /// Periods per week (descriptor text code 7) of the group's own lessons.
    std::string GetPeriodsPerWeekText() const override;

    // --- students count -------------------------------------------------------------
    /// The students count as decimal text, empty when it is not set.
    std::string GetZiakCountText() const;
    /// The text's leading integer when it is 1..1000, else -1 (not set).
    void SetZiakCountText(const std::string& text);

    // --- forms ------------------------------------------------------------------------
    void Serialize(CArchive& ar) override;
    void ExchangeJson(JSONNode& node, bool bWrite) override;

private:
    mutable std::string m_strShownName;  ///< GetName's translated text (an automatic group, a name kept as a text id)
};

/// Translated text of a string resource, falling back to the text id it holds when the
/// resource table has no entry for it.
std::string LoadResourceTextOr(int nResourceId, const char* pszTextId);
