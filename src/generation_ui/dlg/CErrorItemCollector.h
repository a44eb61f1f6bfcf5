#pragma once
// The timetable check as the document and the window see it: the generator's front door
// checks the year (CheckTimetable) and hands back the error items of the current timetable;
// each item stands in the document's error list as a CErrorListEntry, whose view keeps the
// generator alive as long as an item of it is shown (the items point to its rules).

#include <memory>
#include <string>
#include <vector>

#include "document/PlacementView.h"
#include "engine/ErrorItemView.h"
#include "platform/CObject.h"

class CPuxDoc;
class CRok;

class CErrorListEntry : public CObject, public IErrorItem {
    DECLARE_DYNAMIC(CErrorListEntry)
public:
    explicit CErrorListEntry(CErrorItemView item);
    ~CErrorListEntry() override;
    CErrorListEntry(const CErrorListEntry&) = delete;
    CErrorListEntry& operator=(const CErrorListEntry&) = delete;

    CObject* CloneErrorItem() const override;
    bool ShowRowsInGrid(ITriedyView* pView) override;
    std::vector<CObject*> GetErrorRecords() const override;
    int GetCellMark(const CObject* pRecord, int nTerm, int nWeek, int nDay, int nPeriod, int& nNumber) const override;

    const CErrorItemView& Item() const { return m_item; }
    CObject* GetPlace() const { return m_item.GetPlace(); }
    int GetIcon() const { return m_item.GetIcon(); }
    const std::string& GetSettingsKey() const { return m_item.GetSettingsKey(); }
    CObject* GetSettingsRecord() const { return m_item.GetSettingsRecord(); }

private:
    CErrorItemView m_item;
};

/// The collector the application installs (SetErrorItemCollector).
class CErrorItemCollector final : public IErrorItemCollector {
public:
    /// Mode 0/1: every broken rule; the list holds a points summary first (settings key
    /// "points"), then the items grouped and sorted for display.
    void CollectErrorItems(CRok& rok, const std::string& params, int nMode, int nOption, CXList& out) override;
};

CErrorItemCollector& GetApplicationErrorItemCollector();

/// How many models the document's kept check has built since the document last let it go (0:
/// none kept).
int CountKeptCheckModelBuilds(const CPuxDoc& doc);

/// Opens the editor that fixes the item's cause (its settings record and key); false when
/// the key names no editor for that record.
bool OpenErrorItemEditor(const CErrorItemView& item, class CPuxDoc* pDoc);

/// Lets column 14 of the error items ask whether the year's document shows the error list.
void InstallErrorPaneModeQuery();
