#pragma once
// The school's location: the program's four fixed geography tables (continents, countries and
// territories, the states of the United States, school types), the location entries that the
// school-location page and the questionnaire's school-type question are filled from, and the
// lookups by country name. The tables are constant and never stored.

#include <span>
#include <string>
#include <vector>

#include "model/CRokObjectBase.h"
#include "platform/Geometry.h"

/// A continent: its key (also the text shown) and its marker position on the world picture
/// ("x,y" in the picture's own pixels).
struct SContinentRow {
    const char* m_szKey;
    const char* m_szPosition;
};

/// A country or territory. The key is also the text shown. The codes are the program's own
/// list, not a standard's (several rows share one code); the position is empty but for a
/// country whose marker does not stand at its continent's.
struct SCountryRow {
    const char* m_szKey;
    const char* m_szCode2;
    const char* m_szCode3;
    const char* m_szDomain;
    const char* m_szContinent;
    const char* m_szPosition;
};

/// A region (a state) of a country.
struct SRegionRow {
    const char* m_szName;
    const char* m_szCountry;
};

/// A school type of a location; an empty country or region applies to every one.
struct SSchoolTypeRow {
    const char* m_szName;
    const char* m_szCountry;
    const char* m_szRegion;
};

std::span<const SContinentRow> GetContinentTable();
std::span<const SCountryRow> GetCountryTable();
std::span<const SRegionRow> GetRegionTable();
std::span<const SSchoolTypeRow> GetSchoolTypeTable();

/// One location entry, as the location lists offer it: the name is the text shown, the key the
/// table key (empty for school types); a school type's record id is its row index.
class CLocationObject : public CRokObjectBase {
    DECLARE_DYNAMIC(CLocationObject)
public:
    CLocationObject() = default;
    CLocationObject(std::string name, std::string key, int nRecordId = -1);
    std::string m_strKey;
    int m_nRecordId = -1;
};

// The lookups compare texts exactly (byte by byte, case matters).

/// The continent key of the first country row of that name; "" when there is none.
std::string GetContinentOfCountry(const std::string& country);
/// The two-letter code of the first country row of that name; "" when there is none.
std::string GetCountryCode(const std::string& country);
/// Where the marker of the location stands on the world picture: the last position of a
/// country row of that name, else the continent's; (0, 0) when neither has one.
CPoint GetLocationMapPosition(const std::string& continent, const std::string& country);
/// The school types that apply to the location, in table order, each with its row index as
/// record id. A row applies when its country is empty or the country, and its region empty,
/// the region empty or the region.
std::vector<CLocationObject> GetSchoolTypes(const std::string& country, const std::string& region);

/// Reads "x,y" (each part a leading decimal number, an empty part 0) as a point.
CPoint ParseLocationPosition(const std::string& text);
