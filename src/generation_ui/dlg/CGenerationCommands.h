#pragma once
// CGenerationCommands: the document's generation commands (generate, the full run,
// the parameters and the statistics), built on the front end's dialogs: the start
// dialog, the draft panel, the progress dialog with its worker thread and the end
// dialogs. The program owns one and gives it to every document as its front end.

#include <functional>

#include "document/GenerationFrontEnd.h"

class CFastObList;
class CGenerProgressDlg;

class CGenerationCommands : public IGenerationFrontEnd {
public:
    void OnGenerate(CPuxDoc& doc) override;
    bool RunGeneration(CPuxDoc& doc) override;
    void OnGeneratorParameters(CPuxDoc& doc) override;
    void OnGeneratorStatistics(CPuxDoc& doc) override;
    void OnImproveTimetable(CPuxDoc& doc) override;
    void GenerateForObjects(CPuxDoc& doc, const CObList* pObjects) override;

    /// The improve dialog's pass text of answer 14.
    static constexpr const char* kImproveByRelaxing =
        "threads=1 m_bengine_zlava_enabled=1 m_boptimalizujpozlave=1 m_nEngine_Mrtvost=3 m_nEngine_OptimalizujBody=2";

    /// The pre-generation checks; the advisor fills them later, until then they pass.
    virtual bool RunPreGenerationChecks(CPuxDoc& doc);

    /// Called with each progress dialog before it opens (a scripted generator for tests and
    /// demonstrations); empty: none.
    std::function<void(CGenerProgressDlg&)> m_fnPrepareProgress;
};
