// The students dialog's template exports: student lists per seminar lesson ("students_in_seminars",
// "oman_attendance_report"), per requested subject with the unsatisfied requests
// ("students_in_subjects") and per group ("students_in_groups"). A template is a SpreadsheetML
// workbook of the installation ("template/excelexport/<name>_template.xml", a copy named
// "<name>.xml" beside it wins); its first worksheet is copied once per item, its placeholders
// filled, and its rows marked "{*firstrow}", "{*repeat}" and "{*lastrow}" take the students.

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "core/XMLNode.h"
#include "lessons/CHodina.h"
#include "lessons/CKarta.h"
#include "model/CRok.h"
#include "platform/FileUtil.h"
#include "platform/Translate.h"
#include "records/CPredmet.h"
#include "records/CSkupina.h"
#include "records/CTrieda.h"
#include "students/CZiak.h"
#include "students/CZiakPredmet.h"
#include "students/dlg/CStudentsDlg.h"

namespace {

/// A text as the workbook gets it: leading "*" removed, every "/" a "-".
std::string TemplateExportText(const std::string& text) {
    // For an empty text or one made only of stars, find_first_not_of returns npos, and substr
    // would throw on that; the min turns it into the text's length and the result is empty.
    // "**9/A" becomes "9-A".
    std::string out = text.substr(std::min(text.find_first_not_of('*'), text.size()));
    std::replace(out.begin(), out.end(), '/', '-');
    return out;
}

std::string TemplateExportLower(std::string text) {
    // The lambda takes an unsigned char because tolower is undefined for negative values, which
    // the bytes of non-ASCII letters can have as plain char.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

/// Cuts the text to n characters (whole UTF-8 characters).
std::string TemplateExportCut(const std::string& text, std::size_t n) {
    std::size_t nChars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bytes of the form 10xxxxxx continue a UTF-8 character and are not counted, so a cut
        // falls only on the start of a character.
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        // The cut happens on meeting character n + 1. For "čaj" and n = 1, the two bytes of "č"
        // count once, "a" at byte 2 finds nChars equal to 1, and the first 2 bytes are returned.
        if (nChars++ == n) return text.substr(0, i);
    }
    return text;
}

/// Translates the text ids "{#1234}" in every value below the node.
void TemplateExportExpandTextIds(XMLNode& node) {
    std::string value = node.GetValue();
    // For "{#1234}" at position 0 the closing brace is at 6, so five characters, "#1234", are
    // translated and all seven replaced.
    for (std::size_t at = value.find("{#"); at != std::string::npos; at = value.find("{#", at)) {
        const std::size_t nEnd = value.find('}', at);
        // An id without a closing brace is left as it stands, along with the text after it.
        if (nEnd == std::string::npos) break;
        const std::string translated = TranslateText(value.substr(at + 1, nEnd - at - 1));
        value.replace(at, nEnd - at + 1, translated);
        // The search goes on behind the inserted text, so a translation that itself contains "{#"
        // is not expanded again and cannot keep the loop running.
        at += translated.size();
    }
    node.SetValue(value);
    for (int i = 0; i < node.GetChildCount(); ++i) TemplateExportExpandTextIds(*node.GetChild(i));
}

// The template declares its table size in these attributes. Excel rejects a table with more rows
// than declared, and FillRows adds rows, so the counts are dropped and Excel works the size out.
void TemplateExportRemoveExpandedCounts(XMLNode& node) {
    node.RemoveNodesNamed("ss:ExpandedColumnCount");
    node.RemoveNodesNamed("ss:ExpandedRowCount");
}

/// One student row's placeholders (all empty without a student).
void TemplateExportFillStudentRow(XMLNode& row, int nNumber, const CZiak* pZiak, const CZiakPredmet* pRequest) {
    // Filling consumes the placeholders, so a second call on the same row finds nothing to
    // replace. FillRows relies on this when it clears its first and last rows after filling them.
    row.ReplaceTextInTree("{student_name}", pZiak ? TemplateExportText(pZiak->GetName()) : std::string());
    row.ReplaceTextInTree("{student_class}",
                          pZiak && pZiak->m_pTrieda ? TemplateExportText(pZiak->m_pTrieda->GetName()) : std::string());
    // This is the running position in the list; {student_number} below is the student's own stored
    // number.
    row.ReplaceTextInTree("{student_count}", pZiak ? std::to_string(nNumber) : std::string());
    row.ReplaceTextInTree("{student_number}", pZiak ? TemplateExportText(pZiak->m_strNumber) : std::string());
    // The group comes from the request, so lists built without requests leave this column empty
    // unless Fill has already put a text there.
    row.ReplaceTextInTree("{student_group}",
                          pZiak && pRequest ? TemplateExportText(pRequest->GetSeminarGroupText()) : std::string());
    row.ReplaceTextInTree("{*repeat}", "");
}

/// One item of a student list: the student and the request whose group the row shows; the
/// text, when set, stands in the group column instead (the unsatisfied requests' subject).
struct STemplateExportItem {
    // Both pointers are borrowed from the school year's lists, which must stay unchanged while the
    // export runs.
    const CZiak* pZiak = nullptr;
    const CZiakPredmet* pRequest = nullptr;
    std::string strGroup;
};

/// The template workbook: the document without its worksheets and the first worksheet.
class CTemplateExportBook {
public:
    // Prepares the book for AddSheet and must succeed before it is used. On failure it returns
    // false with a message for the user in error.
    bool Load(const std::string& name, std::string& error) {
        const std::filesystem::path folder = GetProgramDataFolder() / "template" / "excelexport";
        std::filesystem::path path = folder / (name + ".xml");
        if (!std::filesystem::exists(path)) path = folder / (name + "_template.xml");
        if (!std::filesystem::exists(path)) {
            error = "Missing file: " + name + "\r\n\r\nPlease reinstall the application";
            return false;
        }
        std::string parseError;
        // Text that parses but has a root other than Workbook is refused too; the parser then has
        // no message, and "no workbook" is reported.
        if (!m_book.LoadFile(path.string(), &parseError) || m_book.GetName() != "Workbook") {
            error = "Wrong template " + name + ": " + (parseError.empty() ? "no workbook" : parseError);
            return false;
        }
        m_book.SetPrefix("<?mso-application progid=\"Excel.Sheet\"?>\n");
        // Done before the worksheets are taken out, so the prototype is translated once and its
        // clones need no further pass.
        TemplateExportExpandTextIds(m_book);
        // All worksheets leave the document, so the finished book holds just the sheets added by
        // AddSheet. The first becomes the prototype and the rest are freed when this vector goes
        // out of scope.
        std::vector<std::unique_ptr<XMLNode>> sheets = m_book.RemoveNodesNamed("Worksheet");
        if (sheets.empty()) {
            error = "Wrong template " + name + ": no worksheet";
            return false;
        }
        m_pPrototype = std::move(sheets.front());
        m_strName = name;
        return true;
    }

    /// A new worksheet from the prototype, named "<position> <name>" (cut to 25 characters,
    /// made unique ignoring case).
    XMLNode* AddSheet(std::string name) {
        for (char& c : name)
            if (c == '*' || c == '[' || c == ']' || c == '(' || c == ')' || c == '/' || c == '\\' || c == '?' ||
                c == ':')
                c = '_';
        // The position comes from the names stored so far, so exactly one name must be stored per
        // sheet. It counts towards the 25 characters, which stay below Excel's limit of 31 with
        // room for a suffix.
        const std::string base =
            TemplateExportText(TemplateExportCut(std::to_string(m_sheetNames.size() + 1) + " " + name, 25));
        std::string candidate = base;
        for (int k = 2;
             std::find(m_sheetNames.begin(), m_sheetNames.end(), TemplateExportLower(candidate)) != m_sheetNames.end();
             ++k)
            candidate = base + " " + std::to_string(k);
        // Stored in lower case because the search above compares lower-case names; the sheet
        // itself keeps the original spelling.
        m_sheetNames.push_back(TemplateExportLower(candidate));
        // Cloning leaves the prototype's placeholders untouched for the next sheet. The book owns
        // the clone, and the caller gets a pointer for filling it.
        XMLNode* pSheet = m_book.AppendChild(m_pPrototype->Clone());
        pSheet->SetAttribute("ss:Name", candidate);
        return pSheet;
    }

    /// The rows in place: the first item in the "{*firstrow}" row, the last (number nLast) in
    /// the "{*lastrow}" row, the others in copies of the "{*repeat}" row after the first row.
    bool FillRows(XMLNode& sheet, const std::vector<STemplateExportItem>& items, int nLast, std::string& error) {
        // Four items with nLast 4 give item 1 in the first row, 2 and 3 in copies and 4 in the
        // last row. With nLast 30 the copies hold 2 to 4 and the last row is emptied. No items
        // leaves both rows empty.
        XMLNode* pFirst = nullptr;
        XMLNode* pLast = nullptr;
        XMLNode* pRepeat = nullptr;
        XMLNode* pTable = nullptr;
        XMLNode* pTableL = nullptr;
        XMLNode* pTableR = nullptr;
        const bool bFound = sheet.FindTextInTree("{*firstrow}", "Row", pFirst, "Table", pTable) &&
                            sheet.FindTextInTree("{*lastrow}", "Row", pLast, "Table", pTableL) &&
                            sheet.FindTextInTree("{*repeat}", "Row", pRepeat, "Table", pTableR);
        // The three rows must share one table, since only that table's children are rearranged
        // below.
        if (!bFound || !pFirst || !pLast || !pRepeat || !pTable || pTable != pTableL || pTable != pTableR) {
            error =
                "Wrong template " + m_strName +
                ": its first worksheet needs the rows \"{*firstrow}\", \"{*repeat}\" and \"{*lastrow}\" in one table";
            return false;
        }
        // Take every row out and put them back in the new order.
        std::vector<std::unique_ptr<XMLNode>> children;
        while (pTable->GetChildCount() > 0) children.push_back(pTable->UnlinkChild(pTable->GetChild(0)));
        const int n = static_cast<int>(items.size());
        for (std::unique_ptr<XMLNode>& child : children) {
            // The repeat row is not put back, but the vector goes on owning it, so it can be
            // cloned until the method returns.
            if (child.get() == pRepeat) continue;
            // AppendChild returns the node it took, which shows when the first row is back in
            // place. Other children, such as columns and headings, return in their old order.
            if (pTable->AppendChild(std::move(child)) != pFirst) continue;
            // Items 2 .. n (but the one numbered nLast) right after the first row, in order.
            for (int i = 2; i <= n; ++i) {
                // This item is written to the last row further down, so a copy would show it
                // twice.
                if (i == nLast) continue;
                std::unique_ptr<XMLNode> pCopy = pRepeat->Clone();
                Fill(*pCopy, i, items[static_cast<std::size_t>(i - 1)]);
                pTable->AppendChild(std::move(pCopy));
            }
        }
        // Rows numbered in the template would clash with the rows put in between.
        for (int i = 0; i < pTable->GetChildCount(); ++i)
            if (XMLNode* pRow = pTable->GetChild(i); pRow->GetName() == "Row")
                if (const XMLNode* pIndex = pRow->FindChild("ss:Index"); pIndex && !pIndex->IsElement())
                    pRow->UnlinkChild(pIndex);
        if (n >= 1) Fill(*pFirst, 1, items[0]);
        // The test for nLast > 1 keeps a single student from appearing in both the first and the
        // last row.
        if (nLast > 1 && n >= nLast) Fill(*pLast, nLast, items[static_cast<std::size_t>(nLast - 1)]);
        // Empties the placeholders of a row that received no item; a row already filled has none
        // left and keeps its student.
        TemplateExportFillStudentRow(*pFirst, 0, nullptr, nullptr);
        TemplateExportFillStudentRow(*pLast, 0, nullptr, nullptr);
        pFirst->ReplaceTextInTree("{*firstrow}", "");
        pLast->ReplaceTextInTree("{*lastrow}", "");
        return true;
    }

    // Called once the sheets are filled. 65001 is the Windows code page number for UTF-8.
    std::string Write() {
        TemplateExportRemoveExpandedCounts(m_book);
        return m_book.WriteDocument(65001);
    }

    int GetSheetCount() const { return static_cast<int>(m_sheetNames.size()); }

private:
    static void Fill(XMLNode& row, int nNumber, const STemplateExportItem& item) {
        // This has to come first, because TemplateExportFillStudentRow replaces {student_group}
        // even when there is no request, and the text would then find no placeholder.
        if (!item.strGroup.empty()) row.ReplaceTextInTree("{student_group}", TemplateExportText(item.strGroup));
        TemplateExportFillStudentRow(row, nNumber, item.pZiak, item.pRequest);
    }

    XMLNode m_book;
    std::unique_ptr<XMLNode> m_pPrototype;
    std::vector<std::string> m_sheetNames;
    std::string m_strName;
};

/// The subject's short name for a sheet, followed by the number of other subjects with the same
/// short name when there are any.
std::string TemplateExportSubjectSheetName(const CRok& rok, const CPredmet& predmet) {
    int nOthers = 0;
    // Subjects are told apart by pointer. When three share a short name, each finds two others and
    // gets the suffix 2; their sheets still differ through the position that AddSheet puts in
    // front.
    for (const CPredmet* p : rok.m_lstPredmety)
        if (p != &predmet && p->GetShortName() == predmet.GetShortName()) ++nOthers;
    std::string name = predmet.GetShortName();
    if (nOthers > 0) name += std::to_string(nOthers);
    return TemplateExportCut(name, 25);
}

/// The texts of a seminar lesson: teachers, placed positions, rooms, classes, seminar group.
void TemplateExportFillLesson(XMLNode& sheet, const CHodina& hodina) {
    std::string teachers;
    for (CObject* p : hodina.m_lstUcitelia)
        teachers += (teachers.empty() ? "" : ", ") + static_cast<const CRokObject*>(p)->GetName();
    std::string positions;
    std::string rooms;
    for (CObject* p : hodina.m_lstKarty) {
        const auto* pKarta = static_cast<const CKarta*>(p);
        if (!pKarta) continue;
        // Rooms are collected before the placement test, so a card that is not placed still
        // contributes its rooms but no position.
        const std::string names = pKarta->GetUcebnaNames(", ", false);
        if (!names.empty() && rooms.find(names) == std::string::npos) rooms += (rooms.empty() ? "" : ", ") + names;
        if (pKarta->IsPlaced())
            positions += (positions.empty() ? "" : ", ") + pKarta->GetColumnText(KartaColumnDay) + " " +
                         pKarta->GetColumnText(KartaColumnPeriods);
    }
    std::string classes;
    for (CObject* p : hodina.m_lstSeminarTriedy)
        classes += (classes.empty() ? "" : ", ") + static_cast<const CRokObject*>(p)->GetName();
    sheet.ReplaceTextInTree("{teachers}", TemplateExportText(teachers));
    sheet.ReplaceTextInTree("{positions}", TemplateExportText(positions));
    sheet.ReplaceTextInTree("{classrooms}", TemplateExportText(rooms));
    sheet.ReplaceTextInTree("{classes}", TemplateExportText(classes));
    // A group number below 1 means no group and leaves the text empty.
    sheet.ReplaceTextInTree("{seminar_group}",
                            hodina.m_nSeminarGroup >= 1 ? std::to_string(hodina.m_nSeminarGroup) : std::string());
}

}  // namespace

// Returns the finished workbook as text, or an empty string with the reason in error. Each branch
// makes one sheet per item, fills the sheet's own placeholders and then hands the students to
// FillRows; a failure there drops the whole export.
std::string CStudentsDlg::ExportTemplateXml(const std::string& name, std::string& error) const {
    CTemplateExportBook book;
    if (!book.Load(name, error)) return {};
    const CRok& rok = *m_pRok;
    const int nStudents = rok.m_lstZiaci.GetCount();
    const auto fillCommon = [&rok](XMLNode& sheet) {
        sheet.ReplaceTextInTree("{SCHOOL YEAR}", TemplateExportText(rok.GetSchoolYearText()));
    };
    // Both names use the same data and differ in the template loaded. The outer loop groups the
    // sheets by subject in the year's order, and lessons without seminar classes are skipped.
    if (name == "students_in_seminars" || name == "oman_attendance_report") {
        for (const CPredmet* pPredmet : rok.m_lstPredmety)
            for (const CHodina* pHodina : rok.m_lstHodiny) {
                if (pHodina->m_pPredmet != pPredmet || pHodina->m_lstSeminarTriedy.IsEmpty()) continue;
                std::string group = pHodina->m_nSeminarGroup >= 1 ? std::to_string(pHodina->m_nSeminarGroup) : "---";
                XMLNode* pSheet = book.AddSheet(TemplateExportSubjectSheetName(rok, *pPredmet) + " " + group);
                fillCommon(*pSheet);
                pSheet->ReplaceTextInTree("{subject}", TemplateExportText(pPredmet->GetName()));
                TemplateExportFillLesson(*pSheet, *pHodina);
                // The lesson's students: those who attend it, in the year's order.
                std::vector<STemplateExportItem> items;
                for (const CZiak* pZiak : rok.m_lstZiaci)
                    if (pZiak->m_lstHodiny.Contains(const_cast<CHodina*>(pHodina)))
                        items.push_back({pZiak, nullptr, {}});
                // Passing the number of items as nLast puts the final student into the template's
                // last row.
                if (!book.FillRows(*pSheet, items, static_cast<int>(items.size()), error)) return {};
            }
        // With no matching lesson the book would have no worksheet at all, and Excel cannot open
        // such a workbook, so an error is returned.
        if (book.GetSheetCount() == 0) {
            error = "There are no relevant data for this export.";
            return {};
        }
    } else if (name == "students_in_subjects") {
        for (const CPredmet* pPredmet : rok.m_lstPredmety) {
            // A subject gets a sheet when it has a lesson with seminar classes or at least one
            // student request; either is enough. One with such a lesson but no requests gets a
            // sheet without students.
            bool bSeminar = false;
            for (const CHodina* pHodina : rok.m_lstHodiny)
                bSeminar = bSeminar || (pHodina->m_pPredmet == pPredmet && !pHodina->m_lstSeminarTriedy.IsEmpty());
            for (const CZiakPredmet* pRequest : rok.m_lstZiakPredmety)
                bSeminar = bSeminar || pRequest->m_pPredmet == pPredmet;
            if (!bSeminar) continue;
            XMLNode* pSheet = book.AddSheet(TemplateExportSubjectSheetName(rok, *pPredmet));
            fillCommon(*pSheet);
            pSheet->ReplaceTextInTree("{subject}", TemplateExportText(pPredmet->GetName()));
            std::vector<STemplateExportItem> items;
            for (CZiak* pZiak : rok.m_lstZiaci)
                if (const CZiakPredmet* pRequest = pZiak->GetZiakPredmet(pPredmet, false))
                    items.push_back({pZiak, pRequest, {}});
            // Here nLast is the number of students in the year, so the last row is filled only if
            // all of them requested the subject. With 30 students and 12 requests, the copies hold
            // 2 to 12 and the last row is emptied.
            if (!book.FillRows(*pSheet, items, nStudents, error)) return {};
        }
        // The requests whose student attends no seminar group of the subject.
        XMLNode* pSheet = book.AddSheet(TranslateText("#3937"));
        fillCommon(*pSheet);
        pSheet->ReplaceTextInTree("{subject}", "Unsatisfied picks");
        std::vector<STemplateExportItem> items;
        for (const CPredmet* pPredmet : rok.m_lstPredmety)
            for (CZiak* pZiak : rok.m_lstZiaci) {
                const CZiakPredmet* pRequest = pZiak->GetZiakPredmet(pPredmet, false);
                if (!pRequest) continue;
                // Attending a lesson of the subject is not enough: it must carry a seminar group
                // number of 1 or more, otherwise the request is listed as unsatisfied.
                bool bInGroup = false;
                for (CObject* p : pZiak->m_lstHodiny) {
                    const auto* pHodina = static_cast<const CHodina*>(p);
                    bInGroup =
                        bInGroup || (pHodina && pHodina->m_pPredmet == pPredmet && pHodina->m_nSeminarGroup >= 1);
                }
                // The subject name goes to the group column through strGroup, and a student
                // appears once for each unsatisfied subject.
                if (!bInGroup) items.push_back({pZiak, pRequest, pPredmet->GetName()});
            }
        if (!book.FillRows(*pSheet, items, nStudents, error)) return {};
    } else if (name == "students_in_groups") {
        for (const CSkupina* pSkupina : rok.m_lstSkupiny) {
            XMLNode* pSheet =
                book.AddSheet((pSkupina->m_pTrieda ? pSkupina->m_pTrieda->GetShortName() : std::string()) + "-" +
                              pSkupina->GetName());
            fillCommon(*pSheet);
            pSheet->ReplaceTextInTree("{subject}", TemplateExportText(pSkupina->GetName()));
            std::vector<STemplateExportItem> items;
            for (const CZiak* pZiak : rok.m_lstZiaci)
                if (pZiak->m_lstSkupiny.Contains(const_cast<CSkupina*>(pSkupina)))
                    items.push_back({pZiak, nullptr, {}});
            if (!book.FillRows(*pSheet, items, nStudents, error)) return {};
        }
    } else {
        error = "Missing file: " + name + "\r\n\r\nPlease reinstall the application";
        return {};
    }
    return book.Write();
}
