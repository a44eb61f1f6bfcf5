#pragma once
// A record's custom fields: an ordered set of named text values. The year keeps
// its own school-level set too (table 4).

#include <string>
#include <utility>
#include <vector>

#include "platform/CObject.h"

class CArchive;
class CChrontaObj;
class CFastObList;
class JSONNode;

/// The custom-field tables: which kind of record a set belongs to.
enum CustomFieldTable : int {
    CustomFieldTableNone = -1,
    CustomFieldTableClasses = 0,
    CustomFieldTableTeachers = 1,
    CustomFieldTableSubjects = 2,
    CustomFieldTableRooms = 3,
    CustomFieldTableSchool = 4,
    CustomFieldTableStudents = 5,
    CustomFieldTableLessons = 7,
    CustomFieldTableCustomObjects = 9,
    CustomFieldTableCourseGroups = 12,
    CustomFieldTableCourseGroupSections = 13,
};

/// The record table kind (RokTableType) of a custom-field table; RokTableNone when the
/// table leaves the record's kind unchanged.
int GetCustomFieldTableRokTable(int nCustomFieldTable);

class CCustomFields : public CObject {
    DECLARE_DYNAMIC(CCustomFields)
public:
    CCustomFields(CChrontaObj* pOwner, int nTable) : m_pOwner(pOwner), m_nTable(nTable) {}

    CChrontaObj* m_pOwner;  ///< the record (or year) the set belongs to; not owned
    int m_nTable;           ///< CustomFieldTable

    /// The field's value: the owner's built-in value for a reserved name, else the stored
    /// text of the field of that name (or of its text-id reference); "" when absent.
    std::string GetValue(const std::string& name) const;
    /// Stores the value (empty texts too); a missing field is created under the text-id
    /// reference of the name.
    void SetValue(const std::string& name, const std::string& value);
    /// Stores the value; a missing field is created under exactly the name passed.
    void SetValueKeepName(const std::string& name, const std::string& value);
    /// Index of the field, appending an empty one when missing (under the name's text-id
    /// reference when bToTextId is set).
    int FindOrAddField(const std::string& name, bool bToTextId);
    /// Index of the field of that name (exact, or its text-id reference), -1 when none.
    int FindField(const std::string& name) const;
    bool RemoveField(const std::string& name);
    void RemoveAll() { m_fields.clear(); }

    int GetCount() const { return static_cast<int>(m_fields.size()); }
    bool IsEmpty() const { return m_fields.empty(); }
    const std::string& GetFieldName(int i) const { return m_fields[static_cast<std::size_t>(i)].first; }
    const std::string& GetFieldValue(int i) const { return m_fields[static_cast<std::size_t>(i)].second; }
    std::vector<std::string> GetFieldNames() const;
    /// The set's own field names followed by every other name used by a record of the
    /// same table (each once, in order of appearance).
    std::vector<std::string> CollectFieldNames() const;
    /// The year's list of the records of the set's table, null for other tables.
    CFastObList* GetObjectList() const;
    /// Copies every value of the other set (existing fields are overwritten, missing ones added).
    void CopyValuesFrom(const CCustomFields& other);

    /// The untranslated key of a custom-field table: 0 "#1035", 1 "#1048", 2 "#1011",
    /// 3 "#1092", 4 "#3148", 5 "#2604", 9 "Custom object"; empty otherwise.
    static std::string GetTableKey(int nTable);
    /// The negative list-column id that names a custom field (stable hash of the name).
    static int GetFieldColumnId(const std::string& name);
    /// The value of the field whose column id is nColumn, "" when none.
    std::string GetValueByColumnId(int nColumn) const;

    /// Archive form: int32 count, then each field's name and value.
    void Serialize(CArchive& ar) override;
    /// JSON form: the node is an object with one string member per field, in order.
    /// Reading stores each member (missing fields are created under the exact key).
    void ExchangeJson(JSONNode& node, bool bWrite);

private:
    std::vector<std::pair<std::string, std::string>> m_fields;
};
