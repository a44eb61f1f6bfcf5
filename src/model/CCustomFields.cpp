/*
 * Keeps a record's custom fields as an ordered list of name and text pairs, searched from the
 * front. GetValue asks the owner for a built-in value before it looks in the list, while the
 * setters write to the list alone. FindField also accepts the translation of a text id, but
 * SetValueKeepName, which copying and JSON reading go through, matches the exact name only. The
 * owner also leads to the school year, whose record lists supply the field names used by other
 * records.
 */
#include "model/CCustomFields.h"

#include <algorithm>

#include "core/CFastObList.h"
#include "core/JSONNode.h"
#include "model/CChrontaObj.h"
#include "model/CRok.h"
#include "model/CRokObject.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"

IMPLEMENT_DYNAMIC(CCustomFields, CObject)

namespace {
/// The name under which a new field is created by SetValue. Text ids stay as they are;
/// a displayed text has no reverse lookup, so it is kept too.
std::string ToTextIdReference(const std::string& name) { return name; }

/// True when the field name is a text id whose translation is the name asked for.
bool MatchesTranslated(const std::string& fieldName, const std::string& name) {
    // The id test comes first, so a field with a plain name is never matched through its
    // translation.
    return ParseTextId(fieldName) >= 0 && TranslateText(fieldName) == name;
}
}  // namespace

int GetCustomFieldTableRokTable(int nCustomFieldTable) {
    switch (nCustomFieldTable) {
    case CustomFieldTableClasses: return RokTableClasses;
    case CustomFieldTableTeachers: return RokTableTeachers;
    case CustomFieldTableSubjects: return RokTableSubjects;
    case CustomFieldTableRooms: return RokTableClassrooms;
    case CustomFieldTableStudents: return RokTableStudents;
    case CustomFieldTableLessons: return RokTableLessons;
    case CustomFieldTableCustomObjects: return RokTableCustomObject;
    // The school, course group and course group section tables end here, so GetObjectList returns
    // null for them.
    default: return RokTableNone;
    }
}

int CCustomFields::FindField(const std::string& name) const {
    // Two passes, so that an exact name anywhere in the list wins over a translated match standing
    // before it.
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].first == name) return static_cast<int>(i);
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (MatchesTranslated(m_fields[i].first, name)) return static_cast<int>(i);
    return -1;
}

std::string CCustomFields::GetValue(const std::string& name) const {
    std::string value;
    // A built-in value hides a stored field of the same name.
    if (m_pOwner && m_pOwner->GetBuiltInFieldValue(name, value)) return value;
    const int i = FindField(name);
    return i < 0 ? std::string() : m_fields[static_cast<std::size_t>(i)].second;
}

void CCustomFields::SetValue(const std::string& name, const std::string& value) {
    // FindOrAddField never returns -1, so the index can be used unchecked.
    m_fields[static_cast<std::size_t>(FindOrAddField(name, true))].second = value;
}

void CCustomFields::SetValueKeepName(const std::string& name, const std::string& value) {
    // No translated match here: passing the displayed text of a field stored under its text id
    // appends a second field.
    for (auto& field : m_fields) {
        if (field.first == name) {
            field.second = value;
            return;
        }
    }
    m_fields.emplace_back(name, value);
}

int CCustomFields::FindOrAddField(const std::string& name, bool bToTextId) {
    const int i = FindField(name);
    if (i >= 0) return i;
    m_fields.emplace_back(bToTextId ? ToTextIdReference(name) : name, std::string());
    return GetCount() - 1;
}

bool CCustomFields::RemoveField(const std::string& name) {
    const int i = FindField(name);
    if (i < 0) return false;
    // Later fields move down by one, so indexes obtained earlier no longer fit them.
    m_fields.erase(m_fields.begin() + i);
    return true;
}

std::vector<std::string> CCustomFields::GetFieldNames() const {
    std::vector<std::string> names;
    names.reserve(m_fields.size());
    for (const auto& field : m_fields) names.push_back(field.first);
    return names;
}

std::vector<std::string> CCustomFields::CollectFieldNames() const {
    std::vector<std::string> names = GetFieldNames();
    auto add = [&names](const std::string& name) {
        // A linear search instead of a set keeps the order of first appearance.
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    };
    if (const CFastObList* pList = GetObjectList()) {
        for (CObject* p : *pList) {
            const auto* pRecord = DynamicDowncast<CRokObject>(p);
            // A record may have no set of its own, which is no error here.
            if (!pRecord || !pRecord->m_pCustomFields) continue;
            for (const auto& field : pRecord->m_pCustomFields->m_fields) add(field.first);
        }
    }
    return names;
}

CFastObList* CCustomFields::GetObjectList() const {
    CRok* pRok = m_pOwner ? m_pOwner->GetOwningRok() : nullptr;
    if (!pRok) return nullptr;
    const int nTable = GetCustomFieldTableRokTable(m_nTable);
    return nTable == RokTableNone ? nullptr : pRok->GetListByType(nTable);
}

void CCustomFields::CopyValuesFrom(const CCustomFields& other) {
    if (&other == this) return;
    // A merge: fields that only this set has keep their values, and new ones are appended in the
    // other set's order.
    for (const auto& field : other.m_fields) SetValueKeepName(field.first, field.second);
}

std::string CCustomFields::GetTableKey(int nTable) {
    switch (nTable) {
    case CustomFieldTableClasses: return "#1035";
    case CustomFieldTableTeachers: return "#1048";
    case CustomFieldTableSubjects: return "#1011";
    case CustomFieldTableRooms: return "#1092";
    case CustomFieldTableSchool: return "#3148";
    case CustomFieldTableStudents: return "#2604";
    case CustomFieldTableCustomObjects: return "Custom object";
    default: return {};
    }
}

int CCustomFields::GetFieldColumnId(const std::string& name) {
    // FNV-1a, folded to 1..2^30 so that the negated value is a valid negative int.
    std::uint32_t h = 2166136261u;
    // The unsigned type gives bytes above 127 the same hash whether or not plain char is signed.
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // The mask leaves 0 to 2^30 - 1 and the added 1 rules out zero. An empty name keeps the start
    // value 2166136261, which masks to 18652613 and returns -18652614.
    return -static_cast<int>((h & 0x3FFFFFFFu) + 1u);
}

std::string CCustomFields::GetValueByColumnId(int nColumn) const {
    // The hash cannot be turned back into a name, so each stored name is hashed again; if two
    // names share an id, the first field answers.
    for (const auto& field : m_fields)
        if (GetFieldColumnId(field.first) == nColumn) return GetValue(field.first);
    return {};
}

void CCustomFields::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        ar << static_cast<std::int32_t>(m_fields.size());
        for (const auto& field : m_fields) ar << field.first << field.second;
        return;
    }
    // Each field takes at least two bytes (two empty texts).
    const int n = ar.ReadCount("a record", "custom fields", 2);
    // Filled apart and swapped in at the end, so an exception during reading leaves the present
    // fields untouched.
    std::vector<std::pair<std::string, std::string>> fields(static_cast<std::size_t>(n));
    for (auto& field : fields) ar >> field.first >> field.second;
    m_fields.swap(fields);
}

void CCustomFields::ExchangeJson(JSONNode& node, bool bWrite) {
    if (bWrite) {
        for (auto& field : m_fields) node.ExchangeString(field.second, field.first, true);
        return;
    }
    // Reading does not clear the set first: fields the node does not mention stay as they are.
    for (int i = 0; i < node.GetMemberCount(); ++i) {
        const JSONNode* pValue = node.GetMember(i);
        if (pValue->GetKind() == JSONNode::Object || pValue->GetKind() == JSONNode::Array) continue;
        SetValueKeepName(node.GetMemberKey(i), pValue->GetValueText());
    }
}
