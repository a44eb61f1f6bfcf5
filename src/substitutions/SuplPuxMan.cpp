/*
 * Manages timetable versions that each take effect on a start day and refer to a file in the
 * document's folder. A version reads its file on first demand and remembers a failed attempt. The
 * manager looks up versions by day and relies on the list being sorted by start day; SortVersions
 * restores that order and derives each last day from the next start. Versions that are replaced or
 * removed move to m_retired, so pointers to them stay valid until the next load.
 */
#include "substitutions/SuplPuxMan.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "document/CPuxDoc.h"
#include "platform/CArchive.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

CSuplPuxvrh::CSuplPuxvrh(CSuplDoc* pDoc) : m_pDoc(pDoc) {}
CSuplPuxvrh::~CSuplPuxvrh() = default;

// Tries the file once: after a failure it returns null without touching the disk again, until
// ImportFile clears m_bLoadTried or LoadDocument is called directly. The version keeps ownership.
CPuxDoc* CSuplPuxvrh::GetDocument() {
    if (!m_pPuxDoc && !m_bLoadTried) LoadDocument();
    return m_pPuxDoc.get();
}

CRok* CSuplPuxvrh::GetRok() {
    CPuxDoc* p = GetDocument();
    return p ? p->m_pRok : nullptr;
}

bool CSuplPuxvrh::LoadDocument() {
    m_bLoadTried = true;
    m_pPuxDoc.reset();
    if (!m_pDoc || m_strFileName.empty()) return false;
    std::ifstream in(m_pDoc->m_folder / m_strFileName, std::ios::binary);
    if (!in) return false;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Reading goes into a local document, so damaged data leaves m_pPuxDoc null and not half
    // filled.
    auto pDoc = std::make_unique<CPuxDoc>();
    try {
        if (!pDoc->LoadFromBytes(bytes)) return false;
    } catch (const CArchiveException&) {
        return false;
    }
    m_pPuxDoc = std::move(pDoc);
    return true;
}

void CSuplPuxvrh::AdoptDocument(std::unique_ptr<CPuxDoc> pDoc) {
    m_pPuxDoc = std::move(pDoc);
    // Marked as tried so that GetDocument does not go to the file even if null was adopted.
    m_bLoadTried = true;
}

// Having no document in memory counts as success, as there is nothing to write.
bool CSuplPuxvrh::SaveDocument() {
    if (!m_pPuxDoc || !m_pDoc) return true;
    const std::vector<std::uint8_t> bytes = m_pPuxDoc->SaveToBytes();
    std::ofstream out(m_pDoc->m_folder / m_strFileName, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out.good()) {
        AfxMessageBox("Cannot save pux file!");
        return false;
    }
    return true;
}

bool CSuplPuxvrh::ImportFile(const std::string& path, long long nTime) {
    if (!m_pDoc) return false;
    const std::string source = std::filesystem::path(path).filename().string();
    const std::string name = MakeFileName(nTime, source);
    std::error_code ec;
    std::filesystem::create_directories(m_pDoc->m_folder, ec);
    const std::filesystem::path target = m_pDoc->m_folder / name;
    // Without the overwrite option the copy fails on an existing target. If no target exists the
    // failure has another cause, so the user is asked just in the first case.
    if (!std::filesystem::copy_file(path, target, ec)) {
        if (!std::filesystem::exists(target)) return false;
        if (AfxMessageBox(TranslateId(2083), MB_YESNO | MB_ICONQUESTION) != IDYES) return false;
        ec.clear();
        std::filesystem::copy_file(path, target, std::filesystem::copy_options::overwrite_existing, ec);
        if (ec) return false;
    }
    // Set after the copy has succeeded, so a refusal or an error leaves the version with its
    // former file. Dropping the document makes the next GetDocument read the new one.
    m_strFileName = name;
    m_strSourceName = source;
    m_pPuxDoc.reset();
    m_bLoadTried = false;
    return true;
}

// Cuts the source name at its first dot: time 5 and "plan.v2.pux" give "5_plan.pxq". A name
// without a dot is used whole.
std::string CSuplPuxvrh::MakeFileName(long long nTime, const std::string& sourceName) {
    return std::to_string(nTime) + "_" + sourceName.substr(0, sourceName.find('.')) + ".pxq";
}

void CSuplPuxvrh::Serialize(CArchive& ar, int /*nVersion*/) {
    ar.Exchange(m_strName);
    ar.Exchange(m_strFileName);
    ar.Exchange(m_strSourceName);
    ar.ExchangeInt(m_nStartDay);
    ar.ExchangeInt(m_nReserved);
    ar.ExchangeInt(m_nFirstWeek);
}

// With starts 0, 30 and 60, day 45 gives the version starting at 30. A day before the first start
// still gives the first version; null means an empty list.
CSuplPuxvrh* CSuplPuxMan::GetVersionForDay(int nDay) const {
    if (m_versions.empty()) return nullptr;
    CSuplPuxvrh* pFound = m_versions.front().get();
    for (const auto& p : m_versions) {
        if (p->m_nStartDay > nDay) break;
        pFound = p.get();
    }
    return pFound;
}

// Returns the day after the version's last one. The first later start in the list is the nearest,
// provided the list is sorted.
int CSuplPuxMan::GetVersionEnd(const CSuplPuxvrh* pVersion) const {
    for (const auto& p : m_versions)
        if (p->m_nStartDay > pVersion->m_nStartDay) return p->m_nStartDay;
    return m_pDoc && m_pDoc->m_nDayCount > 0 ? m_pDoc->m_nDayCount : kSuplDayCount;
}

void CSuplPuxMan::SortVersions() {
    std::stable_sort(m_versions.begin(), m_versions.end(),
                     [](const auto& a, const auto& b) { return a->m_nStartDay < b->m_nStartDay; });
    for (const auto& p : m_versions) p->m_nLastDay = GetVersionEnd(p.get()) - 1;
}

void CSuplPuxMan::AddVersion(std::unique_ptr<CSuplPuxvrh> pNew) {
    const int a = pNew->m_nStartDay, b = pNew->m_nLastDay;
    std::vector<std::unique_ptr<CSuplPuxvrh>> keep;
    for (auto& p : m_versions) {
        const int s = p->m_nStartDay, e = p->m_nLastDay;
        if (s >= a && e <= b) {
            m_retired.push_back(std::move(p));  // covered by the new version
            continue;
        }
        if (s < a && e > b) {
            // The new version falls inside: the old one goes on after it with a copy of its
            // own, reading the same file into a second timetable.
            auto pTail = std::make_unique<CSuplPuxvrh>(m_pDoc);
            pTail->m_strName = p->m_strName;
            pTail->m_strFileName = p->m_strFileName;
            pTail->m_strSourceName = p->m_strSourceName;
            pTail->m_nStartDay = b + 1;
            pTail->m_nLastDay = e;
            p->m_nLastDay = a - 1;
            keep.push_back(std::move(p));
            keep.push_back(std::move(pTail));
            continue;
        }
        if (s >= a && s <= b) p->m_nStartDay = b + 1;  // its beginning is covered
        keep.push_back(std::move(p));
    }
    m_versions = std::move(keep);
    m_versions.push_back(std::move(pNew));
    SortVersions();
}

// The days of the removed version pass to the one before it: with starts 0, 30 and 60, removing 30
// lets the first run to day 59. If the version at day 0 goes, bFixStart pulls the earliest
// remaining one back to 0.
void CSuplPuxMan::RemoveVersion(CSuplPuxvrh* pVersion, bool bFixStart) {
    auto it = std::find_if(m_versions.begin(), m_versions.end(), [&](const auto& p) { return p.get() == pVersion; });
    if (it == m_versions.end()) return;
    const bool bWasFirst = pVersion->m_nStartDay == 0;
    m_retired.push_back(std::move(*it));
    m_versions.erase(it);
    if (bFixStart && bWasFirst && !m_versions.empty()) {
        auto first = std::min_element(m_versions.begin(), m_versions.end(),
                                      [](const auto& a, const auto& b) { return a->m_nStartDay < b->m_nStartDay; });
        (*first)->m_nStartDay = 0;
    }
    SortVersions();
}

bool CSuplPuxMan::CheckVersionFiles(std::string& error) const {
    for (const auto& p : m_versions) {
        const std::filesystem::path path = m_pDoc->m_folder / p->m_strFileName;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            error = TranslateId(3933) + "\r\n\r\n" + path.string() + "\r\n\r\n." + TranslateId(3934);
            return false;
        }
    }
    return true;
}

void CSuplPuxMan::Serialize(CArchive& ar, int nVersion) {
    if (ar.IsStoring()) {
        ar.WriteInt(static_cast<int>(m_versions.size()));
        for (const auto& p : m_versions) p->Serialize(ar, nVersion);
        return;
    }
    // Reading fills neither m_nLastDay, which is not stored, nor the sort order; SortVersions
    // provides both, and AddVersion depends on them.
    m_versions.clear();
    m_retired.clear();
    const int n = ar.ReadCount("the timetable versions", "versions", 15);
    for (int i = 0; i < n; ++i) {
        auto p = std::make_unique<CSuplPuxvrh>(m_pDoc);
        p->Serialize(ar, nVersion);
        m_versions.push_back(std::move(p));
    }
}
