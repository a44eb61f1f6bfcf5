/*
 * Holds the state of one draft group and keeps parents and children in step. SetState changes the
 * entry itself, then uses its position in the year's list to find its relatives: a child's change
 * is summed up into its parent, a parent's change is pushed down to its children. The picture and
 * column texts are derived from the resulting flag and state.
 */
#include "model/CDraftZlavaObject.h"

#include "model/CRok.h"

IMPLEMENT_DYNCREATE(CDraftZlavaObject, CRokObject)

CDraftZlavaObject::CDraftZlavaObject(int nKey, const std::string& name, bool bChild) : m_bChild(bChild) {
    m_nRecordId = nKey;
    m_strName = name;
    m_strMadeName = name;
}

const std::string& CDraftZlavaObject::GetName() const {
    if (m_strName != m_strMadeName) return m_strName;
    // The result is cached in a member because a reference is returned; the next call may
    // overwrite that text.
    m_strShownName = DefaultZlavaGroupName(GetKey());
    return m_strShownName.empty() ? m_strName : m_strShownName;
}

void CDraftZlavaObject::SetState(bool bActive, bool bRelax) {
    m_bActive = bActive;
    m_nZlavaState = bRelax ? ZlavaStateRelax : ZlavaStateStrict;
    if (!m_pRok) return;
    const CRokList<CDraftZlavaObject>& list = m_pRok->m_lstZlava;
    const int nSelf = list.IndexOf(this);
    // An entry not in the year's list has no relatives, so only its own state changes.
    if (nSelf < 0) return;
    if (m_bChild) {
        int nParent = nSelf - 1;
        while (nParent >= 0 && list.GetAt(nParent)->m_bChild) --nParent;
        if (nParent < 0) return;
        CDraftZlavaObject* pParent = list.GetAt(nParent);
        CFastObList children;
        m_pRok->GetZlavaChildren(pParent, children);
        int nRelaxed = 0;
        int nStrict = 0;
        for (CObject* p : children) {
            const auto* pChild = static_cast<const CDraftZlavaObject*>(p);
            if (!pChild->m_bActive) continue;
            if (pChild->m_nZlavaState == ZlavaStateRelax) ++nRelaxed;
            else if (pChild->m_nZlavaState == ZlavaStateStrict) ++nStrict;
        }
        const int nAll = children.GetCount();
        pParent->m_bActive = nRelaxed > 0 || nStrict > 0;
        // Inactive children count in nAll but in neither tally. With three children, two relaxed
        // and one inactive, 2 and 0 both differ from 3, so the parent is active and mixed.
        pParent->m_nZlavaState = nRelaxed == nAll ? ZlavaStateRelax : nStrict == nAll ? ZlavaStateStrict : ZlavaStateMixed;
        return;
    }
    CFastObList children;
    m_pRok->GetZlavaChildren(this, children);
    for (CObject* p : children) {
        auto* pChild = static_cast<CDraftZlavaObject*>(p);
        pChild->m_bActive = m_bActive;
        pChild->m_nZlavaState = m_nZlavaState;
    }
}

std::string CDraftZlavaObject::GetStatePictureName() const {
    // The flag is tested first, since an inactive parent can also carry the mixed state.
    if (!m_bActive) return "inactive";
    if (m_nZlavaState == ZlavaStateRelax) return "activedraft_relax";
    if (m_nZlavaState == ZlavaStateMixed) return "activedraft_mixed";
    return "activedraft_strict";
}

std::string CDraftZlavaObject::GetColumnText(int nColumn) const {
    if (nColumn == 29300) return GetStatePictureName();
    if (nColumn == 29301) return GetName();
    return CRokObject::GetColumnText(nColumn);
}
