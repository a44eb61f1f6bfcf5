#pragma once
// What a substitution-side time-off grid (CSuplVolno) needs of the substitution
// document while it is read or written: the substitution archive's own format
// version and the lookup of a substitution-side teacher by name. The substitution
// document implements it and hands itself to each grid it builds.

#include <string>

class CObject;

class ISuplArchiveInfo {
public:
    virtual ~ISuplArchiveInfo() = default;
    /// Format version of the substitution archive being read (the newest when writing).
    virtual int GetSuplArchiveVersion() const = 0;
    /// The substitution-side teacher whose name or alternative name equals the text, or null.
    virtual CObject* FindSuplUcitelByName(const std::string& name) const = 0;
};
