#include "substitutions/SuplPrint.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "platform/CDC.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "records/CDozor.h"
#include "records/CUcebna.h"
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
    // The table of the day's records with the columns of table 0.
    y += 3 * u;
    dc.SelectObject(&row);
    const CTlacStlpceManag& columns = doc.m_printColumns;
    std::vector<const CTlacStlpec*> shown;
    for (const CTlacStlpec* c = columns.GetNextVisibleColumn(0, -1); c;
         c = columns.GetNextVisibleColumn(0, c->m_nPosition))
        shown.push_back(c);
    if (shown.empty()) {
        dc.SelectObject(pOld);
        return;  // no visible column: neither header nor cells
    }
    const int h = dc.GetTextExtent("Ag").cy + u;
    const double scale = rect.Width() / 100.0;
    const auto cellRect = [&](const CTlacStlpec& c, int top) {
        return CRect(rect.left + static_cast<int>(scale * c.m_nStart), top,
                     rect.left + static_cast<int>(scale * c.m_nEnd), top + h);
    };
    const auto drawCell = [&](const CTlacStlpec& c, int top, const std::string& text) {
        CRect cell = cellRect(c, top);
        cell.left += u / 2;
        cell.right -= u / 2;
        const unsigned nFormat = DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS |
                                 (c.m_nAlign == 7   ? DT_LEFT
                                  : c.m_nAlign == 8 ? DT_RIGHT
                                                    : DT_CENTER);
        dc.DrawText(text, cell, nFormat);
    };
    CFont bold;
    bold.CreateFont(4 * u, FW_BOLD, false, "");
    dc.SelectObject(&bold);
    for (const CTlacStlpec* c : shown) {
        // A heading wider than its column is drawn smaller (down to three quarters) before it
        // is cut: "Reason" read "Reas..." over a column that shows its texts whole.
        CRect cell = cellRect(*c, y);
        const int nRoom = cell.Width() - u;
        const int nWidth = dc.GetTextExtent(c->m_strTitle).cx;
        if (nWidth <= nRoom || nWidth <= 0) {
            drawCell(*c, y, c->m_strTitle);
            continue;
        }
        CFont smaller;
        smaller.CreateFont(std::max(3 * u, 4 * u * nRoom / nWidth), FW_BOLD, false, "");
        dc.SelectObject(&smaller);
        drawCell(*c, y, c->m_strTitle);
        dc.SelectObject(&bold);
    }
    dc.SelectObject(&row);
    y += h;
    CPen pen(PS_SOLID, std::max(1, u / 5) * std::max(1, doc.m_nLineWidth), RGB(0, 0, 0));
    const CPen* pOldPen = dc.SelectObject(&pen);
    const int nLeft = cellRect(*shown.front(), y).left, nRight = cellRect(*shown.back(), y).right;
    dc.MoveTo(nLeft, y - 1);
    dc.LineTo(nRight, y - 1);
    for (const CRurazuriziAbstract* r : SortSuplPrintRows(doc, 0, nDay)) {
        if (y + h > rect.bottom) break;
        for (const CTlacStlpec* c : shown) drawCell(*c, y, GetSuplPrintCellText(*r, c->m_nKey));
        y += h;
        dc.MoveTo(nLeft, y - 1);
        dc.LineTo(nRight, y - 1);
    }
    dc.SelectObject(pOldPen);
    dc.SelectObject(pOld);
}

std::string GetSuplPrintCellText(const CRurazuriziAbstract& r, int nKind, std::string* pSortText) {
    const CChybajuci* a = r.m_pAbsence;
    const CKarta* k = r.IsDuty() ? nullptr : static_cast<const CRurazuriziSKartou&>(r).GetKarta();
    const CHodina* h = k ? k->m_pHodina : nullptr;
    std::string text;
    switch (nKind) {
    case 0: text = a ? a->GetAbsenteeName() : std::string("-"); break;
    case 1: text = a && a->m_pDovod ? a->m_pDovod->m_strName : std::string(); break;
    case 2: {
        // A duty in a break sorts before the period it leads to.
        const int nPeriod = r.m_nPeriod;
        if (k) {
            text = static_cast<const CRurazuriziSKartou&>(r).GetPeriodText();
        } else {
            text = nPeriod >= 0 ? std::to_string(nPeriod) : std::string("-");
        }
        if (pSortText) {
            // Twice the period, one less for the break before it (a morning duty before period
            // 0 too), padded so that the texts compare as the numbers do.
            char buf[32];
            std::snprintf(buf, sizeof buf, "%06d", 10 + 2 * std::max(0, nPeriod) - (r.IsDuty() ? 1 : 0));
            *pSortText = buf;
        }
        return text;
    }
    case 3:
        if (h) text = h->GetTriedaShortNames(false);
        break;
    case 4: text = r.m_pType ? r.m_pType->m_strShortName : std::string(); break;
    case 5: text = r.GetDescription(); break;
    case 6:
        text = r.m_nCancelled ? TranslateId(2044) : r.GetSubstituteText(true);
        if (text.empty()) text = "-";
        break;
    case 7: text = r.m_strNote; break;
    case 8: text = a ? a->m_strNote : std::string(); break;
    case 9:
        if (const CSuplUcitel* t = r.GetOriginalTeacher()) text = t->m_strName;
        break;
    case 11:
        if (r.m_pUcebna)
            text = r.m_pUcebna->m_strName;
        else if (r.IsDuty()) {
            if (const CDozor* d = static_cast<const CRurazuriziDozor&>(r).GetDozor(); d && d->m_pUcebna)
                text = d->m_pUcebna->m_strName;
        }
        break;
    case 12:
        if (h) text = h->GetTriedaAndSkupinaText();
        break;
    default: break;
    }
    if (pSortText) *pSortText = text;
    return text;
}

int CompareSuplPrintRows(int nKind, const CRurazuriziAbstract& a, const CRurazuriziAbstract& b) {
    std::string sa, sb;
    GetSuplPrintCellText(a, nKind, &sa);
    GetSuplPrintCellText(b, nKind, &sb);
    if (nKind == 2) {
        return sa < sb ? -1 : sa > sb ? 1 : 0;  // padded numbers
    }
    const int n = std::strcoll(sa.c_str(), sb.c_str());
    return n < 0 ? -1 : n > 0 ? 1 : 0;
}

std::vector<const CRurazuriziAbstract*> SortSuplPrintRows(const CSuplDoc& doc, int nTable, int nDay) {
    std::vector<const CRurazuriziAbstract*> rows;
    if (!doc.IsDayValid(nDay)) return rows;
    for (const auto& r : doc.m_records.Day(nDay)) rows.push_back(r.get());
    const CTlacStlpceManag& columns = doc.m_printColumns;
    std::vector<std::pair<int, bool>> keys;  // kind, descending
    const auto& sortKeys = columns.m_sortKeys[static_cast<std::size_t>(nTable)];
    for (std::size_t i = 0; i < sortKeys.size() && sortKeys[i] >= 0; ++i) keys.emplace_back(sortKeys[i], false);
    for (const CTlacStlpec* c = columns.GetNextVisibleColumn(nTable, -1); c;
         c = columns.GetNextVisibleColumn(nTable, c->m_nPosition))
        keys.emplace_back(c->m_nKey, false);
    std::stable_sort(rows.begin(), rows.end(), [&keys](const CRurazuriziAbstract* a, const CRurazuriziAbstract* b) {
        for (const auto& [nKind, bDescending] : keys) {
            const int n = CompareSuplPrintRows(nKind, *a, *b);
            if (n != 0) return bDescending ? n > 0 : n < 0;
        }
        return false;
    });
    return rows;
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
