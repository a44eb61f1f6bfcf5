#pragma once
// The Qt back-end's printing: PDF files through QPdfWriter, paper through the system's
// print dialog (QPrintDialog) and the print preview window (QPrintPreviewWidget with the
// report ticks, the legend and the export to PDF beside it).

#include "platform/PrintHost.h"

class CQtPrintHost : public IPrintHost {
public:
    bool ExportPdf(const std::string& path, const SPrintJob& job, std::string& strError) override;
    bool PrintWithDialog(const SPrintJob& job, std::string& strError) override;
    void ShowPreview(const SPrintJob& job, const SPrintPreviewOptions& options) override;
    bool PrinterSetup(std::string& strError) override;

private:
    std::string m_strPrinterName;  ///< the printer chosen in the printer setup; empty: the system's default
};
