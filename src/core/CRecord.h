#pragma once
// What the core library knows of a school-year record: its int record id, its
// names and that it can be given an owner. The school-year model's record
// hierarchy (CChrontaObj and below) derives from it, so the core's lists and
// JSON operations can store records by id without knowing the model.

#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/CObject.h"

class CFastObList;
class CObList;

class CRecord : public CObject {
    DECLARE_DYNAMIC(CRecord)
public:
    /// The record's int id as stored in files; -1 when it has none.
    virtual int GetRecordId() const { return -1; }
    virtual const std::string& GetName() const;
    virtual const std::string& GetShortName() const;
    /// Binds a record created by a list reader to its owner (the school year) before
    /// its own fields are read.
    virtual void AttachOwner(CObject* pOwner);
};

/// A stand-in that carries only a record id, made while reading id lists whose
/// records are not loaded yet; the school year replaces it once all lists are in.
class CPlaceholderRecord : public CRecord {
    DECLARE_DYNAMIC(CPlaceholderRecord)
public:
    explicit CPlaceholderRecord(int nId) : m_nId(nId) {}
    int GetRecordId() const override { return m_nId; }

private:
    int m_nId;
};

/// The first record of the list with that record id, or null.
CRecord* FindRecordById(const CFastObList& list, int nId);
CRecord* FindRecordById(const CObList& list, int nId);

/// The record id lookup living on this thread, when it indexes the list: true with the list's
/// first record of that id (or null) in pFound; false when there is none or the list is not one
/// of its own (the caller searches the list itself).
bool FindInRecordIdLookup(const CFastObList& list, int nId, CRecord*& pFound);

/// While one lives on this thread, FindRecordById over the lists it was given answers from an
/// index of each list's first record per id, made once (a file's lessons look up their groups
/// and teachers by id, a few times each); a list whose count has changed since is searched
/// as without it. The lists' records and their ids must not change while it lives.
class CRecordIdLookup {
public:
    explicit CRecordIdLookup(std::initializer_list<const CFastObList*> lists);
    ~CRecordIdLookup();
    CRecordIdLookup(const CRecordIdLookup&) = delete;
    CRecordIdLookup& operator=(const CRecordIdLookup&) = delete;

    /// True with the answer in pFound when the list is one of this lookup's.
    bool Find(const CFastObList& list, int nId, CRecord*& pFound) const;

private:
    struct SIndex {
        const CFastObList* m_pList;
        int m_nCount;
        std::unordered_map<int, CRecord*> m_first;
    };
    std::vector<SIndex> m_indexes;
    const CRecordIdLookup* m_pOuter;
};
