/*
 * Keeps a list of matching records in step with the text being searched. Update first drops items
 * that no longer fit, then appends new matches, so surviving items keep their order. Plain items
 * have a null record and pass through both steps untouched.
 */
#include "ui/CFindResults.h"

#include <algorithm>
#include <cctype>

#include "model/CRokObjectBase.h"

namespace {
std::string FindResultsLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}
}  // namespace

bool CFindResults::Matches(const CRokObjectBase& record, const std::string& text) {
    if (text.empty()) return false;
    const std::string needle = FindResultsLower(text);
    return FindResultsLower(record.GetName()).find(needle) != std::string::npos ||
           FindResultsLower(record.GetShortName()).find(needle) != std::string::npos;
}

std::string CFindResults::Caption(const CRokObjectBase& record) {
    if (record.GetShortName().empty()) return record.GetName();
    return "(" + record.GetShortName() + ") " + record.GetName();
}

const CRokObjectBase* CFindResults::Update(const std::string& text, const std::vector<const CRokObjectBase*>& records) {
    std::erase_if(m_items, [&](const SFindResultItem& item) {
        if (!item.m_pRecord) return false;
        if (text.empty()) return true;
        // The pointer is looked up in the list before Matches reads through it, so a record that
        // has left the list is dropped without being dereferenced.
        return std::find(records.begin(), records.end(), item.m_pRecord) == records.end() ||
               !Matches(*item.m_pRecord, text);
    });
    const CRokObjectBase* pFirst = nullptr;
    // By now the empty text has cleared the record items and left the plain ones.
    if (text.empty()) return nullptr;
    for (const CRokObjectBase* pRecord : records) {
        if (!pRecord || !Matches(*pRecord, text)) continue;
        if (!pFirst) pFirst = pRecord;
        // A record already listed, or given twice in the list, gets no second item.
        const bool bListed = std::any_of(m_items.begin(), m_items.end(),
                                         [&](const SFindResultItem& item) { return item.m_pRecord == pRecord; });
        if (!bListed) m_items.push_back({pRecord, Caption(*pRecord)});
    }
    return pFirst;
}
