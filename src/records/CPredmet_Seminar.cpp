// The seminar queries of a subject.

#include <algorithm>

#include "lessons/CHodina.h"
#include "records/CPredmet.h"

// The cap is applied after the maximum: groups 3 and 250 give 200; negative group numbers leave 0.
int CPredmet::GetMaxSeminarGroup() const {
    int nMax = 0;
    for (CObject* p : m_lstHodiny)
        if (const auto* h = dynamic_cast<const CHodina*>(p); h && h->IsSeminar())
            nMax = std::max(nMax, h->m_nSeminarGroup);
    return std::min(nMax, 200);
}
