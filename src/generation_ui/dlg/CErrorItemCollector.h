#pragma once
// The timetable check as the document and the window see it: a generator built over the
// year collects the error items of the current timetable; each item stands in the
// document's error list as a CErrorListEntry, which keeps the generator alive as long as
// an item of it is shown (the items point to its rules).

#include <memory>
#include <string>
#include <vector>

#include "document/PlacementView.h"
#include "platform/CObject.h"

class CAlgoritmus;
class CChybaItem;
class CRok;

class CErrorListEntry : public CObject, public IErrorItem {
    DECLARE_DYNAMIC(CErrorListEntry)
public:
    CErrorListEntry(std::shared_ptr<CAlgoritmus> pGenerator, CChybaItem* pItem);
    ~CErrorListEntry() override;
    CErrorListEntry(const CErrorListEntry&) = delete;
    CErrorListEntry& operator=(const CErrorListEntry&) = delete;

    CObject* CloneErrorItem() const override;
    bool ShowRowsInGrid(ITriedyView* pView) override;
    std::vector<CObject*> GetErrorRecords() const override;
    int GetCellMark(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nPeriod, int& nNumber) const override;

    CChybaItem& Item() const { return *m_pItem; }
    // What the windows ask of the item without the engine's headers.
    CObject* GetPlace() const;
    int GetIcon() const;
    const std::string& GetSettingsKey() const;
    CObject* GetSettingsRecord() const;
    /// The generator whose model made the item.
    CAlgoritmus* GetGenerator() const { return m_pGenerator.get(); }

private:
    std::shared_ptr<CAlgoritmus> m_pGenerator;
    std::unique_ptr<CChybaItem> m_pItem;
};

/// The collector the application installs (SetErrorItemCollector).
class CErrorItemCollector final : public IErrorItemCollector {
public:
    /// Mode 0/1: every broken rule; the list holds a points summary first (settings key
    /// "points"), then the items grouped and sorted for display.
    void CollectErrorItems(CRok& rok, const std::string& params, int nMode, int nOption, CXList& out) override;
};

CErrorItemCollector& GetApplicationErrorItemCollector();

/// Opens the editor that fixes the item's cause (its settings record and key); false when
/// the key names no editor for that record.
bool OpenErrorItemEditor(const CChybaItem& item, class CPuxDoc* pDoc);

/// Lets column 14 of the error items ask whether the year's document shows the error list.
void InstallErrorPaneModeQuery();
