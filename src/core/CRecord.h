#pragma once
// What the core library knows of a school-year record: its int record id, its
// names and that it can be given an owner. The school-year model's record
// hierarchy (CChrontaObj and below) derives from it, so the core's lists and
// JSON operations can store records by id without knowing the model.

#include <string>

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
