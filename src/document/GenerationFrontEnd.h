#pragma once
// What the document's generation commands need of the generation front end (its
// dialogs and the generator run on a worker thread), which sits above the document.
// The document holds its front end (CPuxDoc::SetGenerationFrontEnd, as the year holds
// its services); the program gives one to every document it opens or makes, tests give
// their own. A document without one tells the user that generation is not available.

class CObList;
class CPuxDoc;

class IGenerationFrontEnd {
public:
    virtual ~IGenerationFrontEnd() = default;
    /// Command 32772: the checks, the start dialog, then the generation.
    virtual void OnGenerate(CPuxDoc& doc) = 0;
    /// The full generation; true when it was not cancelled and no card stayed unplaced.
    virtual bool RunGeneration(CPuxDoc& doc) = 0;
    /// Generation limited to the records of the list (cards, lessons, teachers, ...; may be null).
    virtual void GenerateForObjects(CPuxDoc& doc, const CObList* pObjects) = 0;
    /// Command 36940: the generator parameters dialog.
    virtual void OnGeneratorParameters(CPuxDoc& doc) = 0;
    /// Command 37958: improve the present timetable.
    virtual void OnImproveTimetable(CPuxDoc& doc) = 0;
    /// The statistics of the last run.
    virtual void OnGeneratorStatistics(CPuxDoc& doc) = 0;
};
