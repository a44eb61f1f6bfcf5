#pragma once
// Printing, print preview and PDF files as the program needs them: a job of pages that
// draws each page into a device context. A GUI back-end (the Qt one) installs a host that
// prints through the system's print dialog, shows a preview window and writes PDF files;
// without one nothing can be printed and the callers say so.
//
// A page is drawn into a surface of the whole sheet in device pixels at the job's
// resolution; the sheet's orientation is asked per page, so that one job can mix
// portrait and landscape reports.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/CDC.h"

struct SPrintJob {
    std::string m_strTitle;          ///< the document title (PDF title, print job name)
    int m_nPages = 0;                ///< sheets of the job
    int m_nDpi = 600;                ///< device pixels per inch the drawing uses for files
    double m_dWidthMm = 210.0;       ///< the paper (A4), portrait
    double m_dHeightMm = 297.0;
    /// Whether the sheet (0-based) is landscape; null: portrait.
    std::function<bool(int nPage)> m_isLandscape;
    /// Draws the sheet (0-based) into the surface given as rectangle (the whole sheet).
    std::function<void(CDC& dc, int nPage, const CRect& sheet)> m_drawPage;
};

/// One entry of the preview's choice of what to print, and its check: a report (group 0) or
/// a record of the print filter (group 1).
struct SPrintPreviewChoice {
    std::string m_strCaption;
    bool m_bChecked = false;
    int m_nGroup = 0;
};

/// A command of the preview's tool bar, run with the sheet shown (0-based); it answers true
/// when the pages must be built again.
struct SPrintPreviewCommand {
    std::string m_strCaption;
    std::string m_strName;  ///< the tool button's object name
    std::function<bool(int nPage)> m_run;
};

/// What the preview window shows besides the pages: the reports and the records (the print
/// filter) the user may tick and a legend text; the rebuild function gives the job again after
/// the ticks changed.
struct SPrintPreviewOptions {
    std::string m_strCaption;                    ///< window caption
    std::vector<SPrintPreviewChoice> m_choices;  ///< reports and records to tick; empty: none shown
    std::vector<std::string> m_legend;           ///< legend lines; empty: no legend
    /// Called with the ticks (in the order of m_choices) after a change; answers the job to
    /// show (and print) now.
    std::function<SPrintJob(const std::vector<bool>& checks)> m_rebuild;
    /// Opens the print filter on the ticks; answers the ticks after the user's choice, empty
    /// when nothing changed. Null: the preview offers no filter button.
    std::function<std::vector<bool>(const std::vector<bool>& checks)> m_editFilter;
    /// Further tool bar commands (print designs, settings ...).
    std::vector<SPrintPreviewCommand> m_commands;
    /// A double click on a sheet (0-based) at a point in the sheet's device units; answers
    /// true when the pages must be built again. Null: double clicks do nothing.
    std::function<bool(int nPage, const CPoint& point)> m_onDoubleClick;
    /// Whether a draggable line lies at a point of a sheet, within a tolerance (device units).
    /// Null: nothing is dragged.
    std::function<bool(int nPage, const CPoint& point, int nTolerance)> m_isLineAt;
    /// The ends (device units) of the draggable line at a point of a sheet, for the line the
    /// preview draws while it is dragged. Null: no line is drawn while dragging.
    std::function<bool(int nPage, const CPoint& point, int nTolerance, CPoint& p1, CPoint& p2)> m_lineEnds;
    /// A line dragged on a sheet from one point to another (device units, with the tolerance
    /// the line was found with); answers true when the pages must be built again.
    std::function<bool(int nPage, const CPoint& from, const CPoint& to, int nTolerance)> m_onDrag;
    /// A movable object (a design object while its design is edited) at a point of a sheet:
    /// its rectangle in device units. Null or false: nothing to move there.
    std::function<bool(int nPage, const CPoint& point, CRect& rect)> m_objectAt;
    /// The object at a point of a sheet moved or resized to a rectangle (device units); a
    /// click without a move hands its rectangle unchanged. Answers true when the pages must be
    /// built again.
    std::function<bool(int nPage, const CPoint& from, const CRect& rect)> m_onObjectDrag;
    /// The entries of the right-click menu at a point of a sheet (each run with the sheet); an
    /// entry without caption and action is a separator. Empty or null: no menu.
    std::function<std::vector<SPrintPreviewCommand>(int nPage, const CPoint& point)> m_contextMenu;
};

class IPrintHost {
public:
    virtual ~IPrintHost() = default;
    /// Writes the job as a PDF file (complete or not at all); false with the reason.
    virtual bool ExportPdf(const std::string& path, const SPrintJob& job, std::string& strError) = 0;
    /// Asks for a printer in the system's print dialog and prints; false when cancelled
    /// (strError empty) or failed (strError says why).
    virtual bool PrintWithDialog(const SPrintJob& job, std::string& strError) = 0;
    /// Shows the print preview window (modal): pages, zoom, print, export to PDF.
    virtual void ShowPreview(const SPrintJob& job, const SPrintPreviewOptions& options) = 0;
    /// Asks for the printer the next prints go to (the system's printer choice, nothing
    /// printed); false when cancelled (strError empty) or not possible (strError says why).
    virtual bool PrinterSetup(std::string& strError) {
        strError = "This system offers no printer choice.";
        return false;
    }
};

/// Installs the host; null returns to no printing.
void SetPrintHost(std::shared_ptr<IPrintHost> host);
/// The installed host, null when none.
std::shared_ptr<IPrintHost> GetPrintHost();
