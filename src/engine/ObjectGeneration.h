#pragma once
// Part of the generator's front door: the generation test's runs. A CObjectGeneration is one
// auxiliary generator built over the year (the document's engine text is not read) that
// generates one object at a time (a class, teacher, subject, student or room; none: the
// whole year) with the rest of the timetable as it stands, in the generation mode the
// caller gives for each run, and lists the error items of its present state. A window may
// stop the running generator from its own thread. The runs never write into the year: the
// model is the test's copy of the timetable, and the document keeps its cards as they were.

#include <array>
#include <atomic>
#include <memory>
#include <utility>
#include <vector>

#include "engine/ErrorItemView.h"

class CAlgoritmus;
class CFastObList;
class CObject;
class CRok;

class CObjectGeneration {
public:
    /// Builds the generator's model over the year (on the calling thread).
    explicit CObjectGeneration(CRok* pRok);
    ~CObjectGeneration();
    CObjectGeneration(const CObjectGeneration&) = delete;
    CObjectGeneration& operator=(const CObjectGeneration&) = delete;

    /// Reads the engine settings of the mode (-1 the test's first try, -3 and -5 its second,
    /// -4 relaxed rules) and clears an earlier stop, for the next run.
    void Prepare(int nMode);
    /// Generates the object (null: every unit). True when it placed everything; otherwise the
    /// document objects it could not place go into the list (once each; the list is emptied
    /// first).
    bool Run(CObject* pObject, CFastObList& unplaced);
    /// Generates the objects (classes, teachers, rooms ...) together and nothing else; true
    /// when it placed everything. The year's draft entries say which rules are in force.
    bool RunObjects(const std::vector<CObject*>& objects);
    /// Stops the running generation at its next step (any thread).
    void Stop();
    /// For the repeated runs of the generation analysis (after Prepare): random choices, and
    /// the run finishes after this many seconds.
    void SetRandomRun(int nSeconds);
    /// How much of the search's conflicts each class, teacher and room met so far (the helpers'
    /// counters add up over the runs of this generator): the record and its share, unscaled.
    std::vector<std::pair<CObject*, float>> ReadConflictShares() const;
    /// The position analysis by day and period: three blocks (classes, teachers, rooms) of 10
    /// days x 32 periods, block * 320 + day * 32 + period, each figure divided by the largest of
    /// the three blocks; all 0 when no figure is above 0. Days and periods beyond the grid are
    /// left out.
    std::array<float, 960> ReadAnalysisGrid() const;
    /// The error items of the present state for a report kind (1..6), a points summary first;
    /// each view keeps this generator's model alive.
    std::vector<CErrorItemView> ListErrorItems(int nKind);

private:
    std::shared_ptr<CAlgoritmus> m_pAlg;
};
