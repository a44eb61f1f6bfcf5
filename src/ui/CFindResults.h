#pragma once
// The results of the ribbon's find box: records whose name, short name or custom field
// holds the text. Each search removes the items that no longer match and appends new
// matches, so old matches keep their place while the user types.

#include <string>
#include <vector>

class CRokObjectBase;

struct SFindResultItem {
    const CRokObjectBase* m_pRecord = nullptr;  ///< null for plain items, which always stay
    std::string m_strCaption;
};

class CFindResults {
public:
    /// Updates the items from the text over the searchable records (in list order); answers
    /// the first matching record of the list, null when nothing matches.
    const CRokObjectBase* Update(const std::string& text, const std::vector<const CRokObjectBase*>& records);
    const std::vector<SFindResultItem>& GetItems() const { return m_items; }
    void AddPlainItem(const std::string& caption) { m_items.push_back({nullptr, caption}); }
    /// Whether the record's name, short name or custom fields hold the text (case-blind).
    static bool Matches(const CRokObjectBase& record, const std::string& text);
    /// "(short name) name", or the name alone without a short name.
    static std::string Caption(const CRokObjectBase& record);

private:
    std::vector<SFindResultItem> m_items;
};
