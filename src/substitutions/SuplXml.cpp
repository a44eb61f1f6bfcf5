/*
 * Turns the substitution records of a day range into an XML tree, and creates or restores the
 * document those records live in. The export walks the calendar day by day and reads each record's
 * lesson through its card, saving through the tree itself. Loading ends in one of three states,
 * and each of them hands back a usable document with a calendar and the default reasons and types.
 * The demo builder follows a fixed order: calendar, texts, defaults, timetable copy, version,
 * save.
 */
#include "substitutions/SuplXml.h"

#include <fstream>
#include <iterator>

#include "core/XMLNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "platform/CArchive.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "substitutions/CSuplDoc.h"

std::unique_ptr<XMLNode> BuildSubstitutionsXml(const CSuplDoc& doc, int nFirst, int nLast) {
    auto root = std::make_unique<XMLNode>("substitutions", "");
    // Both ends are clamped to the calendar: with 365 days, a range of -3 to 400 visits days 0 to
    // 364. A last day before the first gives a root without children.
    for (int d = std::max(0, nFirst); d <= nLast && d < doc.m_nDayCount; ++d) {
        const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(d)];
        XMLNode* date = root->AddChild("date");
        date->AddChildInt("day", e.m_nDay);
        date->AddChildInt("month", e.m_nMonth);
        date->AddChildInt("year", e.m_nYear);
        for (const auto& r : doc.m_records.Day(d)) {
            XMLNode* s = date->AddChild("subst");
            // Three cases: a record without an absence writes an empty "absent", an absence with a
            // teacher writes the name, and an absence without a teacher writes no element.
            if (!r->m_pAbsence)
                s->AddChildText("absent", "");
            else if (r->m_pAbsence->m_pUcitel)
                s->AddChildText("absent", r->m_pAbsence->m_pUcitel->m_strName);
            s->AddChildInt("lesson", r->m_nPeriod);
            // The duty test must come before the cast, because only a record that is not a duty
            // may be viewed as one with a card. Duties, and records without a card or lesson, get
            // no subject, forms or groups.
            const CKarta* k = r->IsDuty() ? nullptr : static_cast<const CRurazuriziSKartou&>(*r).GetKarta();
            if (k && k->m_pHodina) {
                const CHodina& h = *k->m_pHodina;
                s->AddChildText("subject", h.m_pPredmet ? h.m_pPredmet->m_strName : std::string());
                std::string forms, groups;
                // Keeps a class from being listed twice when several of its groups share the
                // lesson. Groups "G1" and "G2" of 1.A give forms "1.A" and groups "G1,G2"; an
                // entire-class group of 1.A gives "1.A" in both.
                std::vector<const CTrieda*> seen;
                for (CObject* p : h.m_lstSkupiny) {
                    const auto* g = static_cast<const CSkupina*>(p);
                    if (!g->m_pTrieda) continue;
                    if (std::find(seen.begin(), seen.end(), g->m_pTrieda) == seen.end()) {
                        seen.push_back(g->m_pTrieda);
                        forms += (forms.empty() ? "" : ",") + g->m_pTrieda->m_strName;
                        if (g->m_bEntireClass) groups += (groups.empty() ? "" : ",") + g->m_pTrieda->m_strName;
                    }
                    if (!g->m_bEntireClass) groups += (groups.empty() ? "" : ",") + g->m_strName;
                }
                // Still empty here when the lesson has no group with a class; a translated text
                // then stands in.
                s->AddChildText("forms", forms.empty() ? TranslateId(2825) : forms);
                s->AddChildText("groups", h.IsSeminar() ? TranslateId(2609) : groups);
            }
            // These three elements are left out when they do not apply, whereas note and room are
            // written even when empty.
            if (r->m_nCancelled) s->AddChildText("cancelled", "1");
            if (r->m_pSubstitute) s->AddChildText("substituting", r->m_pSubstitute->m_strName);
            if (r->m_pType) s->AddChildText("subst_type", r->m_pType->m_strName);
            s->AddChildText("note", r->m_strNote);
            s->AddChildText("room", r->m_pUcebna ? r->m_pUcebna->m_strName : std::string());
        }
    }
    return root;
}

bool ExportSubstitutionsXml(CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error) {
    // The range is stored as given, before clamping, and stays set even if saving fails.
    doc.m_nPrintFirstDay = nFirst;
    doc.m_nPrintLastDay = nLast;
    const auto root = BuildSubstitutionsXml(doc, nFirst, nLast);
    return root->SaveFile(path, 65001, &error);
}

std::unique_ptr<CSuplDoc> LoadSubstitutionData(const std::filesystem::path& folder, ESuplLoad& result,
                                               std::string& message) {
    auto pDoc = std::make_unique<CSuplDoc>();
    pDoc->m_folder = folder;
    message.clear();
    const std::filesystem::path main = folder / "main.spl";
    std::ifstream in(main, std::ios::binary);
    if (!in) {
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        pDoc->BuildYearCalendar();
        pDoc->EnsureDefaultReasonsAndTypes();
        result = ESuplLoad::Created;
        return pDoc;
    }
    const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    in.close();
    std::string error;
    // The defaults are ensured after reading, so they are checked against what the file already
    // holds.
    if (pDoc->LoadFromBytes(bytes, error)) {
        pDoc->EnsureDefaultReasonsAndTypes();
        result = ESuplLoad::Loaded;
        pDoc->LoadPrintRange();
        // Unreadable time maps do not change the result: it stays Loaded with a non-empty message,
        // so a caller has to look at the message as well.
        if (!pDoc->LoadTimeMaps(error)) {
            // The edited time maps are kept aside; the timetables' grids stand in for them.
            std::error_code ec;
            std::filesystem::rename(folder / "timemaps.spl", folder / "timemaps.spl.damaged", ec);
            message = "The teachers' substitution time maps could not be read (" + error + "). They are kept as " +
                      (folder / "timemaps.spl.damaged").string() + "; the timetables' time off is used instead.";
        }
        return pDoc;
    }
    // Keep the damaged data: the empty year that follows must never overwrite them.
    std::error_code ec;
    std::filesystem::copy_file(main, folder / "main.spl.damaged", std::filesystem::copy_options::overwrite_existing,
                               ec);
    // Starts over with a new document so that nothing half-read from the failed load survives; the
    // folder has to be set again for it.
    pDoc = std::make_unique<CSuplDoc>();
    pDoc->m_folder = folder;
    pDoc->BuildYearCalendar();
    pDoc->EnsureDefaultReasonsAndTypes();
    result = ESuplLoad::Damaged;
    message =
        "Your substitution data were damaged. The software will start with empty database. You can try to "
        "restore the data from backup via menu Settings/Backup. (" +
        error + ") The damaged data are kept as " + (folder / "main.spl.damaged").string() + ".";
    return pDoc;
}

bool MakeDemoSubstitutionData(const std::filesystem::path& demoTimetable, const std::filesystem::path& folder,
                              int nStartYear, std::string& error) {
    CSuplDoc doc;
    doc.m_folder = folder;
    doc.m_nStartDay = 1;
    doc.m_nStartMonth = 9;
    doc.m_nStartYear = nStartYear;
    // The current day is set to 1 September only while the calendar is built, then reset.
    doc.m_today = {nStartYear, 9, 1};
    doc.BuildYearCalendar();
    doc.m_today = {};
    // The demo's records carry the English texts (the tool runs without the language files).
    for (const auto& [id, text] : {std::pair<const char*, const char*>{"#2110", "Illness"},
                                   {"#2162", "ILL"},
                                   {"#2111", "Substitution"},
                                   {"#2161", "S"},
                                   {"#3194", "Moved lesson"},
                                   {"#3199", "moved"},
                                   {"#3294", "Supervision"}})
        if (TranslateText(id) == id) RegisterTranslation(id, text);
    // Has to follow the registration above, which fills in only those ids that still translate to
    // themselves, so loaded language texts win.
    doc.EnsureDefaultReasonsAndTypes();
    auto pVersion = std::make_unique<CSuplPuxvrh>(&doc);
    pVersion->m_strName = "Demo";
    pVersion->m_nStartDay = 0;
    // Day indices start at 0 and the last day is inclusive, so 365 days give 0 to 364.
    pVersion->m_nLastDay = doc.m_nDayCount - 1;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // A fixed stamp (the start of the year) keeps the demo's files the same at every build.
    const std::string name = CSuplPuxvrh::MakeFileName(1788220800, demoTimetable.filename().string());
    // Reuses ec, so a folder that could not be created shows up here as a failed copy.
    std::filesystem::copy_file(demoTimetable, folder / name, std::filesystem::copy_options::overwrite_existing, ec);
    if (ec) {
        error = "cannot copy " + demoTimetable.string() + ": " + ec.message();
        return false;
    }
    pVersion->m_strFileName = name;
    pVersion->m_strSourceName = demoTimetable.filename().string();
    // The document takes over the version here; pVersion is empty afterwards, so its fields must
    // be filled in before this call.
    if (!doc.ApplyTimetableVersion(std::move(pVersion), error)) return false;
    doc.m_nDocumentId = 1;
    if (!doc.SaveSubstitutionData(error)) return false;
    // A failure to remove the log is ignored and does not make the demo fail.
    std::filesystem::remove(folder / "log.txt", ec);  // the daily log of this run is no demo data
    return true;
}
