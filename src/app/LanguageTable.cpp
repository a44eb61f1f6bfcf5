/*
 * Holds the interface languages in one constant table and answers questions about them by letter
 * or by code. Most functions go through FindLanguageRow and turn a missing row into a neutral
 * result such as 0, false or an empty string. The fallback and writing-direction rules do not
 * consult the table; they name their letters directly.
 */
#include "app/LanguageTable.h"

#include <array>
#include <cctype>

namespace {

// Case distinguishes letters: 's' is "SK" and 'S' is "SE". The array size must match the rows,
// because an unfilled row would have a null code, which the code lookups dereference.
constexpr std::array<SLanguageRow, 52> kLanguageRows = {{
    {'s', "SK", 238, 1267}, {'c', "CZ", 238, 1272}, {'a', "DE", 0, 1425},   {'e', "EN", 0, 1274},
    {'h', "HU", 238, 1276}, {'p', "PO", 238, 1275}, {'b', "BG", 204, 1277}, {'S', "SE", 238, 1278},
    {'f', "FR", 0, 1268},   {'P', "PT", 0, 1273},   {'n', "SP", 0, 1279},   {'i', "IT", 0, 1426},
    {'q', "HR", 238, 1280}, {'I', "SI", 238, 1282}, {'o', "AR", 178, 1281}, {'r', "RO", 238, 1283},
    {'G', "HK", 136, 1024}, {'H', "CN", 136, 1026}, {'T', "TW", 136, 1025}, {'E', "HE", 0, 1440},
    {'g', "GR", 161, 1284}, {'B', "HB", 177, 1285}, {'l', "LI", 186, 1287}, {'R', "RU", 204, 1286},
    {'A', "BR", 0, 1288},   {'t', "TR", 162, 1289}, {'u', "UA", 204, 1291}, {'O', "EE", 186, 1290},
    {'M', "MH", 0, 1292},   {'Q', "BA", 0, 1293},   {'L', "LV", 186, 1295}, {'d', "NL", 0, 1296},
    {'N', "CA", 0, 1751},   {'K', "KR", 129, 1756}, {'F', "FA", 178, 1297}, {'z', "BH", 0, 1298},
    {'m', "MK", 204, 634},  {'v', "VN", 163, 1859}, {'D', "ID", 0, 1299},   {'x', "SW", 0, 1300},
    {'y', "FI", 0, 1294},   {1, "NO", 0, 1302},     {2, "AL", 0, 1303},     {3, "MA", 0, 1301},
    {4, "US", 0, 635},      {5, "MN", 204, 1304},   {6, "IS", 0, 766},      {7, "OM", 178, 767},
    {8, "AZ", 162, 768},    {9, "EX", 0, 0},        {10, "TH", 222, 769},   {11, "CS", 134, 1027},
}};

}  // namespace

std::span<const SLanguageRow> GetLanguageTable() { return kLanguageRows; }

const SLanguageRow* FindLanguageRow(int nLetter) {
    for (const SLanguageRow& row : kLanguageRows)
        if (row.m_nLetter == nLetter) return &row;
    return nullptr;
}

const SLanguageRow* FindLanguageRowByCode(std::string_view code) {
    // Longer text is accepted and only its start compared: "SK1" finds the row of 's', while "sk"
    // finds none.
    if (code.size() < 2) return nullptr;
    for (const SLanguageRow& row : kLanguageRows)
        if (row.m_szCode[0] == code[0] && row.m_szCode[1] == code[1]) return &row;
    return nullptr;
}

int GetLanguageRowCharset(int nLetter) {
    // '*' has no row and would otherwise give 0, which is also the character set of real rows such
    // as 'e'.
    if (nLetter == '*') return -1;
    const SLanguageRow* pRow = FindLanguageRow(nLetter);
    return pRow ? pRow->m_nCharset : 0;
}

bool LanguageCodeMatches(int nLetter, std::string_view code) {
    const SLanguageRow* pRow = FindLanguageRow(nLetter);
    return pRow && code.size() >= 2 && pRow->m_szCode[0] == code[0] && pRow->m_szCode[1] == code[1];
}

std::string LangLetterToCode(int nLetter) {
    std::string code = LangLetterToUpperCode(nLetter);
    // tolower is undefined for negative values, hence the cast to unsigned char.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

std::string LangLetterToUpperCode(int nLetter) {
    const SLanguageRow* pRow = FindLanguageRow(nLetter);
    return pRow ? std::string(pRow->m_szCode, 2) : std::string();
}

// This is a single step: 'P' gives 'A', and 'A' in turn gives 'e'. As 'e' gives itself, a caller
// following the chain must stop there.
int GetFallbackLanguage(int nLetter) {
    switch (nLetter) {
    case 'c': return 's';
    case 'P': return 'A';
    case kLanguageOman: return 'o';
    default: return 'e';
    }
}

bool IsRightToLeftLanguage(int nLetter) {
    return nLetter == 'o' || nLetter == 'F' || nLetter == 'B' || nLetter == kLanguageOman;
}
