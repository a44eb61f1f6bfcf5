// The students dialog's exports: a pane as a SpreadsheetML workbook (its visible rows and
// columns in display order), the students' sections and the sections' timetable.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/XMLNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/DialogRunner.h"
#include "platform/FileChooser.h"
#include "platform/FileUtil.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentsDlg.h"
#include "ui/CPopupMenu.h"
#include "ui/CTyvBox.h"

namespace {

// COLORREF holds red in its lowest byte, so these literals read blue, green, red: this one comes
// out as "#D7E1FF", a light blue, and the next one as "#FFD7CD", a light red.
constexpr COLORREF kStudentsSeminarSelected = 0xFFE1D7;
constexpr COLORREF kStudentsSeminarLeft = 0xCDD7FF;

/// A colour value (red in the low byte) as "#RRGGBB".
std::string StudentsExportColour(COLORREF colour) {
    static const char* const kHex = "0123456789ABCDEF";
    std::string text = "#";
    // Shift 0 comes first because red sits in the low byte while "#RRGGBB" starts with red. For
    // 0xCDD7FF the passes give FF, D7 and CD, each written high half-byte first, so the result is
    // "#FFD7CD".
    for (unsigned shift : {0U, 8U, 16U}) {
        const unsigned byte = (colour >> shift) & 0xFFU;
        text += kHex[byte >> 4];
        text += kHex[byte & 0xFU];
    }
    return text;
}

// Adds one named style that cells refer to by id. Without an interior colour no Interior element
// is written, so the cell keeps its default background; with one, the solid pattern is needed too,
// since a colour without a pattern does not show as a fill.
void StudentsAddStyle(XMLNode* pStyles, const std::string& id, bool bBold, std::optional<COLORREF> interior) {
    XMLNode* pStyle = pStyles->AddChild("Style");
    pStyle->AddChildText("ss:ID", id);
    if (bBold) pStyle->AddChild("Font")->AddChildText("ss:Bold", "1");
    if (interior) {
        XMLNode* pInterior = pStyle->AddChild("Interior");
        pInterior->AddChildText("ss:Color", StudentsExportColour(*interior));
        pInterior->AddChildText("ss:Pattern", "Solid");
    }
}

/// A workbook of one worksheet; rows of texts, the first the header. Styles: "Bold" for the
/// header, "AlternateRow" for every second data row ("AlternateRowBold" for its first cell),
/// "Bold" for the first cell of the others; a cell style of its own wins.
struct StudentsSheet {
    // Row 0 is the header, so every index into the styles is one behind: styles[0] belongs to
    // rows[1].
    std::vector<std::vector<std::string>> rows;
    std::vector<std::vector<std::string>> styles;  ///< per data cell; empty: the row's style
    // Must be set when a cell style names "SeminarSelected" or "SeminarLeft"; otherwise those
    // cells would refer to styles that the workbook does not define.
    bool bSeminarStyles = false;

    // Builds the whole document in memory from the rows and styles and changes neither. The styles
    // are declared ahead of the worksheet whose cells name them.
    std::string Write(const std::string& sheetName) const {
        XMLNode book("Workbook", "");
        // This processing instruction makes Windows and Office treat the .xml file as an Excel
        // document rather than as plain XML.
        book.SetPrefix("<?mso-application progid=\"Excel.Sheet\"?>\n");
        book.AddChildText("xmlns", "urn:schemas-microsoft-com:office:spreadsheet");
        book.AddChildText("xmlns:o", "urn:schemas-microsoft-com:office:office");
        book.AddChildText("xmlns:x", "urn:schemas-microsoft-com:office:excel");
        book.AddChildText("xmlns:ss", "urn:schemas-microsoft-com:office:spreadsheet");
        XMLNode* pStyles = book.AddChild("Styles");
        if (bSeminarStyles) {
            StudentsAddStyle(pStyles, "SeminarSelected", false, kStudentsSeminarSelected);
            StudentsAddStyle(pStyles, "SeminarLeft", false, kStudentsSeminarLeft);
        }
        StudentsAddStyle(pStyles, "Bold", true, std::nullopt);
        StudentsAddStyle(pStyles, "AlternateRowBold", true, kReportAlternateColor);
        StudentsAddStyle(pStyles, "AlternateRow", false, kReportAlternateColor);
        XMLNode* pSheet = book.AddChild("Worksheet");
        // Excel accepts at most 31 characters in a worksheet name.
        pSheet->AddChildText("ss:Name", sheetName.substr(0, 31));
        XMLNode* pTable = pSheet->AddChild("Table");
        for (std::size_t r = 0; r < rows.size(); ++r) {
            XMLNode* pRow = pTable->AddChild("Row");
            // With the header at 0, the data rows at 2, 4, 6 and so on are shaded, while 1, 3 and
            // 5 stay plain.
            const bool bAlternate = r > 0 && r % 2 == 0;
            for (std::size_t c = 0; c < rows[r].size(); ++c) {
                XMLNode* pCell = pRow->AddChild("Cell");
                std::string style;
                // The order of these tests is the precedence. Both size checks are needed because
                // the section and timetable exports leave the styles empty; their cells then fall
                // through to the row's style. A cell with its own style in the first column loses
                // the bold, and one in a shaded row loses the shading.
                if (r == 0)
                    style = "Bold";
                else if (r - 1 < styles.size() && c < styles[r - 1].size() && !styles[r - 1][c].empty())
                    style = styles[r - 1][c];
                else if (c == 0)
                    style = bAlternate ? "AlternateRowBold" : "Bold";
                else if (bAlternate)
                    style = "AlternateRow";
                // Cells past the first column in unshaded data rows end up without a style and get
                // no attribute at all.
                if (!style.empty()) pCell->AddChildText("ss:StyleID", style);
                XMLNode* pData = pCell->AddChildText("Data", rows[r][c]);
                // SpreadsheetML keeps a cell's value in a Data element, unlike the style id above,
                // which is an attribute of the cell. The type is String for every value, so Excel
                // shows ids and numbers exactly as the text given here instead of converting them.
                pData->SetElement();
                pData->SetAttribute("ss:Type", "String");
            }
        }
        // 65001 is the Windows code page number of UTF-8.
        return book.WriteDocument(65001);
    }
};

}  // namespace

// Works from the pane as it currently stands, so rows that a filter has left out are not exported.
// Pass true for bStudentPane only with the student pane: the flag makes the loop look up each
// column number in m_viewColumns, which describes that pane alone and is indexed without a range
// check.
std::string CStudentsDlg::ExportPaneXml(const CReport& pane, const std::string& sheetName, bool bStudentPane) const {
    StudentsSheet sheet;
    sheet.bSeminarStyles = bStudentPane;
    std::vector<int> columns;
    for (int c = 0; c < pane.GetColumnCount(); ++c) {
        int nWidth = 0;
        pane.GetColumn(c, nullptr, &nWidth);
        // A column hidden by a filter stays in the pane with width 0, so the width is what tells a
        // visible column from a hidden one.
        if (nWidth > 0) columns.push_back(c);
    }
    std::vector<std::string> header;
    for (int c : columns) header.push_back(pane.GetColumnHeading(c));
    sheet.rows.push_back(header);
    for (int r = 0; r < pane.GetItemCount(); ++r) {
        std::vector<std::string> texts;
        std::vector<std::string> styles;
        for (int c : columns) {
            const std::string text = pane.GetItemText(r, c);
            texts.push_back(text);
            std::string style;
            const int nKind = bStudentPane ? GetViewColumn(c).nKind : 0;
            if (nKind == kStudentsViewSubjects || nKind == kStudentsViewPicks) {
                // A cell that is "-1" or ends in " -1" gets the "left" colour: "Bio -1" has 6
                // characters and its last three match. The length test comes first because size()
                // - 3 is unsigned and would wrap round for a shorter text. Other non-empty texts
                // count as selected, and an empty cell keeps its row's style.
                if (text == "-1" || (text.size() > 3 && text.compare(text.size() - 3, 3, " -1") == 0))
                    style = "SeminarLeft";
                else if (!text.empty())
                    style = "SeminarSelected";
            }
            // Pushed even when empty, so that a style's position matches its text's position among
            // the exported columns, which differs from the pane's column number once a hidden
            // column is skipped.
            styles.push_back(style);
        }
        sheet.rows.push_back(texts);
        sheet.styles.push_back(styles);
    }
    return sheet.Write(sheetName);
}

// Writes one row per request of the year, not per student, so a student with three requests takes
// three rows. The panes' filters and selection play no part.
std::string CStudentsDlg::ExportStudentsSectionsXml(bool bShortForm) const {
    struct Column {
        int nId;
        const char* caption;
    };
    // The ids select the text that each request returns for a column, and their order here is the
    // column order in the sheet. Captions starting with "#" are text keys, the others plain
    // English; both go through TranslateText.
    const std::vector<Column> columns =
        bShortForm ? std::vector<Column>{{23016, "#1666"}, {23017, "#3678"}, {23008, "#1635"},
                                         {23000, "#1013"}, {23004, "#3529"}, {23001, "#2536"}}
                   : std::vector<Column>{{23008, "Student"},    {23000, "Course"},    {23028, "Short"},
                                         {23017, "#3678"},      {23004, "Section"},   {23011, "SectionID"},
                                         {23005, "Teacher"},    {23027, "TeacherID"}, {23001, "Timetable"},
                                         {23009, "First term"}, {23010, "Last term"}};
    StudentsSheet sheet;
    std::vector<std::string> header;
    for (const Column& c : columns) header.push_back(TranslateText(c.caption));
    sheet.rows.push_back(header);
    for (CZiakPredmet* pRequest : m_pRok->m_lstZiakPredmety) {
        std::vector<std::string> texts;
        for (const Column& c : columns) texts.push_back(pRequest->GetColumnText(c.nId));
        sheet.rows.push_back(texts);
    }
    return sheet.Write("Students sections");
}

// Writes one row per card, so a lesson with several cards appears once for each. The captions are
// written as they stand, without translation.
std::string CStudentsDlg::ExportSectionsScheduleXml() const {
    StudentsSheet sheet;
    const std::vector<std::pair<int, const char*>> columns = {
        {29100, "Course"},     {29109, "Section"},    {29110, "SectionID"}, {29102, "Teacher"},
        {29108, "Classrooms"}, {29111, "First term"}, {29112, "Last term"}, {29116, "Period"},
        {29113, "Day"},        {29114, "Week"},       {29115, "Term"},      {29124, "Custom fields"}};
    std::vector<std::string> header;
    for (const auto& c : columns) header.push_back(c.second);
    sheet.rows.push_back(header);
    for (CKarta* pKarta : m_pRok->m_lstKarty) {
        const CHodina* pHodina = pKarta->m_pHodina;
        // The null tests must come before the list is read. Cards without a lesson, lessons
        // without a subject and lessons whose m_lstSeminarTriedy is empty are left out.
        if (!pHodina || !pHodina->m_pPredmet || pHodina->m_lstSeminarTriedy.IsEmpty()) continue;
        std::vector<std::string> texts;
        for (const auto& c : columns) texts.push_back(pKarta->GetColumnText(c.first));
        sheet.rows.push_back(texts);
    }
    return sheet.Write("Sections schedule");
}

// Takes a finished document, so cancelling the file dialog merely drops the text and writes
// nothing. The sheet name serves here only as the suggested file name; the sheet inside was named
// when the document was built. A failed write is reported and the file is not opened.
void CStudentsDlg::SaveExport(const std::string& xml, const std::string& sheetName) {
    const std::optional<std::string> path =
        AskSaveFileName(TranslateText("#2672"), sheetName + ".xml", "XML Spreadsheet (*.xml)|*.xml||");
    if (!path || path->empty()) return;
    if (!WriteStringToFile(*path, xml)) {
        ShowMessageBoxFor(this, MB_OK | MB_ICONERROR, "Cannot open file: " + *path);
        return;
    }
    ShellOpen(*path);
}

void CStudentsDlg::OnExportMenu() {
    // These values tie the menu items to the switch below, so they must stay distinct from one
    // another.
    enum : int {
        kStudents = 1015,
        kSubjects = 1017,
        kClasses = 1018,
        kSections = 1034,
        kSections2 = 1040,
        kSchedule = 1035,
        kInSeminars = 1029,
        kAttendance = 1030,
        kInSubjects = 1031,
        kInGroups = 1038
    };
    CPopupMenu menu;
    const std::string prefix = TranslateText("#1000") + " - ";
    menu.AddItem(kStudents, prefix + TranslateText("#2604"), nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kSubjects, prefix + TranslateText("#1021"), nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kClasses, prefix + TranslateText("#1026"), nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kSections, prefix + TranslateText("#3754"), nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kSections2, prefix + TranslateText("#3754") + " 2", nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kSchedule, prefix + TranslateText("#3646"), nullptr, false, "button")->SetIcon("export");
    menu.AddSeparator();
    menu.AddItem(kInSeminars, prefix + TranslateText("#3782"), nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kInSubjects, prefix + TranslateText("#3645"), nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kInGroups, prefix + TranslateText("#3202"), nullptr, false, "button")->SetIcon("export");
    menu.AddItem(kAttendance, prefix + TranslateText("List of students in seminars with attendance "), nullptr, false,
                 "button")
        ->SetIcon("export");
    const CRect rect = GetDlgItem(IDC_STUDENTS_EXPORT)->GetWindowRect();
    // The menu opens at the button's lower left corner. The point is converted from the dialog's
    // coordinates first, as Track is given a screen position.
    CPoint at(rect.left, rect.bottom);
    ClientToScreen(at);
    const CPopupMenuItem* pChosen = menu.Track(this, at.x, at.y);
    if (!pChosen) return;
    switch (pChosen->m_nValue) {
    // Only this pane passes true, which turns on the seminar colours and the lookup of each
    // column's kind.
    case kStudents: SaveExport(ExportPaneXml(m_report, TranslateText("#3306"), true), TranslateText("#3306")); break;
    case kSubjects:
        SaveExport(ExportPaneXml(m_reportPredmety, TranslateText("#1021"), false), TranslateText("#1021"));
        break;
    case kClasses:
        SaveExport(ExportPaneXml(m_reportTriedy, TranslateText("#1026"), false), TranslateText("#1026"));
        break;
    case kSections: SaveExport(ExportStudentsSectionsXml(false), "Students sections"); break;
    case kSections2: SaveExport(ExportStudentsSectionsXml(true), "Students sections"); break;
    case kSchedule: SaveExport(ExportSectionsScheduleXml(), "Sections schedule"); break;
    case kInSeminars:
    case kAttendance:
    case kInSubjects:
    case kInGroups: {
        // The name selects the template and is also the suggested file name, such as
        // "students_in_groups.xml". The last arm catches whatever the tests above it do not match,
        // so a further case label in this group needs a test of its own or it would export the
        // groups.
        const char* name = pChosen->m_nValue == kInSeminars   ? "students_in_seminars"
                           : pChosen->m_nValue == kAttendance ? "oman_attendance_report"
                           : pChosen->m_nValue == kInSubjects ? "students_in_subjects"
                                                              : "students_in_groups";
        std::string error;
        const std::string xml = ExportTemplateXml(name, error);
        // An empty document means the export was refused; leaving here shows the reason and keeps
        // an empty file from being offered for saving.
        if (xml.empty()) {
            ShowMessageBoxFor(this, MB_OK | MB_ICONWARNING, error);
            break;
        }
        SaveExport(xml, name);
        break;
    }
    default: break;
    }
}
