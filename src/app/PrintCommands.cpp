#include "app/PrintCommands.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <vector>

#include "document/CPuxDoc.h"
#include "platform/FileChooser.h"
#include "platform/MessageBox.h"
#include "platform/PrintHost.h"
#include "platform/Translate.h"
#include "printing/render/CTlacZostava.h"
#include "printing/render/ReportPrintJob.h"

namespace {

/// The print copies of the reports and the job over them.
struct SPrintCommandJob {
    std::vector<std::unique_ptr<CTlacZostava>> copies;
    std::unique_ptr<CReportPrintJob> job;
};

std::unique_ptr<SPrintCommandJob> MakePrintCommandJob(CPuxDoc& doc, const std::vector<CTlacZostava*>& reports) {
    auto p = std::make_unique<SPrintCommandJob>();
    std::vector<CTlacZostava*> printed;
    for (CTlacZostava* pReport : reports) {
        p->copies.push_back(doc.MakePrintCopy(*pReport));
        printed.push_back(p->copies.back().get());
    }
    p->job = std::make_unique<CReportPrintJob>(printed);
    return p;
}

std::string PrintCommandTitle(CPuxDoc& doc) {
    const std::string path = doc.GetPathName();
    return path.empty() ? doc.GetTitle() : std::filesystem::path(path).stem().string();
}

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
    std::cout << "pux: wrote " << pJob->job->GetSheetCount() << " pages to " << path << "\n";
    return 0;
}

void ShowDocumentPrintPreview(CPuxDoc& doc) {
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        tyvBox(kPrintNoHostText, "", MB_OK | MB_ICONERROR);
        return;
    }
    // The print filter: every report of the document, ticked when it prints.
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
    options.m_legend = {"Subject in the middle, teacher bottom right,", "room bottom left, group top right."};
    auto pCurrent = std::make_shared<std::unique_ptr<SPrintCommandJob>>(MakePrintCommandJob(doc, printed));
    options.m_rebuild = [&doc, all, pCurrent](const std::vector<bool>& checks) {
        std::vector<CTlacZostava*> chosen;
        for (std::size_t i = 0; i < all.size() && i < checks.size(); ++i) {
            all[i]->m_bSelected = checks[i];
            if (checks[i]) chosen.push_back(all[i]);
        }
        doc.SetModifiedFlag(true);
        *pCurrent = MakePrintCommandJob(doc, chosen);
        return (*pCurrent)->job->MakePrintJob(PrintCommandTitle(doc));
    };
    host->ShowPreview((*pCurrent)->job->MakePrintJob(PrintCommandTitle(doc)), options);
}

void PrintDocumentWithDialog(CPuxDoc& doc) {
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        tyvBox(kPrintNoHostText, "", MB_OK | MB_ICONERROR);
        return;
    }
    const auto pJob = MakePrintCommandJob(doc, doc.GetPrintedZostavy());
    if (pJob->job->GetSheetCount() == 0) {
        tyvBox(kPrintNothingText, "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    std::string strError;
    if (!host->PrintWithDialog(pJob->job->MakePrintJob(PrintCommandTitle(doc)), strError) && !strError.empty())
        tyvBox(strError, "", MB_OK | MB_ICONERROR);
}

void ExportDocumentToPdf(CPuxDoc& doc) {
    const std::shared_ptr<IPrintHost> host = GetPrintHost();
    if (!host) {
        tyvBox(kPrintNoHostText, "", MB_OK | MB_ICONERROR);
        return;
    }
    const auto pJob = MakePrintCommandJob(doc, doc.GetPrintedZostavy());
    if (pJob->job->GetSheetCount() == 0) {
        tyvBox(kPrintNothingText, "", MB_OK | MB_ICONINFORMATION);
        return;
    }
    const std::optional<std::string> path =
        AskSaveFileName("Export to PDF", PrintCommandTitle(doc) + ".pdf", "PDF (*.pdf)");
    if (!path) return;
    std::string strError;
    if (!host->ExportPdf(*path, pJob->job->MakePrintJob(PrintCommandTitle(doc)), strError))
        tyvBox(strError, "", MB_OK | MB_ICONERROR);
}
