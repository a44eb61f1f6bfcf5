#pragma once
// CVztahObject: the common base of basic and advanced card relationships. It adds
// the importance, the user's note and the order number shared by both kinds in one
// list, and the virtual texts and operations the relationship lists and the class
// grid ask of either kind. It is never created by itself.

#include <string>

#include "core/Importance.h"
#include "model/CRokObject.h"

class CArchive;
class CFastObList;
class CMHodina;

class CVztahObject : public CRokObject {
    DECLARE_DYNCREATE(CVztahObject)
public:
    /// White colour, active, importance normal (subclasses may change it), no note, order -1.
    CVztahObject();
    ~CVztahObject() override;

    // --- fields -----------------------------------------------------------------
    int m_nImportance = ImportanceNormal;  ///< Importance: 0 low .. 4 optimize, -1 default
    std::string m_strNote;                 ///< free text of the user
    int m_nPoradie = -1;                   ///< order in the common list, from 1; -1 = not numbered yet

    int GetObjectTypeCode() const override { return ObjectTypeRelations; }

    // --- texts (empty in the base) -------------------------------------------------
    /// The kind's text for the list's type column.
    virtual std::string GetTypeText() const { return {}; }
    /// The classes (or other condition) text.
    virtual std::string GetConditionText() const { return {}; }
    /// Extra text of the name; no relationship fills it.
    virtual std::string GetExtraText() const { return {}; }
    /// The parameters / objects text.
    virtual std::string GetObjectsText() const { return {}; }
    /// The subjects text.
    virtual std::string GetSubjectsText() const { return {}; }
    /// The kind's name (the list's info column); empty in the base.
    virtual std::string GetInfoText() const { return {}; }
    /// Condition + "/" + subjects + "/" + extra + "/" + info text.
    std::string GetNameText() const override;
    /// GetNameText (kept in a cache that the next call rebuilds).
    const std::string& GetName() const override;

    // --- operations ---------------------------------------------------------------
    /// True when the relationship concerns the descriptor's context class and subject.
    virtual bool Contains(const CMHodina& descriptor) const;
    /// Copies the rule of another relationship of the same kind (nothing in the base).
    virtual void CopyFrom(const CVztahObject& other);
    /// Collects what the relationship covers and hands it to the document's generation
    /// (the year's services; nothing happens without a generator behind them).
    virtual void GenerateCards();
    /// The objects (lessons, course requests, relationships) whose cards GenerateCards
    /// would generate; nothing in the base.
    virtual void CollectGenerateObjects(CFastObList& out);

    // --- importance, colour, list columns -----------------------------------------------
    /// Translated "#3065" for 0, "#3066" for 2, "#3073" for 3; empty otherwise.
    std::string GetImportanceText() const;
    /// "importance_low" 0 .. "importance_optimize" 4; empty otherwise.
    std::string GetImportanceIcon() const;
    /// Row background: the colour when it is close to white, else the colour lightened by 0.3.
    COLORREF GetListColor() const;
    /// List columns 1901..1911; other ids go to CRokObject::GetColumnText.
    std::string GetColumnText(int nColumn) const override;
    /// "base.png".
    std::string GetPictureFile() const { return "base.png"; }

private:
    mutable std::string m_strNameCache;
};
