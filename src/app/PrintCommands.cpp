#include "app/PrintCommands.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "app/CFilterDlg.h"
#include "core/StringUtil.h"
#include "document/CPuxDoc.h"
#include "model/CObdobie.h"
#include "model/CPeriod.h"
#include "model/CRok.h"
#include "platform/CRecordingDC.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "printing/CFilter.h"
#include "printing/CPrintKartaStyle.h"
#include "printing/CPrintKartyManag.h"
#include "printing/CPrintTemplate.h"
#include "printing/dlg/CLegendaDlg.h"
#include "printing/dlg/CNastTlacDlg.h"
#include "printing/dlg/CPrintHeaderDlg.h"
#include "printing/dlg/CPrintKartaDlg.h"
#include "printing/dlg/CPrintMriezkaDlg.h"
#include "printing/dlg/CPrintPreviewHelpDlg.h"
#include "printing/dlg/CPrintTemplateDlg.h"
#include "printing/dlg/CPrintTemplateObjDlg.h"
#include "printing/dlg/CTlacColorsDlg.h"
#include "printing/dlg/CTlacUmiestDlg.h"
#include "printing/dlg/CTlacZostavaCellDlg.h"
#include "printing/dlg/CTlacZostavaDlg.h"
#include "printing/dlg/CTlacZostavaExtraStlpceDlg.h"
#include "printing/dlg/CTlacZostavyDlg.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/PrintCard.h"
#include "printing/render/ReportPrintJob.h"
#include "records/CTrieda.h"
#include "records/CUcebna.h"
#include "records/CUcitel.h"
#include "ui/CInputDlg.h"
#include "ui/DialogServices.h"

namespace {

/// Where the preview drew its cards: the sheet, the rectangle, the card and the report copy.
struct SPrintCardHit {
    int nSheet = 0;
    STlacCardDraw draw;
    const CTlacZostava* pCopy = nullptr;
};
/// The page header of a sheet: the strip above its table.
struct SPrintHeaderHit {
    CRect rect;
    const CTlacZostava* pCopy = nullptr;
    CRokObject* pRecord = nullptr;
    CPrintTemplate* pDesign = nullptr;  ///< the page's design (the report copy keeps it), or null
};
struct SPrintCardHits {
    int nSheet = -1;
    std::vector<SPrintCardHit> hits;
    std::map<int, SPrintHeaderHit> headers;
    std::map<int, std::vector<SPrintHitRect>> gridHeaders;  ///< the header cells of each sheet's grid
    std::map<int, std::vector<SPrintLine>> lines;           ///< the draggable lines of each sheet
};

/// The preview's design mode: the designs of the pages show their objects' frames, which the
/// mouse moves and resizes; the object clicked last is selected (its handles show).
struct SPrintDesignEdit {
    bool bDesignMode = false;
    std::string strSelected;  ///< the design of the selected object
    int nSelected = -1;       ///< its index among the design's objects
};

/// The object of a sheet's design at a point, the topmost first (the timetable area only in
/// design mode); null when none.
CPrintTemplateObj* PreviewDesignObjectAt(const SPrintCardHits& hits, int nPage, const CPoint& point, bool bAreas,
                                         CPrintTemplate*& pDesign, int& nIndex) {
    pDesign = nullptr;
    nIndex = -1;
    const auto it = hits.headers.find(nPage);
    if (it == hits.headers.end() || !it->second.pDesign) return nullptr;
    CPrintTemplate& design = *it->second.pDesign;
    for (std::size_t i = design.m_objects.size(); i-- > 0;) {
        CPrintTemplateObj& obj = *design.m_objects[i];
        CRect rc = obj.GetRectOnPage();
        rc.NormalizeRect();
        if ((obj.m_nTyp == 0 && !bAreas) || !rc.PtInRect(point)) continue;
        design.m_pRecord = it->second.pRecord;
        pDesign = &design;
        nIndex = static_cast<int>(i);
        return &obj;
    }
    return nullptr;
}

/// Saves a design changed in the preview; a built-in design is refused ("#3173") and a write
/// that fails says why. False when nothing was saved.
bool SavePreviewDesign(CPrintTemplate& design) {
    if (IsBuiltInPrintDesignName(design.m_strName)) {
        AfxMessageBox(TranslateText("#3173"));
        return false;
    }
    std::string error;
    if (!design.WritePrintDesignXml(&error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return false;
    }
    return true;
}

/// The design object dialog (the legend dialog for a legend) on an object of a sheet's design;
/// OK saves the design.
bool EditPreviewDesignObject(CPrintTemplate& design, CPrintTemplateObj& obj) {
    if (obj.m_nTyp == 3) {
        // A legend: what it lists and how its table looks.
        CLegendaDlg dlg(&obj, design.m_pRecord);
        if (dlg.DoModal() != IDOK) return false;
        return SavePreviewDesign(design);
    }
    CPrintTemplateObjDlg dlg(&obj);
    if (dlg.DoModal() != IDOK) return false;
    return SavePreviewDesign(design);
}

/// A new text or legend in the design of a sheet, edited in its dialog at once; OK saves the
/// design with it, Cancel leaves the design as it was.
bool AddPreviewDesignObject(const SPrintCardHits& hits, int nPage, bool bLegend) {
    const auto it = hits.headers.find(nPage);
    if (it == hits.headers.end() || !it->second.pDesign) return false;
    CPrintTemplate& design = *it->second.pDesign;
    design.m_pRecord = it->second.pRecord;
    auto pNew = std::make_unique<CPrintTemplateObj>();
    if (bLegend) {
        pNew->m_nTyp = 3;
        pNew->m_LegendaType = 3;
        pNew->m_rect = CRect(0, 0, 500000, 400000);
        pNew->m_font.m_dRatio = 0.03;
        ResetLegendColumns(*pNew);
    } else {
        pNew->m_nTyp = 1;
        pNew->m_rect = CRect(0, 0, 500000, 100000);
        pNew->m_text = "New text";
        pNew->m_font.m_dRatio = 0.05;
    }
    if (CPrintTemplateObj* pArea = design.FindTimetableArea()) pNew->m_rectPage = pArea->m_rectPage;
    CPrintTemplateObj* pObj = design.AddObject(std::move(pNew));
    if (EditPreviewDesignObject(design, *pObj)) return true;
    design.m_objects.pop_back();
    return false;
}

/// What the entries of the design-mode menu act on: the document, the sheets' designs, the
/// editing state and the point the menu was opened at.
struct SPrintDesignMenuContext {
    CPuxDoc* pDoc = nullptr;
    std::shared_ptr<SPrintCardHits> hits;
    std::shared_ptr<SPrintDesignEdit> edit;
    CPoint point;
};

/// Asks for the name of a design saved under a new name; empty when cancelled or refused (the
/// reason shown).
std::string AskPreviewDesignName() {
    std::string name;
    CInputDlg ask(&name, TranslateText("#3152"));
    if (ask.DoModal() != IDOK) return {};
    TrimSpaces(name);
    if (const std::string refusal = CheckNewPrintDesignName(name); !refusal.empty()) {
        AfxMessageBox(TranslateText(refusal));
        return {};
    }
    return name;
}

/// Writes the design of a sheet under a new name and gives it to the sheet's record.
bool SavePreviewDesignAs(const SPrintDesignMenuContext& context, int nPage) {
    const auto it = context.hits->headers.find(nPage);
    if (it == context.hits->headers.end() || !it->second.pDesign || !it->second.pCopy) return false;
    const std::string name = AskPreviewDesignName();
    if (name.empty()) return false;
    std::string error;
    if (!SavePrintDesignAs(*it->second.pDesign, name, &error)) {
        AfxMessageBox(error, MB_ICONERROR);
        return false;
    }
    if (CRokObject* pRecord = it->second.pRecord) {
        pRecord->SetPrintDesignName(it->second.pCopy->m_nTyp, name);
        context.pDoc->SetModifiedFlag(true);
    }
    context.edit->nSelected = -1;
    return true;
}

/// "Save design": the design is written and editing ends; a design that comes with the program
/// is saved under a new name instead.
bool SavePreviewDesignFromMenu(const SPrintDesignMenuContext& context, int nPage) {
    const auto it = context.hits->headers.find(nPage);
    if (it == context.hits->headers.end() || !it->second.pDesign) return false;
    CPrintTemplate& design = *it->second.pDesign;
    if (IsBuiltInPrintDesignName(design.m_strName)) {
        AfxMessageBox(TranslateText("#3173"));
        return SavePreviewDesignAs(context, nPage);
    }
    if (!SavePreviewDesign(design)) return false;
    context.edit->bDesignMode = false;
    context.edit->nSelected = -1;
    return true;
}

/// The sheet's record prints without its design from now on, after the question.
bool RemovePreviewDesign(const SPrintDesignMenuContext& context, int nPage) {
    const auto it = context.hits->headers.find(nPage);
    if (it == context.hits->headers.end() || !it->second.pRecord || !it->second.pCopy) return false;
    if (AfxMessageBox("Do you want to remove the design from this object? (unsaved changes will be lost)",
                      MB_YESNOCANCEL | MB_ICONQUESTION) != IDYES)
        return false;
    context.edit->bDesignMode = false;
    context.edit->nSelected = -1;
    it->second.pRecord->SetPrintDesignName(it->second.pCopy->m_nTyp, {});
    context.pDoc->SetModifiedFlag(true);
    return true;
}

/// The object under the menu's point leaves its design, which is saved at once; the timetable
/// area stays (the pages need it).
bool DeletePreviewDesignObject(const SPrintDesignMenuContext& context, int nPage) {
    CPrintTemplate* pDesign = nullptr;
    int nIndex = -1;
    CPrintTemplateObj* pObj = PreviewDesignObjectAt(*context.hits, nPage, context.point, true, pDesign, nIndex);
    if (!pObj) return false;
    if (pObj->m_nTyp == 0) {
        AfxMessageBox("Cannot delete timetable object");
        return false;
    }
    const auto at = pDesign->m_objects.begin() + nIndex;
    std::unique_ptr<CPrintTemplateObj> pTaken = std::move(*at);
    pDesign->m_objects.erase(at);
    if (!SavePreviewDesign(*pDesign)) {
        pDesign->m_objects.insert(pDesign->m_objects.begin() + nIndex, std::move(pTaken));
        return false;
    }
    context.edit->nSelected = -1;
    return true;
}

/// The object under the menu's point goes to the head of its design's objects: drawn first,
/// beneath the others, and found last by the mouse. The design is saved at once.
bool SendPreviewDesignObjectToBack(const SPrintDesignMenuContext& context, int nPage) {
    CPrintTemplate* pDesign = nullptr;
    int nIndex = -1;
    if (!PreviewDesignObjectAt(*context.hits, nPage, context.point, true, pDesign, nIndex) || nIndex == 0) return false;
    auto& objects = pDesign->m_objects;
    std::rotate(objects.begin(), objects.begin() + nIndex, objects.begin() + nIndex + 1);
    if (!SavePreviewDesign(*pDesign)) {
        std::rotate(objects.begin(), objects.begin() + 1, objects.begin() + nIndex + 1);
        return false;
    }
    context.edit->strSelected = pDesign->m_strName;
    context.edit->nSelected = 0;
    return true;
}

/// The draggable line of a sheet at a point within a tolerance (sheet units), or null.
const SPrintLine* FindPreviewLine(const SPrintCardHits& hits, int nPage, const CPoint& point, int nTolerance) {
    const auto it = hits.lines.find(nPage);
    if (it == hits.lines.end()) return nullptr;
    // The manager's hit test works in screen units, where the tolerance is five.
    const double dScale = 5.0 / std::max(1, nTolerance);
    const auto toScreen = [dScale](const CPoint& p) {
        return CPoint(static_cast<int>(p.x * dScale), static_cast<int>(p.y * dScale));
    };
    CPrintManag manag;
    for (const SPrintLine& line : it->second) {
        manag.AddLine(line);
        manag.m_lines.back().m_s1 = toScreen(line.m_p1);
        manag.m_lines.back().m_s2 = toScreen(line.m_p2);
    }
    const CPoint at = toScreen(point);
    const SPrintLine* pFound = manag.FindLineAt(at.x, at.y);
    return pFound ? &it->second[static_cast<std::size_t>(pFound - manag.m_lines.data())] : nullptr;
}

/// The print copies of the reports and the job over them.
struct SPrintCommandJob {
    std::vector<std::unique_ptr<CTlacZostava>> copies;
    std::vector<CTlacZostava*> originals;  ///< the document's report of each copy
    std::unique_ptr<CReportPrintJob> job;
};

/// The job of the reports; the records left out of the print filter print no pages, rows or
/// columns.
std::unique_ptr<SPrintCommandJob> MakePrintCommandJob(CPuxDoc& doc, const std::vector<CTlacZostava*>& reports,
                                                      std::shared_ptr<const std::set<const CObject*>> excluded = {},
                                                      std::shared_ptr<SPrintCardHits> hits = {},
                                                      std::shared_ptr<const SPrintDesignEdit> edit = {}) {
    auto p = std::make_unique<SPrintCommandJob>();
    std::vector<CTlacZostava*> printed;
    for (CTlacZostava* pReport : reports) {
        p->copies.push_back(doc.MakePrintCopy(*pReport));
        p->originals.push_back(pReport);
        if (hits) {
            const CTlacZostava* pCopy = p->copies.back().get();
            p->copies.back()->m_drawCard = [hits, pCopy](CDC& dc, const STlacCardDraw& draw) {
                SPrintCardHit hit{hits->nSheet, draw, pCopy};
                hit.draw.m_pHodina = nullptr;  // the renderer's descriptors do not outlive the page
                if (draw.m_pKarta) hits->hits.push_back(hit);
                DrawPrintCard(dc, draw);
            };
        }
        if (edit)
            p->copies.back()->m_prepareDesign = [edit](CPrintTemplate& design) {
                design.m_bHasPreview = true;
                design.m_bDesignMode = edit->bDesignMode;
                for (std::size_t i = 0; i < design.m_objects.size(); ++i)
                    design.m_objects[i]->m_bSelected = edit->bDesignMode && design.m_strName == edit->strSelected &&
                                                       static_cast<int>(i) == edit->nSelected;
            };
        p->copies.back()->m_bRightToLeft = IsRightToLeftLayout();
        if (excluded && !excluded->empty())
            p->copies.back()->m_recordFilter = [excluded](const CObject* o) { return excluded->count(o) == 0; };
        // The jobs that follow the print filter take its days, weeks, terms and periods too.
        if (excluded) p->copies.back()->m_pPrintFilter = std::make_shared<CFilter>(doc.GetPrintFilter());
        printed.push_back(p->copies.back().get());
    }
    p->job = std::make_unique<CReportPrintJob>(printed);
    return p;
}

std::string PrintCommandTitle(CPuxDoc& doc) {
    const std::string path = doc.GetPathName();
    return path.empty() ? doc.GetTitle() : std::filesystem::path(path).stem().string();
}

/// Where the texts of a card stand, from the card style of the report kind.
std::vector<std::string> GetPrintLegend(int nKind) {
    static const char* const kParts[] = {"#1011", "#1676", "#1679", "#3578", "#1677", "#1266", "#1134"};
    static const char* const kPositions[] = {"#6017", "#6018", "#6019", "#6020", "#6021",
                                             "#6022", "#6023", "#6024", "#6025"};
    std::unique_ptr<CPrintKartaStyle> pStyle(CPrintKartaStyle::CreateForKind(nullptr, nKind, 1));
    std::vector<std::string> lines;
    for (int i = 0; i < CPrintKartaStyle::kParts; ++i) {
        const auto k = static_cast<std::size_t>(i);
        const int nPos = pStyle->m_anPos[k];
        if (pStyle->m_abEnabled[k] && nPos >= 0 && nPos <= 8)
            lines.push_back(TranslateText(kParts[i]) + ": " + TranslateText(kPositions[nPos]));
    }
    return lines;
}

/// The records the document's print filter leaves out.
std::shared_ptr<std::set<const CObject*>> PrintFilterExcluded(CPuxDoc& doc) {
    const std::vector<const CObject*> excluded = doc.GetPrintFilter().GetExcluded();
    return std::make_shared<std::set<const CObject*>>(excluded.begin(), excluded.end());
}

/// A double click on a header cell of a printed grid: the dialog of that header for the report's
/// kind. True when the pages must be built again (a font applies even when cancelled).
bool EditPreviewGridHeader(CPuxDoc& doc, const SPrintHeaderHit& page, const SPrintHitRect& cell, bool bPeriodsInRows) {
    CPrintKartyManag* pManag = doc.GetCardPrintSettings();
    if (!pManag || !page.pCopy) return false;
    const int nKind = page.pCopy->m_nTyp;
    if (nKind < 0 || nKind >= CPrintKartyManag::kPrintKinds) return false;
    CPrintMriezka& grid = pManag->m_aGrid[static_cast<std::size_t>(nKind)];
    EPrintGridHeader part = EPrintGridHeader::Record;
    if (dynamic_cast<const CPeriod*>(cell.m_pObject)) part = EPrintGridHeader::Period;
    if (dynamic_cast<const CDen*>(cell.m_pObject)) part = EPrintGridHeader::Day;
    const int nHeight = std::max(1, cell.m_rcPage.Height());
    bool bOk = false, bFont = false;
    switch (PrintGridHeaderDialog(part, nKind)) {
    case IDD_PRINT_GRID: {
        CPrintMriezkaDlg dlg(&grid, nHeight, bPeriodsInRows);
        dlg.m_pDoc = &doc;
        bOk = dlg.DoModal() == IDOK;
        bFont = dlg.FontChanged() || dlg.PeriodsChanged();
        break;
    }
    case IDD_PRINT_GRID_DAYS: {
        CTlacZostava* pReport = nullptr;
        for (CObject* p : doc.m_Zostavy)
            if (static_cast<CTlacZostava*>(p)->m_nTyp == nKind) pReport = static_cast<CTlacZostava*>(p);
        CPrintMriezkaDniDlg dlg(&grid, part == EPrintGridHeader::Record, pReport, nHeight,
                                pManag->m_anKindFlagB[static_cast<std::size_t>(nKind)] != 0);
        bOk = dlg.DoModal() == IDOK;
        bFont = dlg.FontChanged();
        break;
    }
    case IDD_PRINT_GRID_SUBJECT: {
        CPrintPredmetDlg dlg(&grid, pManag, nHeight);
        bOk = dlg.DoModal() == IDOK;
        bFont = dlg.FontChanged();
        break;
    }
    default: return false;
    }
    if (bOk || bFont) doc.SetModifiedFlag(true);
    return bOk || bFont;
}

/// A double click in the preview: on a card its style, on an object of a designed page the
/// object, on the page header the header. True when the pages must be built again.
bool EditPreviewCardStyle(CPuxDoc& doc, SPrintCommandJob& job, const SPrintCardHits& hits, int nPage,
                          const CPoint& point) {
    // A supervision duty (it lies over the cards): the report's supervision cell.
    if (const auto it = hits.gridHeaders.find(nPage); it != hits.gridHeaders.end())
        for (const SPrintHitRect& cell : it->second) {
            if (!cell.m_bLinkedCell || !cell.m_rcPage.PtInRect(point)) continue;
            for (std::size_t i = 0; i < job.copies.size(); ++i) {
                const CTlacZostavaCell* pShown = job.copies[i]->m_pCellDozor.get();
                if (!pShown || pShown != cell.m_pObject) continue;
                CTlacZostava& report = *job.originals[i];
                report.EnsureSupervisionCell();
                report.EnsureSupervisionCellItem();
                report.m_pCellDozor->m_fBaseHeight = pShown->m_fBaseHeight;
                CTlacZostavaCellDlg dlg(report.m_pCellDozor.get());
                dlg.DoModal();  // the size is kept even when cancelled
                doc.SetModifiedFlag(true);
                return true;
            }
        }
    const SPrintCardHit* pHit = nullptr;
    for (const SPrintCardHit& h : hits.hits)
        if (h.nSheet == nPage && h.draw.m_rect.PtInRect(point)) pHit = &h;
    // Else an object of the page's design, the topmost first: edited and the design saved.
    if (!pHit) {
        CPrintTemplate* pDesign = nullptr;
        int nIndex = -1;
        if (CPrintTemplateObj* pObj = PreviewDesignObjectAt(hits, nPage, point, false, pDesign, nIndex))
            return EditPreviewDesignObject(*pDesign, *pObj);
    }
    if (!pHit) {
        // A header cell of the page's grid.
        const auto itPage = hits.headers.find(nPage);
        if (const auto it = hits.gridHeaders.find(nPage); it != hits.gridHeaders.end() && itPage != hits.headers.end())
            for (const SPrintHitRect& cell : it->second)
                if (!cell.m_bLinkedCell && cell.m_rcPage.PtInRect(point))
                    return EditPreviewGridHeader(doc, itPage->second, cell, false);
        // The page header: what the header shows.
        const auto it = hits.headers.find(nPage);
        if (it == hits.headers.end() || !it->second.rect.PtInRect(point)) return false;
        CTlacZostava* pHeaderReport = nullptr;
        for (std::size_t i = 0; i < job.copies.size(); ++i)
            if (job.copies[i].get() == it->second.pCopy) pHeaderReport = job.originals[i];
        if (!pHeaderReport) return false;
        CPrintHeaderDlg dlg(&doc, pHeaderReport, it->second.pRecord);
        const bool bOk = dlg.DoModal() == IDOK;
        return bOk || dlg.IsFontChanged();
    }
    if (!pHit->draw.m_pStyle) return false;
    CTlacZostava* pReport = nullptr;
    for (std::size_t i = 0; i < job.copies.size(); ++i)
        if (job.copies[i].get() == pHit->pCopy) pReport = job.originals[i];
    if (!pReport) return false;
    const CPrintKartaStyle& shown = *pHit->draw.m_pStyle;
    CPrintKartaStyle* pStyle =
        pReport->FindCardStyle(shown.m_nDlzka, shown.m_nPocetRiadkov, shown.m_nBezTriedyAleboUcitela);
    if (!pStyle) return false;
    // Set to all changes the first report of the style's kind.
    CTlacZostava* pFirst = pReport;
    for (CObject* p : doc.m_Zostavy)
        if (static_cast<CTlacZostava*>(p)->m_nTyp == pStyle->m_nPrintArea) {
            pFirst = static_cast<CTlacZostava*>(p);
            break;
        }
    CPrintKartaDlg dlg(pStyle, &pHit->draw, pFirst);
    if (dlg.DoModal() != IDOK) return false;
    doc.SetModifiedFlag(true);
    return true;
}

/// The report and record of a sheet: the sheet is drawn once more without showing it.
CRokObject* PreviewSheetRecord(SPrintCommandJob& job, int nPage, CTlacZostava*& pReport) {
    pReport = nullptr;
    CTlacZostava* pCopy = job.job->GetSheetReport(nPage);
    if (!pCopy) return nullptr;
    for (std::size_t i = 0; i < job.copies.size(); ++i)
        if (job.copies[i].get() == pCopy) pReport = job.originals[i];
    CRecordingDC dc(CSize(4000, 4000));
    job.job->DrawSheet(dc, nPage, CRect(0, 0, 4000, 2800));
    return pCopy->m_pCurrentRecord;
}

/// The report layout dialog on the current report; the pages are built again whatever the
/// answer.
bool EditCurrentReportTables(CPuxDoc& doc) {
    if (!doc.m_pCurrentZostava) return false;
    CTlacZostavaDlg dlg(&doc, doc.m_pCurrentZostava);
    dlg.DoModal();
    return true;
}

/// The preview help; true when the print settings were put back to their defaults.
bool ShowPrintPreviewHelp(CPuxDoc& doc) {
    CPrintPreviewHelpDlg dlg(doc.GetCardPrintSettings());
    dlg.DoModal();
    if (dlg.WasReset()) doc.SetModifiedFlag(true);
    return dlg.WasReset();
}

/// The preview's tool bar commands of the designs and print settings.
void AddPreviewCommands(CPuxDoc& doc, SPrintPreviewOptions& options,
                        std::shared_ptr<std::unique_ptr<SPrintCommandJob>> pCurrent,
                        std::shared_ptr<SPrintDesignEdit> edit) {
    options.m_commands.push_back({"#3342", "printReportTables", [&doc](int) { return EditCurrentReportTables(doc); }});
    options.m_commands.push_back({"#3124", "printDesigns", [&doc, pCurrent, edit](int nPage) {
                                      CTlacZostava* pReport = nullptr;
                                      CRokObject* pRecord = PreviewSheetRecord(**pCurrent, nPage, pReport);
                                      if (!pReport) pReport = doc.m_pCurrentZostava;
                                      CPrintTemplateDlg dlg(doc.m_pRok, pReport, pRecord);
                                      // Save and Save as write the design of the sheet shown.
                                      const CTlacZostava* pCopy = (*pCurrent)->job->GetSheetReport(nPage);
                                      dlg.SetPreviewDesign(pCopy ? pCopy->m_pPageDesign : nullptr);
                                      dlg.DoModal();
                                      if (dlg.Changed()) doc.SetModifiedFlag(true);
                                      if (dlg.EditInPreview()) edit->bDesignMode = true;
                                      return dlg.Changed() || dlg.EditInPreview();
                                  }});
    options.m_commands.push_back({"#3344", "printExtraItems", [&doc](int) {
                                      if (!doc.m_pCurrentZostava) return false;
                                      CTlacZostavaExtraStlpceDlg dlg(doc.m_pCurrentZostava);
                                      const bool bOk = dlg.DoModal() == IDOK;
                                      if (bOk) doc.SetModifiedFlag(true);
                                      return true;
                                  }});
    options.m_commands.push_back({"Umiestnenie[e]Placement", "printPlacement", [&doc](int) {
                                      CTlacZostava* pReport = doc.m_pCurrentZostava;
                                      if (!pReport) return false;
                                      CTlacUmiestDlg dlg(
                                          pReport, FormatTranslated(TranslateText("#3614"), pReport->GetKindName()));
                                      if (dlg.DoModal() != IDOK) return false;
                                      doc.SetModifiedFlag(true);
                                      return true;
                                  }});
    options.m_commands.push_back({"#3346", "printColours", [&doc, pCurrent](int nPage) {
                                      // The design of the sheet shown, else the report's own set.
                                      CTlacZostava* pReport = nullptr;
                                      CRokObject* pRecord = PreviewSheetRecord(**pCurrent, nPage, pReport);
                                      const CTlacZostava* pCopy = (*pCurrent)->job->GetSheetReport(nPage);
                                      CPrintTemplate* pDesign = pCopy ? pCopy->m_pPageDesign : nullptr;
                                      if (!pReport) pReport = doc.m_pCurrentZostava;
                                      if (!pReport) return false;
                                      CTlacColorsDlg dlg(pReport, pDesign, pDesign ? pRecord : nullptr);
                                      if (dlg.DoModal() != IDOK) return false;
                                      doc.SetModifiedFlag(true);
                                      return true;
                                  }});
    options.m_commands.push_back({"#1429", "printSettings", [&doc](int) {
                                      CNastTlacDlg dlg(&doc);
                                      dlg.DoModal();
                                      return dlg.Changed();
                                  }});
    options.m_commands.push_back({"#1324", "printHelp", [&doc](int) { return ShowPrintPreviewHelp(doc); }});
}

// The command line's messages (the window's boxes say the same in the user's language: "#6026"
// and "#6027").
const char* const kPrintNothingText = "There is nothing to print: the chosen reports have no pages.";
const char* const kPrintNoHostText = "Printing needs the window system, which is not available.";

}  // namespace

int PrintDocumentToPdf(CPuxDoc& doc, const std::string& path, int nReport, std::ostream& err) {
    std::vector<CTlacZostava*> reports;
    if (nReport >= 0) {
        CTlacZostava* p = doc.FindZostava(nReport);
        if (!p) {
            err << "pux: the timetable has no report of kind " << nReport << "\n";
            return 2;
        }
        reports.push_back(p);
    } else {
        reports = doc.GetPrintedZostavy();
    }
    const auto pJob = MakePrintCommandJob(doc, reports);
    if (pJob->job->GetSheetCount() == 0) {
        err << "pux: " << kPrintNothingText << "\n";
        return 1;
    }
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        err << "pux: " << kPrintNoHostText << "\n";
        return 1;
    }
    std::string strError;
    if (!host->ExportPdf(path, pJob->job->MakePrintJob(PrintCommandTitle(doc)), strError)) {
        err << "pux: " << strError << "\n";
        return 1;
    }
    const int nPages = pJob->job->GetSheetCount();
    std::cout << "pux: wrote " << nPages << (nPages == 1 ? " page to " : " pages to ") << path << "\n";
    return 0;
}

void ShowDocumentPrintPreview(CPuxDoc& doc) {
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        tyvBox(TranslateText("#6027"), "", MB_OK | MB_ICONERROR);
        return;
    }
    // The reports of the document, ticked when they print, and the print filter: every class,
    // teacher and classroom, all ticked.
    std::vector<CTlacZostava*> all;
    for (CObject* p : doc.m_Zostavy) all.push_back(static_cast<CTlacZostava*>(p));
    const std::vector<CTlacZostava*> printed = doc.GetPrintedZostavy();
    SPrintPreviewOptions options;
    options.m_strCaption = TranslateText("#1592") + " - " + PrintCommandTitle(doc);
    for (CTlacZostava* p : all) {
        SPrintPreviewChoice choice;
        choice.m_strCaption = p->GetKindName();
        if (choice.m_strCaption.empty()) choice.m_strCaption = "#" + std::to_string(p->m_nTyp);
        choice.m_bChecked = std::find(printed.begin(), printed.end(), p) != printed.end();
        options.m_choices.push_back(choice);
    }
    // The print filter's classes, teachers and classrooms, ticked as the document's filter
    // keeps them; the ticks go back into the filter.
    CFilter& filter = doc.GetPrintFilter();
    std::vector<const CObject*> records;
    std::vector<CFilterList*> recordLists;
    const auto addRecords = [&](const auto& list, const std::string& kind, CFilterList& filterList) {
        for (const auto* p : list) {
            options.m_choices.push_back({kind + ": " + p->GetName(), filterList.Contains(p), 1});
            records.push_back(p);
            recordLists.push_back(&filterList);
        }
    };
    addRecords(doc.m_pRok->m_lstTriedy, TranslateText("#1035"), filter.m_classes);
    addRecords(doc.m_pRok->m_lstUcitelia, TranslateText("#1048"), filter.m_teachers);
    addRecords(doc.m_pRok->m_lstUcebne, TranslateText("#1092"), filter.m_rooms);
    options.m_legend = GetPrintLegend(printed.empty() ? 0 : printed.front()->m_nTyp);
    auto hits = std::make_shared<SPrintCardHits>();
    auto edit = std::make_shared<SPrintDesignEdit>();
    auto pCurrent = std::make_shared<std::unique_ptr<SPrintCommandJob>>(
        MakePrintCommandJob(doc, printed, PrintFilterExcluded(doc), hits, edit));
    // The job's pages note which sheet their cards are drawn on.
    const auto makeJob = [&doc, pCurrent, hits] {
        SPrintJob job = (*pCurrent)->job->MakePrintJob(PrintCommandTitle(doc));
        job.m_drawPage = [&doc, draw = job.m_drawPage, hits, pCurrent](CDC& dc, int nPage, const CRect& sheet) {
            std::erase_if(hits->hits, [nPage](const SPrintCardHit& h) { return h.nSheet == nPage; });
            hits->nSheet = nPage;
            // The header cells the sheet registers are kept with the sheet.
            CPrintKartyManag* pManag = doc.GetCardPrintSettings();
            const std::size_t nRects = pManag ? pManag->m_rects.size() : 0;
            const std::size_t nLines = pManag ? pManag->m_lines.size() : 0;
            if (draw) draw(dc, nPage, sheet);
            if (pManag && pManag->m_lines.size() >= nLines) {
                hits->lines[nPage].assign(pManag->m_lines.begin() + static_cast<std::ptrdiff_t>(nLines),
                                          pManag->m_lines.end());
                pManag->m_lines.resize(nLines);
            }
            if (pManag && pManag->m_rects.size() >= nRects) {
                hits->gridHeaders[nPage].assign(pManag->m_rects.begin() + static_cast<std::ptrdiff_t>(nRects),
                                                pManag->m_rects.end());
                pManag->m_rects.resize(nRects);
            }
            if (const CTlacZostava* pCopy = (*pCurrent)->job->GetSheetReport(nPage)) {
                const CRect& table = pCopy->m_rcTable;
                hits->headers[nPage] = {CRect(table.left, sheet.top, table.right, table.top), pCopy,
                                        pCopy->m_pCurrentRecord, pCopy->m_pPageDesign};
            }
        };
        return job;
    };
    options.m_onDoubleClick = [&doc, pCurrent, hits, edit](int nPage, const CPoint& point) {
        // While the design is edited its objects lie over the cards.
        CPrintTemplate* pDesign = nullptr;
        int nIndex = -1;
        if (edit->bDesignMode)
            if (CPrintTemplateObj* pObj = PreviewDesignObjectAt(*hits, nPage, point, false, pDesign, nIndex))
                return EditPreviewDesignObject(*pDesign, *pObj);
        return EditPreviewCardStyle(doc, **pCurrent, *hits, nPage, point);
    };
    options.m_objectAt = [hits, edit](int nPage, const CPoint& point, CRect& rect) {
        CPrintTemplate* pDesign = nullptr;
        int nIndex = -1;
        const CPrintTemplateObj* pObj =
            edit->bDesignMode ? PreviewDesignObjectAt(*hits, nPage, point, true, pDesign, nIndex) : nullptr;
        if (pObj) rect = pObj->GetRectOnPage();
        return pObj != nullptr;
    };
    options.m_onObjectDrag = [hits, edit](int nPage, const CPoint& from, const CRect& rect) {
        CPrintTemplate* pDesign = nullptr;
        int nIndex = -1;
        CPrintTemplateObj* pObj = PreviewDesignObjectAt(*hits, nPage, from, true, pDesign, nIndex);
        if (!pObj) return false;
        // The object clicked is selected; a moved or resized one is saved in its design at once.
        edit->strSelected = pDesign->m_strName;
        edit->nSelected = nIndex;
        CRect now = pObj->GetRectOnPage();
        now.NormalizeRect();
        if (now != rect) {
            const CRect before = pObj->m_rect;
            pObj->SetRectOnPage(rect);
            if (!SavePreviewDesign(*pDesign)) pObj->m_rect = before;
        }
        return true;
    };
    options.m_contextMenu = [&doc, hits, edit](int nPage, const CPoint& point) {
        std::vector<SPrintPreviewCommand> entries;
        CPrintTemplate* pDesign = nullptr;
        int nIndex = -1;
        const auto itPage = hits->headers.find(nPage);
        if (itPage == hits->headers.end() || !itPage->second.pDesign) return entries;
        // The internal table designs are the program's own: they are neither saved nor removed here.
        const std::string name = itPage->second.pDesign->m_strName;
        const bool bOwn = name.rfind("internal_table_tr", 0) != 0;
        const std::string shown = name.size() > 20 ? name.substr(0, 20) + "..." : name;
        const SPrintDesignMenuContext context{&doc, hits, edit, point};
        const SPrintPreviewCommand separator{};
        const auto removeEntry = [context] {
            return SPrintPreviewCommand{"Remove the design from this object", "printDesignRemove",
                                        [context](int nSheet) { return RemovePreviewDesign(context, nSheet); }};
        };
        if (!edit->bDesignMode) {
            entries.push_back(
                {"Edit the design" + (bOwn ? ": " + shown : std::string()), "printDesignMode", [edit](int) {
                     edit->bDesignMode = true;
                     return true;
                 }});
            if (bOwn) {
                entries.push_back(separator);
                entries.push_back(removeEntry());
            }
            return entries;
        }
        if (bOwn)
            entries.push_back({"Save design: " + shown, "printDesignSave",
                               [context](int nSheet) { return SavePreviewDesignFromMenu(context, nSheet); }});
        entries.push_back({"End design editing", "printDesignModeEnd", [edit](int) {
                               edit->bDesignMode = false;
                               edit->nSelected = -1;
                               return true;
                           }});
        if (bOwn) {
            entries.push_back(separator);
            entries.push_back(
                {"#1589", "printDesignSaveAs", [context](int nSheet) { return SavePreviewDesignAs(context, nSheet); }});
            entries.push_back(separator);
            entries.push_back(removeEntry());
        }
        entries.push_back(separator);
        entries.push_back({"New text", "printDesignNewText",
                           [hits](int nSheet) { return AddPreviewDesignObject(*hits, nSheet, false); }});
        entries.push_back({"New legend", "printDesignNewLegend",
                           [hits](int nSheet) { return AddPreviewDesignObject(*hits, nSheet, true); }});
        // The timetable area counts as an object here: deleting it is refused with the reason.
        if (PreviewDesignObjectAt(*hits, nPage, point, true, pDesign, nIndex)) {
            entries.push_back(separator);
            entries.push_back({"Delete object", "printDesignDelete",
                               [context](int nSheet) { return DeletePreviewDesignObject(context, nSheet); }});
            entries.push_back(separator);
            entries.push_back({"Send to back", "printDesignToBack",
                               [context](int nSheet) { return SendPreviewDesignObjectToBack(context, nSheet); }});
        }
        if (PreviewDesignObjectAt(*hits, nPage, point, false, pDesign, nIndex)) {
            const std::string design = pDesign->m_strName;
            entries.push_back({"#3136", "printDesignObject", [hits, point, design](int nSheet) {
                                   CPrintTemplate* pNow = nullptr;
                                   int nNow = -1;
                                   CPrintTemplateObj* pObj =
                                       PreviewDesignObjectAt(*hits, nSheet, point, false, pNow, nNow);
                                   return pObj && pNow->m_strName == design && EditPreviewDesignObject(*pNow, *pObj);
                               }});
        }
        return entries;
    };
    options.m_isLineAt = [hits](int nPage, const CPoint& point, int nTolerance) {
        return FindPreviewLine(*hits, nPage, point, nTolerance) != nullptr;
    };
    options.m_lineEnds = [hits](int nPage, const CPoint& point, int nTolerance, CPoint& p1, CPoint& p2) {
        const SPrintLine* pLine = FindPreviewLine(*hits, nPage, point, nTolerance);
        if (!pLine) return false;
        p1 = pLine->m_p1;
        p2 = pLine->m_p2;
        return true;
    };
    options.m_onDrag = [&doc, pCurrent, hits](int nPage, const CPoint& from, const CPoint& to, int nTolerance) {
        const SPrintLine* pLine = FindPreviewLine(*hits, nPage, from, nTolerance);
        if (!pLine) return false;
        // The line belongs to the print copy; the document's report takes the new size.
        SPrintCommandJob& job = **pCurrent;
        for (std::size_t i = 0; i < job.copies.size(); ++i) {
            if (job.copies[i].get() != pLine->m_pOwner) continue;
            const int dx = IsRightToLeftLayout() ? from.x - to.x : to.x - from.x;
            if (!job.originals[i]->ResizeByDrag(pLine->m_nKind, dx, to.y - from.y, pLine->m_rcGrid)) return false;
            doc.SetModifiedFlag(true);
            return true;
        }
        return false;
    };
    AddPreviewCommands(doc, options, pCurrent, edit);
    options.m_rebuild = [&doc, nReports = all.size(), records, recordLists, pCurrent, hits, edit,
                         makeJob](const std::vector<bool>& checks) {
        // The document's reports as they are now: the print settings may have reset them.
        std::vector<CTlacZostava*> now;
        for (CObject* p : doc.m_Zostavy) now.push_back(static_cast<CTlacZostava*>(p));
        std::vector<CTlacZostava*> chosen;
        for (std::size_t i = 0; i < now.size() && i < nReports && i < checks.size(); ++i) {
            if (now[i]->m_bSelected != checks[i]) doc.SetModifiedFlag(true);
            now[i]->m_bSelected = checks[i];
            if (checks[i]) chosen.push_back(now[i]);
        }
        std::map<CFilterList*, std::vector<const CObject*>> ticked;
        std::set<const CObject*> unticked;
        for (std::size_t k = 0; k < records.size(); ++k) {
            ticked[recordLists[k]];
            if (nReports + k < checks.size() && !checks[nReports + k])
                unticked.insert(records[k]);
            else
                ticked[recordLists[k]].push_back(records[k]);
        }
        for (auto& [pList, tickedRecords] : ticked) pList->SetObjects(tickedRecords);
        // What the preview shows follows the ticks (none ticked prints none of the kind, though
        // the filter keeps such a kind as every record).
        auto excluded = PrintFilterExcluded(doc);
        excluded->insert(unticked.begin(), unticked.end());
        *pCurrent = MakePrintCommandJob(doc, chosen, excluded, hits, edit);
        hits->hits.clear();
        hits->gridHeaders.clear();
        hits->lines.clear();
        return makeJob();
    };
    options.m_editFilter = [&doc, nReports = all.size(), records, recordLists](const std::vector<bool>& checks) {
        if (!EditDocumentPrintFilter(doc)) return std::vector<bool>();
        std::vector<bool> now = checks;
        for (std::size_t k = 0; k < records.size() && nReports + k < now.size(); ++k)
            now[nReports + k] = recordLists[k]->Contains(records[k]);
        return now;
    };
    host->ShowPreview(makeJob(), options);
}

void PrintDocumentWithDialog(CPuxDoc& doc) {
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        tyvBox(TranslateText("#6027"), "", MB_OK | MB_ICONERROR);
        return;
    }
    const auto pJob = MakePrintCommandJob(doc, doc.GetPrintedZostavy(), PrintFilterExcluded(doc));
    if (pJob->job->GetSheetCount() == 0) {
        tyvBox(TranslateText("#6026"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string strError;
    if (!host->PrintWithDialog(pJob->job->MakePrintJob(PrintCommandTitle(doc)), strError) && !strError.empty())
        tyvBox(strError, "", MB_OK | MB_ICONERROR);
}

void ExportDocumentToPdf(CPuxDoc& doc) {
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        tyvBox(TranslateText("#6027"), "", MB_OK | MB_ICONERROR);
        return;
    }
    const auto pJob = MakePrintCommandJob(doc, doc.GetPrintedZostavy(), PrintFilterExcluded(doc));
    if (pJob->job->GetSheetCount() == 0) {
        tyvBox(TranslateText("#6026"), "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::optional<std::string> path =
        AskSaveFileName("Export to PDF", PrintCommandTitle(doc) + ".pdf", "PDF (*.pdf)");
    if (!path) return;
    std::string strError;
    if (!host->ExportPdf(*path, pJob->job->MakePrintJob(PrintCommandTitle(doc)), strError))
        tyvBox(strError, "", MB_OK | MB_ICONERROR);
}

std::vector<CTlacZostava*> GetGalleryPrintReports(const CPuxDoc& doc, bool bSlovak) {
    std::vector<CTlacZostava*> all;
    for (CObject* p : doc.m_Zostavy) all.push_back(static_cast<CTlacZostava*>(p));
    std::vector<CTlacZostava*> listed;
    if (bSlovak) {
        for (int nKind : {0, 22})
            for (CTlacZostava* p : all)
                if (p->m_nTyp == nKind) {
                    listed.push_back(p);
                    break;
                }
        for (CTlacZostava* p : all)
            if (p->m_nTyp != 0 && p->m_nTyp != 22 && p->m_nTyp != 24) listed.push_back(p);
        return listed;
    }
    const bool bStudents = doc.m_pRok && doc.m_pRok->m_lstZiaci.GetCount() > 0;
    for (CTlacZostava* p : all) {
        const int nKind = p->m_nTyp;
        if (nKind == 24 || nKind == 26 || nKind == 27 || nKind == 28) continue;
        if (!bStudents && (nKind == 2 || nKind == 16 || nKind == 17)) continue;
        listed.push_back(p);
    }
    return listed;
}

void MakeCurrentReportTheOnlySelected(CPuxDoc& doc) {
    if (!doc.m_pCurrentZostava)
        for (CObject* p : doc.m_Zostavy)
            if (static_cast<CTlacZostava*>(p)->m_bSelected) {
                doc.m_pCurrentZostava = static_cast<CTlacZostava*>(p);
                break;
            }
    for (CObject* p : doc.m_Zostavy) {
        auto* pReport = static_cast<CTlacZostava*>(p);
        pReport->m_bSelected = pReport == doc.m_pCurrentZostava;
    }
}

void ChoosePrintReport(CPuxDoc& doc, CTlacZostava& report) {
    doc.m_pCurrentZostava = &report;
    MakeCurrentReportTheOnlySelected(doc);
}

bool EditDocumentPrintFilter(CPuxDoc& doc) {
    if (!doc.m_pRok) return false;
    CFilterDlg dlg(doc.m_pRok, &doc.GetPrintFilter());
    return dlg.DoModal() == IDOK;
}

bool RunPrintTabCommand(CPuxDoc& doc, int nId) {
    CTlacZostava* pReport = doc.m_pCurrentZostava;
    switch (nId) {
    case 42712: EditCurrentReportTables(doc); break;
    case 42722: {
        if (!pReport) break;
        // The designs of the record of the report's first page.
        const auto pJob = MakePrintCommandJob(doc, {pReport}, PrintFilterExcluded(doc));
        CTlacZostava* pShown = nullptr;
        CRokObject* pRecord = pJob->job->GetSheetCount() > 0 ? PreviewSheetRecord(*pJob, 0, pShown) : nullptr;
        CPrintTemplateDlg dlg(doc.m_pRok, pReport, pRecord);
        dlg.DoModal();
        if (dlg.Changed()) doc.SetModifiedFlag(true);
        break;
    }
    case 42723: {
        if (!pReport) break;
        CTlacColorsDlg dlg(pReport, nullptr, nullptr);
        if (dlg.DoModal() == IDOK) doc.SetModifiedFlag(true);
        break;
    }
    case 42724: {
        if (!pReport) break;
        CTlacZostavaExtraStlpceDlg dlg(pReport);
        if (dlg.DoModal() == IDOK) doc.SetModifiedFlag(true);
        break;
    }
    case 42730: {
        if (!pReport) break;
        CTlacUmiestDlg dlg(pReport, FormatTranslated(TranslateText("#3614"), pReport->GetKindName()));
        if (dlg.DoModal() == IDOK) doc.SetModifiedFlag(true);
        break;
    }
    case 42731: {
        CNastTlacDlg dlg(&doc);
        dlg.DoModal();
        break;
    }
    case 42734: ShowPrintPreviewHelp(doc); break;
    default: return false;
    }
    doc.UpdateAllViews(0);
    return true;
}

void ChoosePrinter() {
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        tyvBox(TranslateText("#6027"), "", MB_OK | MB_ICONERROR);
        return;
    }
    std::string strError;
    if (!host->PrinterSetup(strError) && !strError.empty()) tyvBox(strError, "", MB_OK | MB_ICONERROR);
}

void ChooseDocumentPrintReports(CPuxDoc& doc) {
    CTlacZostavyDlg dlg(&doc);
    dlg.DoModal();
    doc.UpdateAllViews(0);
}
