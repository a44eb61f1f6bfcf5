#pragma once
// Candidate ranking: every substitution-side teacher scored for one record by the weighted
// criteria, sorted best first (stable; the chosen substitute first). With the small helpers
// the planner's panels and statistics share: the merge of occupation types, ranks and
// shares of counts, and the points text.

#include <string>
#include <vector>

class CRurazuriziAbstract;
class CSuplDoc;
class CSuplUcebna;
class CSuplUcitel;

/// Occupation of a teacher's period: 0 free, 2 own lesson that does not take place, 3 a
/// substitution, 4 own lesson, 7 other.
enum SuplCellType {
    SuplCellFree = 0,
    SuplCellCancelled = 2,
    SuplCellSubstitution = 3,
    SuplCellLesson = 4,
    SuplCellOther = 7
};

/// The merged type of two occupations of the same card and offset: priority 2, 3, 4, 7;
/// other types never replace an existing one.
int MergeOccupationType(int nExisting, int nNew);

/// One candidate: a teacher, or in a room row (m_pUcebna set, no teacher) a room.
struct CSuplCandidate {
    CSuplUcitel* m_pUcitel = nullptr;
    CSuplUcebna* m_pUcebna = nullptr;
    int m_nTotal = 0;
    std::vector<int> m_scores;  ///< one per criterion (13; a room row one, the free-room criterion)
    bool m_bChosen = false;
    bool m_bBusy = false;
};

/// The teacher's occupation of each period 0..31 on the record's day. A record given as
/// pLeftOut does not occupy him: a record being scored is not a clash with its own substitute.
std::vector<int> BuildTeacherDay(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay,
                                 const CRurazuriziAbstract* pLeftOut = nullptr);
/// The teacher's duties in the breaks of the record's day: cell p is the break before period p
/// (his own duty; cancelled when someone else covers it; a duty he covers, except pLeftOut).
std::vector<int> BuildTeacherBreaks(const CSuplDoc& doc, const CSuplUcitel& ucitel, int nDay,
                                    const CRurazuriziAbstract* pLeftOut = nullptr);
/// The gap value of the gap criterion at the period over the periods (side 0) and the breaks
/// (side 1); nSide 1 for a duty in the break before the period, 0 otherwise.
int ComputeGapValue(const std::vector<int>& cells, const std::vector<int>& breaks, int nPeriod, int nSide);
/// The same with no duties in the breaks, for a lesson record.
int ComputeGapValue(const std::vector<int>& cells, int nPeriod);
/// Scores every teacher (except the record's own absent teacher) and sorts. The record itself
/// is left out of every teacher's day: it is no clash of its chosen substitute and takes none of
/// his periods left (the month's count does take it as one he covers).
std::vector<CSuplCandidate> BuildCandidateList(const CSuplDoc& doc, const CRurazuriziAbstract& record);
/// The room's occupation of each period 0..31 on the day: SuplCellLesson where a lesson takes
/// place in it (the card's own period, or a record that keeps or takes the room there),
/// SuplCellCancelled where its lesson does not take place (cancelled, its students away), free
/// otherwise and wherever the room is closed. A record given as pLeftOut does not occupy it.
std::vector<int> BuildRoomDay(const CSuplDoc& doc, const CSuplUcebna& room, int nDay,
                              const CRurazuriziAbstract* pLeftOut = nullptr);
/// The free-room criterion of a room row: 20000 when the room is the record's room or is free
/// at the record's period, -30000 when it is taken.
inline constexpr int kRoomFreeScore = 20000;
inline constexpr int kRoomTakenScore = -30000;
/// The room candidates of a lesson record: every substitution-side room with a counterpart on
/// the record's day that is not closed at the record's period, scored by the free-room
/// criterion and sorted (the record's current room first, then the free rooms, each group in
/// the document's order). A duty record gets none.
std::vector<CSuplCandidate> BuildRoomCandidateList(const CSuplDoc& doc, const CRurazuriziAbstract& record);
/// True when the record is ranked against rooms: a lesson record of a room's absence.
bool WantsRoomCandidates(const CRurazuriziAbstract& record);
/// The room candidates for such a record, else the teacher candidates.
std::vector<CSuplCandidate> BuildCandidatesFor(const CSuplDoc& doc, const CRurazuriziAbstract& record);
/// Stable sort by total, the chosen candidate first.
void SortCandidates(std::vector<CSuplCandidate>& rows);

/// Ranks (1 + the number of larger values) and shares (percent of the sum, 0 for a zero sum).
void ComputeRanksAndShares(const std::vector<int>& counts, std::vector<int>& ranks, std::vector<double>& shares);
/// "%d (%d*%.2f+%d-%d)" with the base points after the absence points when given.
std::string FormatPointsText(int nTotal, int nDiff, double dWeeks, int nSubst, int nAbsence, int nBase = 0);

/// What a typed text names among the teachers, classes and rooms of a timetable.
struct SSuplEntityHit {
    int m_nKind = 0;  ///< 0 none, 1 teacher, 2 class, 3 room
    std::string m_strName;
};
class CRok;
/// Exact, then prefix, then anywhere (lower-cased); in each pass teachers, classes, rooms.
SSuplEntityHit FindAbsentEntity(const CRok* pRok, const std::string& text);
