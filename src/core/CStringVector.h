#pragma once
// A growable vector of strings.

#include <string>
#include <vector>

class CStringVector {
public:
    /// Appends the text; returns its index.
    int Add(const std::string& text);
    int GetCount() const { return static_cast<int>(m_items.size()); }
    int GetSize() const { return GetCount(); }
    bool IsEmpty() const { return m_items.empty(); }
    /// A copy of the element; empty for an index out of range.
    std::string GetAt(int i) const;
    /// The element itself; throws std::out_of_range for an index out of range.
    std::string& operator[](int i);
    const std::string& operator[](int i) const;
    /// Sets the element, growing the vector with empty texts when the index is past the
    /// end; a negative index is ignored.
    void SetAt(int i, const std::string& text);
    void RemoveAt(int i);
    void RemoveAll() { m_items.clear(); }
    /// Index of the first element equal to the text, or -1.
    int Find(const std::string& text) const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    std::vector<std::string> m_items;
};
