/*
 * Wraps a vector of strings with int indexes and three answers to a bad index: GetAt and Find
 * return a neutral value, operator[] throws, and SetAt grows the vector or ignores the call.
 */
#include "core/CStringVector.h"

#include <algorithm>
#include <stdexcept>

int CStringVector::Add(const std::string& text) {
    m_items.push_back(text);
    return GetCount() - 1;
}

std::string CStringVector::GetAt(int i) const {
    if (i < 0 || i >= GetCount()) return {};
    return m_items[static_cast<std::size_t>(i)];
}

std::string& CStringVector::operator[](int i) {
    if (i < 0) throw std::out_of_range("CStringVector index");
    return m_items.at(static_cast<std::size_t>(i));
}

const std::string& CStringVector::operator[](int i) const {
    if (i < 0) throw std::out_of_range("CStringVector index");
    return m_items.at(static_cast<std::size_t>(i));
}

void CStringVector::SetAt(int i, const std::string& text) {
    if (i < 0) return;
    // Setting index 5 in a vector of two makes six elements, with 2 to 4 empty.
    if (i >= GetCount()) m_items.resize(static_cast<std::size_t>(i) + 1);
    m_items[static_cast<std::size_t>(i)] = text;
}

// Later elements move down by one; an index out of range is ignored.
void CStringVector::RemoveAt(int i) {
    if (i >= 0 && i < GetCount()) m_items.erase(m_items.begin() + i);
}

int CStringVector::Find(const std::string& text) const {
    auto it = std::find(m_items.begin(), m_items.end(), text);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}
