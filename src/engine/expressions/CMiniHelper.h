#pragma once

#include <cstdint>
// CMiniHelper: a solver helper that stands for a document object (or for a part
// of one) and a list of its lessons. It names the nodes registered for it, owns
// the objects it creates (decision variables, small parts) and reaches its areas
// through its owner, the CHelper that keeps them (a CHelper is its own owner).

#include <string>
#include <unordered_map>
#include <vector>

#include "core/CFastObList.h"
#include "engine/expressions/CMicroHelper.h"
#include "engine/expressions/SINodeNameParts.h"

class CAlgoritmus;
class CHelper;
class CPlocha;
class CPlochaAlgoritmus;
class CSInteger;
class CVolno;

class CMiniHelper : public CMicroHelper {
    DECLARE_DYNAMIC(CMiniHelper)
public:
    /// A helper whose areas the owner keeps (null: the helper keeps its own, as a CHelper does).
    explicit CMiniHelper(CHelper* pOwner);
    ~CMiniHelper() override;

    // --- virtual operations -------------------------------------------------------------
    /// Without a document object the helper's name; with one its short name, in the long
    /// form followed by " (", the full name and ")".
    virtual std::string GetObjectName(bool bLong) const;
    /// The document object's time-off grid, or null: for other kinds than teacher, class,
    /// subject, room and student, and when the kind's time-off group is switched off in
    /// draft mode.
    virtual CVolno* GetVolno() const;
    void Describe(SDumpLinks& request) override;
    /// The place of an error item about a constraint of this helper; the caller has set the
    /// owning helper's record as the first. A class-subject helper gives its class and
    /// subject, a student's seminar-subject helper the student and the subject. Base: as set.
    virtual void GetErrorPlace(CObject*& pKde, CObject*& pKde2) const;

    // --- generator ----------------------------------------------------------------------
    /// The generator as the solver model sees it; null when the helper belongs to none.
    CAlgoritmus* GetAlgoritmus() const;
    /// Attaches the helper to a generator.
    void SetAlgoritmus(CPlochaAlgoritmus* pAlgoritmus) { m_pAlgoritmus = pAlgoritmus; }
    CHelper* GetOwner() const { return m_pOwner; }

    // --- named objects ---------------------------------------------------------------------
    /// Registers the object under a unique name: a name already taken gets "@" and the first
    /// free number 1, 2, 3 ... A node without a name takes the final name, " <- " and the
    /// helper's name. Returns the final name (kept by the helper as long as it lives).
    const std::string& AddNamedObject(const std::string& strName, CObject* pObject);
    /// The same with the text of a string resource (or text id number) as the name.
    const std::string& AddNamedObject(int nResourceId, CObject* pObject);
    /// The object registered under exactly that name, or null.
    CObject* FindNamedObject(const std::string& strName) const;
    /// The names in registration order.
    std::vector<std::string> GetNameOrder() const;

    // --- areas (kept by the owner) ---------------------------------------------------------
    /// The area over exactly the helper's lessons, made on first use.
    CPlocha* GetOwnPlocha();
    /// The aggregate of the kind over the own area, built on first use.
    CSInteger* GetAggregate(int nKind);
    /// The unmasked area of the owner over these lessons (in any order): the own area when
    /// the set equals the helper's lessons, else an existing area with that set, else a new one.
    CPlocha* FindOrCreatePlocha(const CFastObList& lessons);
    /// The area over these lessons restricted to the positions where the mask (a node or a
    /// time-off grid) is non-zero: the unmasked area for no mask or a mask that is non-zero
    /// everywhere, else the masked variant with the same non-zero pattern, else a new one.
    CPlocha* FindPlochaWithMask(const CFastObList& lessons, CObject* pMask);

    // --- fields --------------------------------------------------------------------------
    CPlochaAlgoritmus* m_pAlgoritmus = nullptr;  ///< the generator
    std::string m_sName;                 ///< set by each subclass ("Ucitel: " and the name ...)
    CObject* m_pObject = nullptr;        ///< the document record the helper stands for, or null
    CFastDObList m_OwnedObjects;         ///< decision variables, value nodes and small parts (owned)
    CPlocha* m_pPlocha = nullptr;        ///< the own area; null until first needed
    CFastObList m_Hodiny;                ///< the helper's lessons (CHodina, in order)
    CFastObList m_Podplochy;             ///< areas whose cards may be together ("Podplochy_KartyMozuBytSpolu")

protected:
    CHelper* m_pOwner;                   ///< the helper that keeps the areas

private:
    /// A named object, and the parts of the name its node takes when it has none (the key
    /// and the helper's name).
    struct SNamedObject {
        CObject* m_pObject = nullptr;
        SSINodeNameParts m_NodeName;
    };
    std::unordered_map<std::string, SNamedObject> m_NamedObjects;
    /// The names in registration order: the map's own keys (a map's entries stay where they
    /// are when it grows), not copies of them.
    std::vector<const std::string*> m_NameOrder;
};

/// Both lists hold the same objects, whatever the order (two empty lists match).
bool IsSameHelperLessonSet(const CFastObList& a, const CFastObList& b);
/// A bit per object of the list, by its address: lists that IsSameHelperLessonSet matches
/// have the same bits, so lists whose bits differ need no comparison.
std::uint64_t HelperSetBits(const CFastObList& list);
