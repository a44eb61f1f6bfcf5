/*
 * Keeps one timetable's settings in memory and moves them to and from the archive. Named texts and
 * column layouts are found by a linear search and keep the order in which they were first set.
 * Serialize serves both directions with a single sequence of calls, so that sequence is the stored
 * format. When loading, it asks the owning year for the file version, and without an owner it
 * assumes the current one.
 */
#include "model/CSettings.h"

#include <algorithm>

#include "model/CRok.h"
#include "model/RokTypes.h"
#include "platform/CArchive.h"

IMPLEMENT_DYNCREATE(CSettings, CObject)

CSettings::CSettings(CRok* pRok) : m_pRok(pRok) { Reset(); }

// The constructor relies on this for the first value of every member except m_pRok, so a new field
// needs its starting value here.
void CSettings::Reset() {
    m_Values.clear();
    m_Layouts.clear();
    m_nSeminarCount = -1;
    m_bShowAdvancedStats = false;
    m_dSplitHorizontal = -1.0;
    m_dSplitVertical = -1.0;
    m_rcWindow = {0, 0, 0, 0};
    m_bHideUnused = m_bAltColumns10 = m_bAltColumns9 = m_bAltColumns12 = false;
    m_nClockFormat = 0;
    m_nChoiceC = 0;
    m_nChoiceK = 0;
    m_nSettingL = 0;
    m_nSettingM = 0;
    m_bSettingA = m_bSettingB = m_bSettingD = m_bSettingE = m_bSettingF = m_bSettingG1 = false;
    m_bSettingH = m_bSettingJ = m_bSettingN = false;
    m_bSettingG2 = m_bSettingG3 = true;
    m_bLegacyCardFlags = {false, false, false};
    m_nLegacyCardValue = 0;
    m_bCardPrintFlags = {false, false, false};
    m_nCardPrintValue = 0;
}

// An unknown name and a name stored with an empty text both give an empty string.
std::string CSettings::GetValue(const std::string& name) const {
    for (const auto& [key, value] : m_Values)
        if (key == name) return value;
    return {};
}

void CSettings::SetValue(const std::string& name, const std::string& value) {
    for (auto& [key, old] : m_Values)
        if (key == name) {
            old = value;
            return;
        }
    m_Values.emplace_back(name, value);
}

// The pointer leads into m_Layouts, so it must not be kept across a SaveLayout that adds a layout
// or across loading.
const std::vector<std::int32_t>* CSettings::FindLayout(const std::string& name) const {
    for (const SReportLayout& l : m_Layouts)
        if (l.m_strName == name) return &l.m_nWidths;
    return nullptr;
}

void CSettings::SaveLayout(const std::string& name, const std::vector<std::int32_t>& widths) {
    // Of 35 widths the first 30 are kept, of 12 all. Serialize refuses a longer layout when
    // loading, so this cut keeps saved files readable.
    std::vector<std::int32_t> w(widths.begin(),
                                widths.begin() + std::min<std::size_t>(widths.size(), kMaxLayoutColumns));
    for (SReportLayout& l : m_Layouts)
        if (l.m_strName == name) {
            l.m_nWidths = std::move(w);
            return;
        }
    m_Layouts.push_back({name, std::move(w)});
}

// Widths 5000 and 5000 pass, 5000 and 5001 fail on the sum, and a single 9 fails on its own. An
// empty list passes.
bool CSettings::IsRestorableLayout(const std::vector<std::int32_t>& widths) {
    std::int64_t nSum = 0;
    for (std::int32_t w : widths) {
        if (w < 10 || w > 10000) return false;
        nSum += w;
    }
    return nSum <= 10000;
}

void CSettings::CopyLegacyCardPrint() {
    m_bCardPrintFlags = m_bLegacyCardFlags;
    m_nCardPrintValue = m_nLegacyCardValue;
}

namespace {
void ExchangeCount(CArchive& ar, std::size_t& n, std::size_t nMax, std::size_t nMinItemBytes) {
    std::int32_t c = static_cast<std::int32_t>(n);
    ar.Exchange(c);
    if (ar.IsLoading()) {
        // Checked before anything is allocated, with the negative case first because the cast
        // would turn it into a huge number. With 20 bytes left and at least 5 per item, a count of
        // 4 passes and 5 is refused.
        if (c < 0 || static_cast<std::size_t>(c) > nMax ||
            static_cast<std::size_t>(c) * nMinItemBytes > ar.GetRemaining())
            CArchive::ThrowBadFormat("Bad count in the timetable settings");
        n = static_cast<std::size_t>(c);
    }
}
}  // namespace

void CSettings::Serialize(CArchive& ar) {
    // Named texts: count, then name and value.
    std::size_t n = m_Values.size();
    ExchangeCount(ar, n, SIZE_MAX, 2);
    // Sized before the loop, so the same loop fills empty entries when loading and writes the
    // existing ones when storing.
    if (ar.IsLoading()) m_Values.assign(n, {});
    for (auto& [key, value] : m_Values) {
        ar.Exchange(key);
        ar.Exchange(value);
    }
    // Report layouts: count, then name, width count and widths.
    n = m_Layouts.size();
    ExchangeCount(ar, n, SIZE_MAX, 5);
    if (ar.IsLoading()) m_Layouts.assign(n, {});
    for (SReportLayout& l : m_Layouts) {
        ar.Exchange(l.m_strName);
        std::size_t w = l.m_nWidths.size();
        ExchangeCount(ar, w, kMaxLayoutColumns, 4);
        if (ar.IsLoading()) l.m_nWidths.assign(w, 0);
        for (std::int32_t& x : l.m_nWidths) ar.Exchange(x);
    }

    ar.Exchange(m_nSeminarCount);
    ar.ExchangeByteFlag(m_bShowAdvancedStats);
    ar.Exchange(m_dSplitHorizontal);
    ar.Exchange(m_dSplitVertical);
    for (std::int32_t& x : m_rcWindow) ar.Exchange(x);

    ar.Exchange(m_nClockFormat);
    ar.Exchange(m_nChoiceC);
    ar.Exchange(m_nChoiceK);
    ar.Exchange(m_nSettingL);
    ar.Exchange(m_nSettingM);
    // The order of this list is the order in the file; moving or inserting an entry would shift
    // the meaning of files already saved.
    for (bool* p : {&m_bSettingA, &m_bSettingB, &m_bSettingD, &m_bSettingE, &m_bSettingF, &m_bSettingG1,
                    &m_bSettingG2, &m_bSettingG3, &m_bSettingH, &m_bSettingJ, &m_bSettingN})
        ar.ExchangeByteFlag(*p);

    for (bool& b : m_bLegacyCardFlags) ar.ExchangeByteFlag(b);
    ar.Exchange(m_nLegacyCardValue);
    for (bool& b : m_bCardPrintFlags) ar.ExchangeByteFlag(b);
    ar.Exchange(m_nCardPrintValue);

    // Storing uses the current version. A loaded file of version 249 does not have the four
    // options below, and they keep the values they had before the call.
    const int nVersion = ar.IsStoring() ? kCurrentFileVersion
                                        : (m_pRok ? m_pRok->GetFileVersion() : kCurrentFileVersion);
    if (nVersion >= 250) {
        ar.ExchangeByteFlag(m_bHideUnused);
        ar.ExchangeByteFlag(m_bAltColumns10);
        ar.ExchangeByteFlag(m_bAltColumns9);
        ar.ExchangeByteFlag(m_bAltColumns12);
    }
}
