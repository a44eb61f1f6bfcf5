#pragma once
// CPuxDocServices: what a timetable document offers the records of its year (the
// year's IRokServices). Every document has its own, installed on its year when the
// document makes or adopts one, so a working copy of a generator thread or of the
// undo answers for itself and nothing is shared between threads.

#include <functional>

#include "model/IRokServices.h"

class CFastObList;
class CPuxDoc;
class CRok;

class CPuxDocServices : public IRokServices {
public:
    explicit CPuxDocServices(CPuxDoc& doc) : m_doc(doc) {}

    /// Hands the objects to the document's card generation; false when none is set.
    bool GenerateForKarta(CRok* pRok, CFastObList& objects) override;
    bool IsCardGradientAllowed() const override { return m_bCardGradientAllowed; }

    /// The card generation of this document (the generator's command sets it); empty: none.
    std::function<bool(CPuxDoc& doc, CFastObList& objects)> m_fnGenerateCards;
    /// Card boxes may take a gradient (on; printing and plain exports switch it off).
    bool m_bCardGradientAllowed = true;

private:
    CPuxDoc& m_doc;
};
