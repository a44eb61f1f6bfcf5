#pragma once
// CRokPohladList: the document's view definitions as the school year keeps them. The
// document answers through it unless a caller installs another list (SetPohladList).

#include "document/PlacementView.h"

class CRok;

class CRokPohladList : public IPohladList {
public:
    /// Reads the year through the pointer, so a year that the document replaces is followed.
    explicit CRokPohladList(CRok* const* ppRok) : m_ppRok(ppRok) {}
    CObject* GetCurrentPohlad() const override;
    int GetPohladType(const CObject* pPohlad) const override;
    CObject* FindFirstPohladOfType(int nType) const override;
    void SetCurrentPohlad(CObject* pPohlad) override;

private:
    CRok* const* m_ppRok;
};
