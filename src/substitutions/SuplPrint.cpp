#include "substitutions/SuplPrint.h"

#include <algorithm>

#include "platform/CDC.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "substitutions/CSuplDoc.h"

namespace {

/// The name of the list an absence belongs to; empty when another list holds it.
std::string SuplPrintListName(const CChybajuci& a, int nListKind, bool bShort) {
    const CSuplPuxObject* p = nullptr;
    if (nListKind == AbsenceListTeachers) p = a.m_pUcitel;
    if (nListKind == AbsenceListClasses) p = a.m_pTrieda;
    if (nListKind == AbsenceListRooms) p = a.m_pUcebna;
    if (!p) return {};
    return bShort && !p->m_strShortName.empty() ? p->m_strShortName : p->m_strName;
}

int SuplPrintCentre(const CRect& rect, int nWidth) { return rect.left + (rect.right - rect.left - nWidth) / 2; }

void SuplPrintCentred(CDC& dc, const CRect& rect, int y, const std::string& text) {
    dc.TextOut(SuplPrintCentre(rect, dc.GetTextExtent(text).cx), y, text);
}

}  // namespace

std::string GetDefaultPrintTitle(int nKind) {
    if (nKind == 2) return TranslateId(2114);
    if (nKind == 3) return TranslateId(2079);
    if (nKind >= 0 && nKind <= 9) return TranslateId(1474);
    return {};
}

std::string GetPrintTitle(const CSuplDoc& doc, int nKind) {
    if (nKind >= 0 && nKind < 10 && !doc.m_printTitles[static_cast<std::size_t>(nKind)].empty())
        return doc.m_printTitles[static_cast<std::size_t>(nKind)];
    return GetDefaultPrintTitle(nKind);
}

SAbsenceListStyle DefaultAbsenceListStyle(int nListKind) {
    SAbsenceListStyle style;
    if (nListKind == AbsenceListTeachers) style.m_strHeading = TranslateId(2088);
    if (nListKind == AbsenceListClasses) style.m_strHeading = TranslateId(3779) + ":";
    if (nListKind == AbsenceListRooms) style.m_strHeading = TranslateId(3780) + ":";
    return style;
}

std::vector<std::string> LayoutAbsenceList(const CSuplDoc& doc, int nDay, int nListKind, const SAbsenceListStyle& style,
                                           int nWidth, const std::function<int(const std::string&)>& measure) {
    std::vector<std::string> entries;
    for (CChybajuci* a : doc.CollectAbsencesForDay(nDay)) {
        std::string name = SuplPrintListName(*a, nListKind, style.m_bShortNames);
        if (name.empty()) continue;
        if (!a->m_nWholeDay)
            name += "(" + std::to_string(a->m_nFirstPeriod) + "-" + std::to_string(a->m_nLastPeriod) + ")";
        entries.push_back(std::move(name));
    }
    std::vector<std::string> lines;
    if (entries.empty()) return lines;
    std::string line = style.m_strHeading;
    if (!style.m_bInlineHeading) {
        lines.push_back(line);
        line.clear();
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (i == 0) {
            line += " " + entries[i];
            continue;
        }
        const std::string before = line;
        line += (i + 1 == entries.size() ? " " + TranslateId(2091) + " " : std::string(", ")) + entries[i];
        if (measure(line) + 8 > nWidth) {
            lines.push_back(before);
            line = entries[i];
        }
    }
    if (!line.empty()) lines.push_back(line);
    return lines;
}

std::string FormatPrintedDayLine(const CSuplDoc& doc, int nDay) {
    const CDenInfo& e = doc.m_calendar[static_cast<std::size_t>(doc.ResolveDay(nDay))];
    std::string text = e.GetDayName() + " " + std::to_string(e.m_nDay) + "." + std::to_string(e.m_nMonth) + "." +
                       std::to_string(e.m_nYear);
    if (e.m_nHoliday) text = TranslateId(3882) + " - " + text;
    return text;
}

void DrawSubstitutionDayPage(const CSuplDoc& doc, CDC& dc, int nDay, const CRect& sheet) {
    const int u = std::max(1, sheet.Height() / 297);  // a millimetre of an A4 sheet
    CRect rect(sheet.left + 15 * u, sheet.top + 15 * u, sheet.right - 15 * u, sheet.bottom - 15 * u);
    CFont title, date, heading, list, row;
    title.CreateFont(8 * u, FW_BOLD, false, "");
    date.CreateFont(5 * u, FW_NORMAL, false, "");
    heading.CreateFont(5 * u, FW_BOLD, false, "");
    list.CreateFont(4 * u, FW_NORMAL, false, "");
    row.CreateFont(4 * u, FW_NORMAL, false, "");
    const CFont* pOld = dc.SelectObject(&title);
    SuplPrintCentred(dc, rect, rect.top, GetPrintTitle(doc, 0));
    dc.SelectObject(&date);
    const std::string dayLine = FormatPrintedDayLine(doc, nDay);
    SuplPrintCentred(dc, rect, rect.top + 10 * u, dayLine);
    int y = rect.top + 10 * u + dc.GetTextExtent(dayLine).cy + u;
    if (doc.m_calendar[static_cast<std::size_t>(nDay)].m_nHoliday) {
        dc.SelectObject(pOld);
        return;
    }
    for (int nKind : {AbsenceListTeachers, AbsenceListClasses, AbsenceListRooms}) {
        const SAbsenceListStyle style = DefaultAbsenceListStyle(nKind);
        dc.SelectObject(&list);
        const auto lines = LayoutAbsenceList(doc, nDay, nKind, style, rect.Width(),
                                             [&](const std::string& s) { return dc.GetTextExtent(s).cx; });
        for (std::size_t i = 0; i < lines.size(); ++i) {
            dc.SelectObject(i == 0 && !style.m_bInlineHeading ? &heading : &list);
            SuplPrintCentred(dc, rect, y, lines[i]);
            y += dc.GetTextExtent(lines[i]).cy + 2;
        }
        if (!lines.empty()) y += u;
    }
    // The rows: period, the absent teacher, the lesson, the substitute or "cancelled", note.
    y += 3 * u;
    dc.SelectObject(&row);
    const int h = dc.GetTextExtent("Ag").cy + u;
    const int x0 = rect.left, x1 = rect.left + rect.Width() / 10, x2 = rect.left + rect.Width() * 3 / 10,
              x3 = rect.left + rect.Width() * 7 / 10;
    dc.TextOut(x0, y, TranslateId(2043));
    dc.TextOut(x1, y, TranslateId(2037));
    dc.TextOut(x3, y, TranslateId(2041));
    y += h;
    dc.MoveTo(rect.left, y - u / 2);
    dc.LineTo(rect.right, y - u / 2);
    for (const auto& r : doc.m_records.Day(nDay)) {
        if (y + h > rect.bottom) break;
        const CSuplUcitel* pOriginal = r->GetOriginalTeacher();
        std::string period =
            r->IsDuty() ? std::to_string(r->m_nPeriod) : static_cast<const CRurazuriziSKartou&>(*r).GetPeriodText();
        dc.TextOut(x0, y, period);
        dc.TextOut(x1, y, pOriginal ? pOriginal->m_strName : std::string());
        dc.TextOut(x2, y, r->GetDescription());
        dc.TextOut(x3, y, r->m_nCancelled ? TranslateId(2044) : r->GetSubstituteText(true));
        y += h;
    }
    dc.SelectObject(pOld);
}

SPrintJob MakeSubstitutionPrintJob(const CSuplDoc& doc, int nFirst, int nLast) {
    SPrintJob job;
    job.m_strTitle = GetPrintTitle(doc, 0);
    nFirst = std::max(0, nFirst);
    nLast = std::min(nLast, doc.m_nDayCount - 1);
    job.m_nPages = std::max(0, nLast - nFirst + 1);
    job.m_drawPage = [&doc, nFirst](CDC& dc, int nPage, const CRect& sheet) {
        DrawSubstitutionDayPage(doc, dc, nFirst + nPage, sheet);
    };
    return job;
}

bool PrintSubstitutionsToPdf(const CSuplDoc& doc, int nFirst, int nLast, const std::string& path, std::string& error) {
    const auto host = GetPrintHost();
    if (!host) {
        error = "Printing is not available in this run of the program.";
        return false;
    }
    const SPrintJob job = MakeSubstitutionPrintJob(doc, nFirst, nLast);
    if (job.m_nPages <= 0) {
        error = "No day to print.";
        return false;
    }
    return host->ExportPdf(path, job, error);
}
