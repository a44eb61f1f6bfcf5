#pragma once
// CMicroHelper: the smallest solver helper, a developer name and an entry of the
// developer tree. Small parts of a helper (a lesson's room slot) derive from it
// directly; CMiniHelper and CHelper add the rest of the solver model's helpers.

#include <string>

#include "platform/CObject.h"

struct SDumpLinks;

class CMicroHelper : public CObject {
    DECLARE_DYNAMIC(CMicroHelper)
public:
    CMicroHelper() = default;
    CMicroHelper(const CMicroHelper&) = delete;
    CMicroHelper& operator=(const CMicroHelper&) = delete;

    /// The helper's entry of the developer tree for the request's key (empty: the entry
    /// itself): its text goes to the caption, its title to the details. The base writes nothing.
    virtual void Describe(SDumpLinks& request);
    /// "MicroHelper" in the base.
    virtual std::string GetDebugName() const;
};
