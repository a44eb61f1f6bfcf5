/*
 * Holds fixed lookup tables of continents, countries, regions and school types, and answers
 * questions about them by exact text comparison. Rows refer to each other by English key text: a
 * country row names its continent and a region or school type row names its country, so a key must
 * be spelled the same in each table that uses it. Callers read whole tables through the span
 * getters, or ask for a country's continent, its two-letter code or a map marker. The marker
 * lookup tries the country first and the continent second, then turns the "x,y" text into a point.
 * School types are the one table turned into CLocationObject instances, built anew on each call.
 * The tables are constant and no call keeps state, so calls may come in any order.
 */
#include "document/CLocationObject.h"

#include <cstdlib>

// The out-of-class half of the MFC-style runtime class information: it ties CLocationObject to its
// base CRokObjectBase for runtime type checks. The base named here has to stay the real base
// class.
IMPLEMENT_DYNAMIC(CLocationObject, CRokObjectBase)

namespace {

// Continent key and marker position, the position being decimal "x,y" text that
// ParseLocationPosition splits at the comma. The country rows below repeat these keys letter for
// letter, including "Australia (Oceania)", so renaming a continent here means renaming it in each
// of its country rows too. Otherwise the continent returned for a country no longer finds its
// marker.
constexpr SContinentRow kContinents[] = {
    {"Africa", "443,204"}, {"Australia (Oceania)", "702,285"}, {"Asia", "556,89"},
    {"Europe", "438,106"}, {"North America", "183,121"},       {"South America", "282,266"},
};

// Key, two- and three-letter code, internet domain, continent, marker position.
constexpr SCountryRow kCountries[] = {
    // Africa
    {"Algeria", "DZ", "DZA", ".dz", "Africa", ""},
    {"Angola", "AO", "AGO", ".ao", "Africa", ""},
    {"Ascension", "SH", "SHN", ".sh", "Africa", ""},
    {"Benin", "BJ", "BEN", ".bj", "Africa", ""},
    {"Botswana", "BW", "BWA", ".bw", "Africa", ""},
    {"Burkina Faso", "BF", "BFA", ".bf", "Africa", ""},
    {"Burundi", "BI", "BDI", ".bi", "Africa", ""},
    {"Cameroon", "CM", "CMR", ".cm", "Africa", ""},
    {"Cape Verde Islands", "CV", "CPV", ".cv", "Africa", ""},
    {"Central African Republic", "CF", "CAF", ".cf", "Africa", ""},
    {"Chad Republic", "TD", "TCD", ".td", "Africa", ""},
    {"Comoros", "KM", "COM", ".km", "Africa", ""},
    {"Congo", "CG", "COG", ".cg", "Africa", ""},
    {"Djibouti", "DJ", "DJI", ".dj", "Africa", ""},
    {"Egypt", "EG", "EGY", ".eg", "Africa", ""},
    {"Equatorial Guinea", "GQ", "GNQ", ".gq", "Africa", ""},
    {"Eritrea", "ER", "ERI", ".er", "Africa", ""},
    {"Ethiopia", "ET", "ETH", ".et", "Africa", ""},
    {"Gabon Republic", "GA", "GAB", ".ga", "Africa", ""},
    {"Gambia", "GM", "GMB", ".gm", "Africa", ""},
    {"Ghana", "GH", "GHA", ".gh", "Africa", ""},
    {"Guinea-Bissau", "GW", "GNB", ".gw", "Africa", ""},
    {"Guinea", "GN", "GIN", ".gn", "Africa", ""},
    {"Ivory Coast", "CI", "CIV", ".ci", "Africa", ""},
    {"Kenya", "KE", "KEN", ".ke", "Africa", ""},
    {"Lesotho", "LS", "LSO", ".ls", "Africa", ""},
    {"Liberia", "LR", "LBR", ".lr", "Africa", ""},
    {"Libya", "LY", "LBY", ".ly", "Africa", ""},
    {"Madagascar", "MG", "MDG", ".mg", "Africa", ""},
    {"Malawi", "MW", "MWI", ".mw", "Africa", ""},
    {"Mali Republic", "ML", "MLI", ".ml", "Africa", ""},
    {"Mauritania", "MR", "MRT", ".mr", "Africa", ""},
    {"Mauritius", "MU", "MUS", ".mu", "Africa", ""},
    {"Mayotte Island", "YT", "MYT", ".yt", "Africa", ""},
    {"Morocco", "MA", "MAR", ".ma", "Africa", ""},
    {"Mozambique", "MZ", "MOZ", ".mz", "Africa", ""},
    {"Namibia", "NA", "NAM", ".na", "Africa", ""},
    {"Niger Republic", "NE", "NER", ".ne", "Africa", ""},
    {"Nigeria", "NG", "NGA", ".ng", "Africa", ""},
    {"Principe", "ST", "STP", ".st", "Africa", ""},
    {"Reunion Island", "RE", "REU", ".re", "Africa", ""},
    {"Rwanda", "RW", "RWA", ".rw", "Africa", ""},
    {"Sao Tome", "ST", "STP", ".st", "Africa", ""},
    {"Senegal Republic", "SN", "SEN", ".sn", "Africa", ""},
    {"Seychelles", "SC", "SYC", ".sc", "Africa", ""},
    {"Sierra Leone", "SL", "SLE", ".sl", "Africa", ""},
    {"Somalia Republic", "SO", "SOM", ".so", "Africa", ""},
    {"South Africa", "ZA", "ZAF", ".za", "Africa", ""},
    {"St. Helena", "SH", "SHN", ".sh", "Africa", ""},
    {"Sudan", "SD", "SDN", ".sd", "Africa", ""},
    {"Swaziland", "SZ", "SWZ", ".sz", "Africa", ""},
    {"Tanzania", "TZ", "TZA", ".tz", "Africa", ""},
    {"Togo", "TG", "TGO", ".tg", "Africa", ""},
    {"Tunisia", "TN", "TUN", ".tn", "Africa", ""},
    {"Uganda", "UG", "UGA", ".ug", "Africa", ""},
    {"Zaire", "CD", "COD", ".cd", "Africa", ""},
    {"Zambia", "ZM", "ZMB", ".zm", "Africa", ""},
    {"Zanzibar", "TZ", "TZA", ".tz", "Africa", ""},
    {"Zimbabwe", "ZW", "ZWE", ".zw", "Africa", ""},
    {"South Sudan", "SS", "SSD", ".ss", "Africa", ""},
    {"Dem. Republic of the Congo", "CD", "COD", ".cd", "Africa", ""},
    // Europe
    {"Albania", "AL", "ALB", ".al", "Europe", ""},
    {"Andorra", "AD", "AND", ".ad", "Europe", ""},
    {"Austria", "AT", "AUT", ".at", "Europe", ""},
    {"Belarus", "BY", "BLR", ".by", "Europe", ""},
    {"Belgium", "BE", "BEL", ".be", "Europe", ""},
    {"Bosnia and Herzegovina", "BA", "BIH", ".ba", "Europe", ""},
    {"Bulgaria", "BG", "BGR", ".bg", "Europe", ""},
    {"Croatia", "HR", "HRV", ".hr", "Europe", ""},
    {"Cyprus", "CY", "CYP", ".cy", "Europe", ""},
    {"Czech Republic", "CZ", "CZE", ".cz", "Europe", ""},
    {"Denmark", "DK", "DNK", ".dk", "Europe", ""},
    {"Estonia", "EE", "EST", ".ee", "Europe", ""},
    {"Faroe Islands", "FO", "FRO", ".fo", "Europe", ""},
    {"Finland", "FI", "FIN", ".fi", "Europe", ""},
    {"France", "FR", "FRA", ".fr", "Europe", ""},
    {"Germany", "DE", "DEU", ".de", "Europe", ""},
    {"Gibraltar", "GI", "GIB", ".gi", "Europe", ""},
    {"Greece", "GR", "GRC", ".gr", "Europe", ""},
    {"Hungary", "HU", "HUN", ".hu", "Europe", ""},
    {"Iceland", "IS", "ISL", ".is", "Europe", ""},
    {"Ireland", "IE", "IRL", ".ie", "Europe", ""},
    {"Italy", "IT", "ITA", ".it", "Europe", ""},
    {"Latvia", "LV", "LVA", ".lv", "Europe", ""},
    {"Liechtenstein", "LI", "LIE", ".li", "Europe", ""},
    {"Lithuania", "LT", "LTU", ".lt", "Europe", ""},
    {"Luxembourg", "LU", "LUX", ".lu", "Europe", ""},
    {"Macedonia", "MK", "MKD", ".mk", "Europe", ""},
    {"Malta", "MT", "MLT", ".mt", "Europe", ""},
    {"Moldova", "MD", "MDA", ".md", "Europe", ""},
    {"Monaco", "MC", "MCO", ".mc", "Europe", ""},
    {"Netherlands", "NL", "NLD", ".nl", "Europe", ""},
    {"Norway", "NO", "NOR", ".no", "Europe", ""},
    {"Poland", "PL", "POL", ".pl", "Europe", ""},
    {"Portugal", "PT", "PRT", ".pt", "Europe", ""},
    {"Romania", "RO", "ROU", ".ro", "Europe", ""},
    {"Russia", "RU", "RUS", ".ru", "Europe", ""},
    {"San Marino", "SM", "SMR", ".sm", "Europe", ""},
    {"Serbia", "RS", "SRB", ".rs", "Europe", ""},
    {"Slovakia", "SK", "SVK", ".sk", "Europe", ""},
    {"Slovenia", "SI", "SVN", ".si", "Europe", ""},
    {"Spain", "ES", "ESP", ".es", "Europe", ""},
    {"Sweden", "SE", "SWE", ".se", "Europe", ""},
    {"Switzerland", "CH", "CHE", ".ch", "Europe", ""},
    {"Ukraine", "UA", "UKR", ".ua", "Europe", ""},
    {"United Kingdom", "GB", "GBR", ".uk", "Europe", ""},
    {"Vatican city", "VA", "VAT", ".va", "Europe", ""},
    {"Yugoslavia", "RS", "RSB", ".rs", "Europe", ""},
    {"Isle of Man", "IM", "IMN", ".im", "Europe", ""},
    {"Kosovo", "RS", "XKX", "", "Europe", ""},
    {"Montenegro", "ME", "MNE", ".me", "Europe", ""},
    // Asia
    {"Afghanistan", "AF", "AFG", ".af", "Asia", ""},
    {"Armenia", "AM", "ARM", ".am", "Asia", ""},
    {"Azerbaijan", "AZ", "AZE", ".az", "Asia", ""},
    {"Bahrain", "BH", "BHR", ".bh", "Asia", ""},
    {"Bangladesh", "BD", "BGD", ".bd", "Asia", ""},
    {"Bhutan", "BT", "BTN", ".bt", "Asia", ""},
    {"Brunei", "BN", "BRN", ".bn", "Asia", ""},
    {"Cambodia", "KH", "KHM", ".kh", "Asia", ""},
    {"China", "CN", "CHN", ".cn", "Asia", ""},
    {"Christmas Island", "CX", "CXR", ".cx", "Asia", ""},
    {"Cocos Islands", "CC", "CCK", ".cc", "Asia", ""},
    {"Diego Garcia", "IO", "IOT", ".io", "Asia", ""},
    {"Georgia", "GE", "GEO", ".ge", "Asia", ""},
    {"Hong Kong", "HK", "HKG", ".hk", "Asia", ""},
    {"India", "IN", "IND", ".in", "Asia", ""},
    {"Indonesia", "ID", "IDN", ".id", "Asia", ""},
    {"Iran", "IR", "IRN", ".ir", "Asia", ""},
    {"Iraq", "IQ", "IRQ", ".iq", "Asia", ""},
    {"Israel", "IL", "ISR", ".il", "Asia", ""},
    {"Japan", "JP", "JPN", ".jp", "Asia", ""},
    {"Jordan", "JO", "JOR", ".jo", "Asia", ""},
    {"Kazakhstan", "KZ", "KAZ", ".kz", "Asia", ""},
    {"North Korea", "KP", "PRK", ".kp", "Asia", ""},
    {"South Korea", "KR", "KOR", ".kr", "Asia", ""},
    {"Kuwait", "KW", "KWT", ".kw", "Asia", ""},
    {"Kyrgyzstan", "KG", "KGZ", ".kg", "Asia", ""},
    {"Laos", "LA", "LAO", ".la", "Asia", ""},
    {"Lebanon", "LB", "LBN", ".lb", "Asia", ""},
    {"Macau", "MO", "MAC", ".mo", "Asia", ""},
    {"Malaysia", "MY", "MYS", ".my", "Asia", ""},
    {"Maldives", "MV", "MDV", ".mv", "Asia", ""},
    {"Mongolia", "MN", "MNG", ".mn", "Asia", ""},
    {"Myanmar", "MM", "MMR", ".mm", "Asia", ""},
    {"Nepal", "NP", "NPL", ".np", "Asia", ""},
    {"Oman", "OM", "OMN", ".om", "Asia", ""},
    {"Pakistan", "PK", "PAK", ".pk", "Asia", ""},
    {"Philippines", "PH", "PHL", ".ph", "Asia", ""},
    {"Qatar", "QA", "QAT", ".qa", "Asia", ""},
    {"Saudi Arabia", "SA", "SAU", ".sa", "Asia", ""},
    {"Singapore", "SG", "SGP", ".sg", "Asia", ""},
    {"Sri Lanka", "LK", "LKA", ".lk", "Asia", ""},
    {"Syria", "SY", "SYR", ".sy", "Asia", ""},
    {"Taiwan", "TW", "TWN", ".tw", "Asia", ""},
    {"Tajikistan", "TJ", "TJK", ".tj", "Asia", ""},
    {"Thailand", "TH", "THA", ".th", "Asia", ""},
    {"Turkey", "TR", "TUR", ".tr", "Asia", ""},
    {"Turkmenistan", "TM", "TKM", ".tm", "Asia", ""},
    {"United Arab Emirates", "AE", "ARE", ".ae", "Asia", ""},
    {"Uzbekistan", "UZ", "UZB", ".uz", "Asia", ""},
    {"Vietnam", "VN", "VNM", ".vn", "Asia", ""},
    {"Yemen", "YE", "YEM", ".ye", "Asia", ""},
    {"Palestine", "PS", "PSE", ".ps", "Asia", ""},
    // North America
    {"Anguilla", "AI", "AIA", ".ai", "North America", ""},
    {"Antigua and Barbuda", "AG", "ATG", ".ag", "North America", ""},
    {"Aruba", "AW", "ABW", ".aw", "North America", ""},
    {"Bahamas", "BS", "BHS", ".bs", "North America", ""},
    {"Barbados", "BB", "BRB", ".bb", "North America", ""},
    {"Belize", "BZ", "BLZ", ".bz", "North America", ""},
    {"Bermuda", "BM", "BMU", ".bm", "North America", ""},
    {"British Virgin Islands", "VG", "VGB", ".vg", "North America", ""},
    {"Canada", "CA", "CAN", ".ca", "North America", ""},
    {"Cayman Islands", "KY", "CYM", ".ky", "North America", ""},
    {"Costa Rica", "CR", "CRI", ".cr", "North America", ""},
    {"Cuba", "CU", "CUB", ".cu", "North America", ""},
    {"Curacao", "CW", "CUW", ".cw", "North America", ""},
    {"Dominica", "DM", "DMA", ".dm", "North America", ""},
    {"Dominican Republic", "DO", "DOM", ".do", "North America", ""},
    {"El Salvador", "SV", "SLV", ".sv", "North America", ""},
    {"Greenland", "GL", "GRL", ".gl", "North America", ""},
    {"Grenada and Carriacuou", "GD", "GRD", ".gd", "North America", ""},
    {"Guadeloupe", "GP", "GLP", ".gp", "North America", ""},
    {"Guatemala", "GT", "GTM", ".gt", "North America", ""},
    {"Haiti", "HT", "HTI", ".ht", "North America", ""},
    {"Honduras", "HN", "HND", ".hn", "North America", ""},
    {"Jamaica", "JM", "JAM", ".jm", "North America", ""},
    {"Martinique", "MQ", "MTQ", ".mq", "North America", ""},
    {"Mexico", "MX", "MEX", ".mx", "North America", "180,181"},
    {"Miquelon", "PM", "SPM", ".pm", "North America", ""},
    {"Montserrat", "MS", "MSR", ".ms", "North America", ""},
    {"Netherlands Antilles", "CW", "ANT", ".an", "North America", ""},
    {"Nevis", "KN", "KNA", ".kn", "North America", ""},
    {"Nicaragua", "NI", "NIC", ".ni", "North America", ""},
    {"Panama", "PA", "PAN", ".pa", "North America", ""},
    {"Puerto Rico", "PR", "PRI", ".pr", "North America", ""},
    {"St. Kitts", "KN", "KNA", ".kn", "North America", ""},
    {"St. Lucia", "LC", "LCA", ".lc", "North America", ""},
    {"St. Pierre and Miquelon", "PM", "SPM", ".pm", "North America", ""},
    {"St. Vincent", "VC", "VCT", ".vc", "North America", ""},
    {"Trinidad and Tobago", "TT", "TTO", ".tt", "North America", ""},
    {"Turks and Caicos Islands", "TC", "TCA", ".tc", "North America", ""},
    {"US Virgin Islands", "VI", "VIR", ".vi", "North America", ""},
    {"United States", "US", "USA", ".us", "North America", ""},
    {"Sint Maarten", "SX", "SXM", ".sx", "North America", ""},
    {"Bonaire", "BQ", "BES", ".an", "North America", ""},
    {"Saba", "SA", "BES", ".an", "North America", ""},
    {"Sint Eustatius", "SE", "BES", ".an", "North America", ""},
    // South America
    {"Argentina", "AR", "ARG", ".ar", "South America", ""},
    {"Bolivia", "BO", "BOL", ".bo", "South America", ""},
    {"Brazil", "BR", "BRA", ".br", "South America", ""},
    {"Chile", "CL", "CHL", ".cl", "South America", ""},
    {"Colombia", "CO", "COL", ".co", "South America", ""},
    {"Ecuador", "EC", "ECU", ".ec", "South America", ""},
    {"Falkland Islands", "FK", "FLK", ".fk", "South America", ""},
    {"French Guiana", "GF", "GUF", ".gf", "South America", ""},
    {"Guiana", "GY", "GUF", ".gf", "South America", ""},
    {"Guyana", "GY", "GUY", ".gy", "South America", ""},
    {"Paraguay", "PY", "PRY", ".py", "South America", ""},
    {"Peru", "PE", "PER", ".pe", "South America", ""},
    {"Suriname", "SR", "SUR", ".sr", "South America", ""},
    {"Uruguay", "UY", "URY", ".uy", "South America", ""},
    {"Venezuela", "VE", "VEN", ".ve", "South America", ""},
    // Australia (Oceania)
    {"American Samoa", "AS", "ASM", ".as", "Australia (Oceania)", ""},
    {"Australia", "AU", "AUS", ".au", "Australia (Oceania)", ""},
    {"Chatham Island, NZ", "NZ", "NZL", ".nz", "Australia (Oceania)", ""},
    {"Cook Islands", "CK", "COK", ".ck", "Australia (Oceania)", ""},
    {"Fiji Islands", "FJ", "FJI", ".fj", "Australia (Oceania)", ""},
    {"French Polynesia", "PF", "PYF", ".pf", "Australia (Oceania)", ""},
    {"Guam", "GU", "GUM", ".gu", "Australia (Oceania)", ""},
    {"Kiribati", "KI", "KIR", ".ki", "Australia (Oceania)", ""},
    {"Mariana Islands", "MP", "MNP", ".mp", "Australia (Oceania)", ""},
    {"Marshall Islands", "MH", "MHL", ".mh", "Australia (Oceania)", ""},
    {"Federated States of Micronesia", "FM", "FSM", ".fm", "Australia (Oceania)", ""},
    {"Midway Islands", "UM", "UMI", ".um", "Australia (Oceania)", ""},
    {"Nauru", "NR", "NRU", ".nr", "Australia (Oceania)", ""},
    {"New Caledonia", "NC", "NCL", ".nc", "Australia (Oceania)", ""},
    {"New Zealand", "NZ", "NZL", ".nz", "Australia (Oceania)", ""},
    {"Niue", "NU", "NIU", ".nu", "Australia (Oceania)", ""},
    {"Norfolk Island", "NF", "NFK", ".nf", "Australia (Oceania)", ""},
    {"Palau", "PW", "PLW", ".pw", "Australia (Oceania)", ""},
    {"Papua New Guinea", "PG", "PNG", ".pg", "Australia (Oceania)", ""},
    {"Saipan", "MP", "MNP", ".mp", "Australia (Oceania)", ""},
    {"Solomon Islands", "SB", "SLB", ".sb", "Australia (Oceania)", ""},
    {"Tokelau", "TK", "TKL", ".tk", "Australia (Oceania)", ""},
    {"Tonga", "TO", "TON", ".to", "Australia (Oceania)", ""},
    {"Tuvalu", "TV", "TUV", ".tv", "Australia (Oceania)", ""},
    {"Vanuatu", "VU", "VUT", ".vu", "Australia (Oceania)", ""},
    {"Wake Island", "UM", "UMI", ".um", "Australia (Oceania)", ""},
    {"Wallis and Futuna Islands", "WF", "WLF", ".wf", "Australia (Oceania)", ""},
    {"Samoa", "WS", "WSM", ".ws", "Australia (Oceania)", ""},
    {"East Timor", "TL", "TLS", ".tl", "Australia (Oceania)", ""},
};

// Region name and the key of the country it belongs to. A region name is not unique across the
// tables: "Georgia" is a region of "United States" here and also a country key in kCountries, so a
// region has to be looked up together with its country.
constexpr SRegionRow kRegions[] = {
    {"Alabama", "United States"},        {"Alaska", "United States"},        {"Arizona", "United States"},
    {"Arkansas", "United States"},       {"California", "United States"},    {"Colorado", "United States"},
    {"Connecticut", "United States"},    {"Delaware", "United States"},      {"Florida", "United States"},
    {"Georgia", "United States"},        {"Hawaii", "United States"},        {"Idaho", "United States"},
    {"Illinois", "United States"},       {"Indiana", "United States"},       {"Iowa", "United States"},
    {"Kansas", "United States"},         {"Kentucky", "United States"},      {"Louisiana", "United States"},
    {"Maine", "United States"},          {"Maryland", "United States"},      {"Massachusetts", "United States"},
    {"Michigan", "United States"},       {"Minnesota", "United States"},     {"Mississippi", "United States"},
    {"Missouri", "United States"},       {"Montana", "United States"},       {"Nebraska", "United States"},
    {"Nevada", "United States"},         {"New Hampshire", "United States"}, {"New Jersey", "United States"},
    {"New Mexico", "United States"},     {"New York", "United States"},      {"North Carolina", "United States"},
    {"North Dakota", "United States"},   {"Ohio", "United States"},          {"Oklahoma", "United States"},
    {"Oregon", "United States"},         {"Pennsylvania", "United States"},  {"Rhode Island", "United States"},
    {"South Carolina", "United States"}, {"South Dakota", "United States"},  {"Tennessee", "United States"},
    {"Texas", "United States"},          {"Utah", "United States"},          {"Vermont", "United States"},
    {"Virginia", "United States"},       {"Washington", "United States"},    {"West Virginia", "United States"},
    {"Wisconsin", "United States"},      {"Wyoming", "United States"},
};

// The names are the program's own UTF-8 texts.
constexpr SSchoolTypeRow kSchoolTypes[] = {
    {"Z\u00e1kladn\u00e1 \u0161kola", "Slovakia", ""},
    {"Gymn\u00e1zium", "Slovakia", ""},
    {"Stredn\u00e1 \u0161kola", "Slovakia", ""},
    {"Z\u00e1kladn\u00e1 umeleck\u00e1 \u0161kola", "Slovakia", ""},
    {"Malotriedka", "Slovakia", ""},
};

// Linear scan for the row whose key equals the text exactly, so case and spacing count: "Fiji
// Islands" is found, "fiji islands" and "Fiji" are not. The returned pointer refers into the
// static table; it stays valid for the whole run and must not be freed.
const SCountryRow* FindCountryRow(const std::string& country) {
    // The loop variable has to be a reference. With a copy of the row, the address returned below
    // would point to a local that is gone once the function returns.
    for (const SCountryRow& row : kCountries)
        if (country == row.m_szKey) return &row;
    // Reached for an unknown or empty country. Callers must test for null before reading a column;
    // GetContinentOfCountry and GetCountryCode turn it into an empty string.
    return nullptr;
}

}  // namespace

// The span takes its length from the array and copies nothing. It views static storage, so a
// caller may keep it for as long as the program runs.
std::span<const SContinentRow> GetContinentTable() { return kContinents; }
// Rows are grouped by continent and not strictly sorted by name ("South Sudan" follows
// "Zimbabwe"), so a caller cannot use a binary search. The key identifies a row, the codes do not:
// "Sao Tome" and "Principe" share "ST" and "STP".
std::span<const SCountryRow> GetCountryTable() { return kCountries; }
// A caller that wants the regions of one country filters on the second column, whose text equals
// the country's key in kCountries.
std::span<const SRegionRow> GetRegionTable() { return kRegions; }
// The position of a row in this span is the record id that GetSchoolTypes gives to the object made
// from it, so an id can be used as an index here.
std::span<const SSchoolTypeRow> GetSchoolTypeTable() { return kSchoolTypes; }

// Takes both strings by value and moves them into the object, so a caller passing temporaries pays
// for no extra copy. The record id is stored as given, with no check for range or uniqueness;
// GetSchoolTypes passes the table index.
CLocationObject::CLocationObject(std::string name, std::string key, int nRecordId)
    : m_strKey(std::move(key)), m_nRecordId(nRecordId) {
    // Runs after the base class and the initialiser list are done, so it replaces whatever name
    // the object had by then.
    m_strName = std::move(name);
}

// Returns the continent key exactly as it stands in kContinents, so the result can be passed on as
// the continent of GetLocationMapPosition: "Fiji Islands" gives "Australia (Oceania)". An unknown
// or empty country gives an empty string. "Georgia" gives "Asia", because region names are not
// consulted.
std::string GetContinentOfCountry(const std::string& country) {
    const SCountryRow* pRow = FindCountryRow(country);
    return pRow ? pRow->m_szContinent : "";
}

// Returns the two-letter code column, or an empty string for an unknown country. The code is not
// the internet domain without its dot: "United Kingdom" has "GB" but ".uk". Since several keys can
// share a code ("Zaire" and "Dem. Republic of the Congo" both give "CD"), the result cannot be
// mapped back to one country.
std::string GetCountryCode(const std::string& country) {
    const SCountryRow* pRow = FindCountryRow(country);
    return pRow ? pRow->m_szCode2 : "";
}

// Splits at the first comma and reads each half with atoi, which skips leading blanks, stops at
// the first character that is not part of the number and gives 0 when there is none. So "443,204"
// becomes (443, 204), "7" becomes (7, 0) and an empty text becomes (0, 0). Malformed text raises
// no error, and the numbers must fit an int because atoi defines no result beyond that.
CPoint ParseLocationPosition(const std::string& text) {
    const std::size_t comma = text.find(',');
    // Without a comma, find returns npos and substr(0, npos) yields the whole text, so a lone
    // number is read as x.
    const std::string x = text.substr(0, comma);
    // The npos test is needed because npos + 1 wraps to 0: substr(0) would hand the whole text to
    // y as well, and "7" would become (7, 7). A comma at the very end is fine, since substr at the
    // text's length returns an empty string.
    const std::string y = comma == std::string::npos ? std::string() : text.substr(comma + 1);
    return {std::atoi(x.c_str()), std::atoi(y.c_str())};
}

// Picks the marker position in two steps: the country's own position if its row has one, else that
// of the continent passed in. "North America" with "Mexico" gives (180, 181) from the country row;
// with "Canada", whose position is empty, it gives the continent's (183, 121). The two arguments
// are not checked against each other, and the continent is not derived from the country, so an
// empty continent with "France" ends at (0, 0).
CPoint GetLocationMapPosition(const std::string& continent, const std::string& country) {
    std::string position;
    // Scans the table itself instead of using FindCountryRow, because a row counts here only if
    // its position is not empty. There is no early exit, so if a key were listed twice, the last
    // row with a position would win, whereas FindCountryRow takes the first.
    for (const SCountryRow& row : kCountries)
        if (country == row.m_szKey && *row.m_szPosition) position = row.m_szPosition;
    // Still empty means that the country is unknown or has no position of its own. Without this
    // test the continent's marker would overwrite the more precise one just found.
    if (position.empty())
        for (const SContinentRow& row : kContinents)
            if (continent == row.m_szKey && *row.m_szPosition) position = row.m_szPosition;
    // If neither lookup matched, the text is empty and parses to (0, 0). A caller cannot tell this
    // from a real marker at the origin.
    return ParseLocationPosition(position);
}

// Builds one object for each school type that applies to the country and region, in table order.
// With the present rows, "Slovakia" yields five objects with ids 0 to 4 whatever the region,
// because their region column is empty; another country yields an empty vector. The objects are
// new on each call and belong to the caller.
std::vector<CLocationObject> GetSchoolTypes(const std::string& country, const std::string& region) {
    std::vector<CLocationObject> types;
    // Counts table rows, not results, so that an id always names the same row whatever the filter
    // lets through.
    int nIndex = 0;
    for (const SSchoolTypeRow& row : kSchoolTypes) {
        // An empty country column marks a type valid in all countries. The argument gets no such
        // treatment: an empty country does not match a row that names one, so the caller has to
        // pass the country's key to get that country's types.
        const bool bCountry = !*row.m_szCountry || country == row.m_szCountry;
        // Here both sides can be open: an empty region column fits any region, and an empty region
        // argument accepts any row. A caller that has no region chosen therefore sees all types of
        // the country, including those limited to one region.
        const bool bRegion = !*row.m_szRegion || region.empty() || region == row.m_szRegion;
        // Arguments in constructor order: name, key, record id. School types have no key of their
        // own, so it stays empty, and the name or the id has to tell them apart.
        if (bCountry && bRegion) types.emplace_back(row.m_szName, "", nIndex);
        // Stands outside the condition on purpose: a skipped row uses up its number too. If rows 0
        // and 1 were filtered out, the first object returned would have id 2 and still match its
        // place in GetSchoolTypeTable. Inserting or reordering rows shifts the ids, while
        // appending at the end keeps the existing ones.
        ++nIndex;
    }
    // An empty vector is a normal result and means that no type is listed for this country and
    // region.
    return types;
}
