#pragma once
// The generator's developer tools, for the developer views of the program: the developer-mode
// switch, the browser over a built generator (the data dialog lays it out), and the pieces of
// the timetable grid's developer commands that need the engine. Everything here is for
// developers: the texts are the solver model's own words and are not translated.
//
//   CGeneratorData data(rok);                          // builds a generator over the year
//   for (const SAlgDataEntry& e : data.GetRootEntries()) ...
//   data.GetChildren(parent, entry) / data.GetText(parent, entry)

#include <functional>
#include <memory>
#include <string>
#include <vector>

class CAlgoritmus;
class CKarta;
class CObject;
class CRok;
class IGeneratorHost;

/// Developer mode: the profile value "Quorvex" of section "Develop" is not 0.
bool IsDeveloperMode();

/// What an entry of the data browser stands for: a model object, or a key under the object
/// of its parent entry (both empty: nothing).
struct SAlgDataRef {
    CObject* m_pObject = nullptr;
    std::string m_strKey;
};

/// The picture of an entry (the data dialog's image list).
enum EAlgDataImage : int {
    AlgDataImageOther = 0,
    AlgDataImageNode = 1,    ///< an expression node
    AlgDataImageArea = 2,    ///< an area
    AlgDataImageCheck = 3,   ///< a check
    AlgDataImageHelper = 4,  ///< a helper
};

/// One entry of the browser: its title, what it stands for, whether it has children.
struct SAlgDataEntry {
    std::string m_strTitle;
    SAlgDataRef m_ref;
    bool m_bHasChildren = false;
    int m_nImage = AlgDataImageOther;
};

/// A browser over a generator built for the year (as the checks build theirs, with the
/// placement units and their search order prepared as a run prepares them): the solver
/// model's objects describe themselves; the browser adds the lists the generator keeps.
class CGeneratorData {
public:
    /// Builds the generator over the year's present timetable. pHost: null for the installed one.
    explicit CGeneratorData(CRok& rok, IGeneratorHost* pHost = nullptr);
    ~CGeneratorData();
    CGeneratorData(const CGeneratorData&) = delete;
    CGeneratorData& operator=(const CGeneratorData&) = delete;

    CRok& GetRok() const { return *m_pRok; }
    /// "Global" (the root helper), the helper lists, the equivalence pool, the unit lists.
    std::vector<SAlgDataEntry> GetRootEntries() const;
    /// The children of an entry; pParent is the object of the entry's parent entry (null at the root).
    std::vector<SAlgDataEntry> GetChildren(CObject* pParent, const SAlgDataRef& entry) const;
    /// The developer text of an entry (line ends "\r\n"); empty for an entry of nothing.
    std::string GetText(CObject* pParent, const SAlgDataRef& entry) const;
    /// The object's title for lists and menus; "???" for an object of no known kind.
    std::string GetObjectTitle(CObject* pObject) const;
    /// The "Zlozitost" table: its heading and one line per lesson helper.
    std::string GetComplexityText() const;

    /// Decision variables: whether the object is one, its number of values, its value
    /// (-1 unassigned) and setting it (the network follows).
    bool IsVariable(CObject* pObject) const;
    int GetValueCount(CObject* pObject) const;
    int GetValue(CObject* pObject) const;
    void SetValue(CObject* pObject, int nValue);

    /// The placement units, and those given up or whose variable's check is not satisfied.
    int GetUnitCount() const;
    int GetDeadUnitCount() const;

private:
    CRok* m_pRok;
    std::unique_ptr<CAlgoritmus> m_pAlg;
};

/// The engine's part of the timetable grid's developer commands (each builds a generator
/// over the year and deletes it at the end).
/// Command 0: the card helper's developer name, then every collision of every check with
/// the moves its node proposes.
std::string DescribeCardCollisions(CRok& rok, CKarta& karta);
/// Commands 1 and 2: unassigns the card's position variable (bRoom: its first room variable;
/// false when it has none), requires everything placed now, lets the checks allow what is
/// broken now and searches a place for that one variable; on success the result is written
/// into the year. Answers whether the search succeeded.
bool PlaceCardAlone(CRok& rok, CKarta& karta, bool bRoom);
/// Command 4: the end optimisation of points over the present timetable, written back.
void OptimizeTimetablePoints(CRok& rok);
/// Command 7: the supervision-duty generator over the year; answers its resulting cost.
/// onStep (may be empty) is called every 500 iterations, for a progress display.
double RunDutyGeneratorOnce(CRok& rok, const std::function<void()>& onStep = {});
/// Command 10: nRuns generations, each first in mode 2 and then in mode 14 with bit 8, with
/// the seed nFirstSeed + i; after each one the number of unplaced units and a newline, at
/// the end "avg=" and their mean with 6 decimals.
std::string RunRepeatedGenerations(CRok& rok, int nRuns, int nFirstSeed);
