// The students dialog's import and random-assignment buttons, and the import of students and
// their course requests from the clipboard: one student per line, its cells parted by tabs
// (as a spreadsheet copies them): the name, the class (name or short name), then the subjects
// (names or short names) the student requests. A student of that name in that class is
// reused. A line that names no class, an unknown class or an unknown subject is left out
// whole and named in the question before anything changes; nothing present is changed or
// removed, students and requests are only added. The text is cut into lines and cells by the
// pasted-table splitter of the clipboard table import (exchange/PastedTable.h).

#include <algorithm>
#include <cctype>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/CFastObList.h"
#include "exchange/PastedTable.h"
#include "model/CRok.h"
#include "model/IRokDocument.h"
#include "platform/Clipboard.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CPopupMenu.h"
#include "ui/CTyvBox.h"

namespace {

constexpr int kStudentsImportClipboard = 1014;
/// Lines named in the question at most; the rest are counted.
constexpr std::size_t kStudentsImportShownErrors = 15;

std::string StudentsImportTrim(const std::string& text) {
    std::size_t nBegin = 0;
    std::size_t nEnd = text.size();
    while (nBegin < nEnd && std::isspace(static_cast<unsigned char>(text[nBegin]))) ++nBegin;
    while (nEnd > nBegin && std::isspace(static_cast<unsigned char>(text[nEnd - 1]))) --nEnd;
    return text.substr(nBegin, nEnd - nBegin);
}

std::string StudentsImportLower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// The record whose name or short name is the text: exactly first, then ignoring case.
template <class T, class List>
T* StudentsImportFind(const List& list, const std::string& text) {
    for (T* p : list)
        if (p->GetName() == text || p->GetShortName() == text) return p;
    const std::string lower = StudentsImportLower(text);
    for (T* p : list)
        if (StudentsImportLower(p->GetName()) == lower || StudentsImportLower(p->GetShortName()) == lower) return p;
    return nullptr;
}

struct SStudentsImportLine {
    std::string strName;
    CTrieda* pTrieda = nullptr;
    std::vector<CPredmet*> subjects;
};

}  // namespace

void StudentsInsertCommandTools(std::vector<CControlDesc>& controls) {
    // On the first row, after Export: the row of the seminar tools and views is full.
    const auto at = std::find_if(controls.begin(), controls.end(),
                                 [](const CControlDesc& c) { return c.m_nId == IDC_STUDENTS_EXPORT; });
    const std::vector<CControlDesc> tools = {
        {IDC_STUDENTS_ASSIGN_RANDOMLY, EControlKind::Button, "#3667", "", 0, DCS_SAMEROW},
        {IDC_STUDENTS_IMPORT, EControlKind::Button, "#2792", "", 0, DCS_SAMEROW},
    };
    controls.insert(at == controls.end() ? at : at + 1, tools.begin(), tools.end());
}

void CStudentsDlg::RegisterCommandTools() {
    OnCommandHandler(IDC_STUDENTS_ASSIGN_RANDOMLY, BN_CLICKED, [this] { OnAssignRandomly(); });
    OnCommandHandler(IDC_STUDENTS_IMPORT, BN_CLICKED, [this] {
        CPopupMenu menu;
        menu.AddItem(kStudentsImportClipboard, "Students and requests from the clipboard...", nullptr, false, "button")
            ->SetIcon("import");
        const CRect rect = GetDlgItem(IDC_STUDENTS_IMPORT)->GetWindowRect();
        CPoint at(rect.left, rect.bottom);
        ClientToScreen(at);
        const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
        if (pChosen && pChosen->m_nValue == kStudentsImportClipboard) ImportFromClipboard();
    });
}

int CStudentsDlg::ImportFromClipboard() {
    const std::optional<std::string> text = GetClipboardText();
    if (!text || StudentsImportTrim(*text).empty()) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, TranslateText("#2795"));
        return IDCANCEL;
    }
    std::vector<SStudentsImportLine> lines;
    std::vector<std::string> errors;
    const std::string nameCaption = StudentsImportLower(StudentsImportTrim(TranslateText("#1635")));
    const SPastedTable table = SplitPastedTable(*text);
    for (int nRow = 0; nRow < static_cast<int>(table.m_rows.size()); ++nRow) {
        const int nLine = table.m_lines[static_cast<std::size_t>(nRow)];
        std::vector<std::string> cells;
        for (int c = 0; c < static_cast<int>(table.m_rows[static_cast<std::size_t>(nRow)].size()); ++c)
            cells.push_back(table.Cell(nRow, c));
        while (!cells.empty() && cells.back().empty()) cells.pop_back();
        if (cells.empty()) continue;
        // A heading line ("Name", "Class", ...) is skipped.
        if (nLine == 1) {
            std::string first = StudentsImportLower(cells.front());
            while (!first.empty() && (first.back() == ':' || first.back() == '.')) first.pop_back();
            if (first == nameCaption || first == "name" || first == "student") continue;
        }
        const std::string where = "Line " + std::to_string(nLine) + ": ";
        if (cells.front().empty()) {
            errors.push_back(where + "no name");
            continue;
        }
        if (cells.size() < 2 || cells[1].empty()) {
            errors.push_back(where + "no class for \"" + cells.front() + "\"");
            continue;
        }
        SStudentsImportLine entry;
        entry.strName = cells.front();
        entry.pTrieda = StudentsImportFind<CTrieda>(m_pRok->m_lstTriedy, cells[1]);
        if (!entry.pTrieda) {
            errors.push_back(where + "no class \"" + cells[1] + "\"");
            continue;
        }
        std::string missing;
        for (std::size_t c = 2; c < cells.size(); ++c) {
            if (cells[c].empty()) continue;
            CPredmet* pPredmet = StudentsImportFind<CPredmet>(m_pRok->m_lstPredmety, cells[c]);
            if (!pPredmet)
                missing += (missing.empty() ? "\"" : ", \"") + cells[c] + "\"";
            else if (std::find(entry.subjects.begin(), entry.subjects.end(), pPredmet) == entry.subjects.end())
                entry.subjects.push_back(pPredmet);
        }
        if (!missing.empty()) {
            errors.push_back(where + "no subject " + missing);
            continue;
        }
        lines.push_back(entry);
    }
    // What the import would add.
    int nNewStudents = 0;
    int nNewRequests = 0;
    std::vector<std::pair<std::string, CTrieda*>> planned;
    // A student's request counts once, however many of the student's lines name the subject.
    std::vector<std::tuple<std::string, CTrieda*, CPredmet*>> plannedRequests;
    for (const SStudentsImportLine& entry : lines) {
        CZiak* pExisting = nullptr;
        for (CZiak* pZiak : m_pRok->m_lstZiaci)
            if (pZiak->m_pTrieda == entry.pTrieda && pZiak->GetName() == entry.strName) pExisting = pZiak;
        const bool bPlanned =
            std::find(planned.begin(), planned.end(), std::make_pair(entry.strName, entry.pTrieda)) != planned.end();
        if (!pExisting && !bPlanned) {
            ++nNewStudents;
            planned.emplace_back(entry.strName, entry.pTrieda);
        }
        for (CPredmet* pPredmet : entry.subjects) {
            if (pExisting && pExisting->GetZiakPredmet(pPredmet, false)) continue;
            const auto request = std::make_tuple(entry.strName, entry.pTrieda, pPredmet);
            if (std::find(plannedRequests.begin(), plannedRequests.end(), request) != plannedRequests.end()) continue;
            plannedRequests.push_back(request);
            ++nNewRequests;
        }
    }
    std::string errorText;
    for (std::size_t i = 0; i < errors.size() && i < kStudentsImportShownErrors; ++i) errorText += "\n" + errors[i];
    if (errors.size() > kStudentsImportShownErrors)
        errorText += "\n... and " + std::to_string(errors.size() - kStudentsImportShownErrors) + " more lines";
    if (nNewStudents == 0 && nNewRequests == 0) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING,
                          "The clipboard holds no new students or course requests." +
                              (errors.empty() ? std::string() : "\n\nThese lines cannot be read:" + errorText));
        return IDCANCEL;
    }
    std::string question = "Students to add: " + std::to_string(nNewStudents) +
                           "\nCourse requests to add: " + std::to_string(nNewRequests) +
                           "\n\nAdd them from the clipboard?";
    if (!errors.empty()) question += "\n\nThese lines cannot be read and are left out:" + errorText;
    if (ShowMessageBoxFor(this, MB_YESNO | (errors.empty() ? 0 : MB_ICONWARNING), question) != IDYES) return IDCANCEL;
    for (const SStudentsImportLine& entry : lines) {
        CZiak* pZiak = nullptr;
        for (CZiak* p : m_pRok->m_lstZiaci)
            if (p->m_pTrieda == entry.pTrieda && p->GetName() == entry.strName) pZiak = p;
        if (!pZiak) {
            pZiak = new CZiak(m_pRok);
            pZiak->SetTrieda(entry.pTrieda);
            pZiak->m_strName = entry.strName;
            pZiak->m_bSplitName = false;
            m_pRok->AddZiak(pZiak);
        }
        for (CPredmet* pPredmet : entry.subjects) pZiak->GetZiakPredmet(pPredmet, true);
    }
    CFastObList list;
    for (CZiak* pZiak : m_pRok->m_lstZiaci) list.Add(pZiak);
    SortZiakList(list);
    m_pRok->m_lstZiaci.Clear();
    for (CObject* p : list) m_pRok->m_lstZiaci.Add(static_cast<CZiak*>(p));
    if (m_pRok->m_pDocument) {
        m_pRok->m_pDocument->SetModifiedFlag();
        m_pRok->m_pDocument->TakeUndoCheckpoint();
    }
    RefreshAfterSeminarTool();
    return IDOK;
}
