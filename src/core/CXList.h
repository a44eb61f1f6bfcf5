#pragma once
// A list of record references, stored in files as record ids. It does not own
// its records unless its owning flag is set (then emptying or destroying it
// deletes them).

#include <string>
#include <vector>

#include "platform/CObList.h"

class CArchive;
class CFastObList;
class CPlaceholderRecord;
class CRecord;

class CXList : public CObList {
public:
    explicit CXList(bool bOwnsObjects = false) : m_bOwnsObjects(bOwnsObjects) {}
    /// A copy holds the same references and never owns them (placeholders are copied).
    CXList(const CXList& other);
    CXList& operator=(const CXList& other);
    ~CXList() override;

    bool m_bOwnsObjects;

    /// Empties the list, deleting the records when the list owns them (placeholders
    /// always belong to the list).
    void RemoveAll() override;
    /// Deletes every non-null object, then empties the list.
    void DeleteAll();

    /// Highest id that can name a real record; ids above it (and -1) read as null.
    static constexpr int kMaxRecordId = 199999;

    /// Archive form: int32 count, then each entry's record id (-1 for null). On load
    /// the list is emptied (deleting what it owns) and each id is looked up in the
    /// lookup list (null when missing or out of range) or, with bPlaceholders, kept
    /// as a CPlaceholderRecord owned by this list until the school year resolves it.
    void SerializeIds(CArchive& ar, const CFastObList* pLookup, bool bPlaceholders = false);
    /// Archive form of owned records: int32 count, then each object's Serialize. On
    /// load each object is created by the run-time class, given the owner, read and
    /// appended.
    void SerializeObjects(CArchive& ar, const CRuntimeClass* pClass, CObject* pOwner);

    /// Names (or short names) joined by the separator, which stands only between
    /// non-empty texts.
    std::string GetNamesText(const std::string& separator, bool bShort) const;
    /// Keeps only the records that are also in the other list, in the other list's order.
    void IntersectWith(const CObList& other);
    /// Removes every occurrence; true when one was removed (nothing is deleted).
    bool RemoveAllOf(const CObject* p);
    /// Appends each object of the other list that is not yet here.
    void AppendUnique(const CObList& other);
    bool AddUnique(CObject* p);
    /// True when both lists hold the same objects regardless of order.
    bool IsSameSet(const CObList& other) const;
    /// Replaces every placeholder by the record of its id in the lookup list (dropping
    /// placeholders that match none) and deletes the placeholders.
    void ResolvePlaceholders(const CFastObList& lookup);
    bool HasPlaceholders() const { return !m_placeholders.empty(); }

private:
    bool IsOwnedPlaceholder(const CObject* p) const;
    void DeletePlaceholders();

    /// Placeholders made by SerializeIds; the list owns them whatever its flag. Kept
    /// apart so that emptying the list never looks at records that may be gone.
    std::vector<CPlaceholderRecord*> m_placeholders;
};
