#pragma once
// Print designs: a page layout of rectangular objects (texts with placeholders, pictures,
// frames, legends and the timetable area) that a record's printout is drawn into. A design
// is stored as "def.xml" in a folder of its own inside the designs folder; the objects'
// rectangles are millionths of the page. The design's colour and line settings are its
// CPrintTemplateColors base.

#include <memory>
#include <string>
#include <vector>

#include "model/CReportData.h"
#include "platform/CDC.h"
#include "platform/CObject.h"
#include "printing/CPrintFont.h"
#include "printing/CPrintTemplateColors.h"

class CHodina;
class CPrintTemplate;
class CRok;
class CRokObject;
class XMLNode;

/// The background value that is not painted (the built-in designs write "#FFFFFE").
inline constexpr COLORREF kPrintNoFillColor = 0xFEFFFF;
/// The format version the writer writes.
inline constexpr int kPrintDesignVersion = 20;
/// Texts with a fixed meaning: drawn as pictures, never expanded.
inline constexpr const char* kDesignRecordPicture = "{#1048:#3142}";
inline constexpr const char* kDesignClassTeacherPicture = "{#1048:Class teacher picture}";
inline constexpr const char* kDesignSchoolLogo = "{#3148:#4055}";

/// Where designs, the school logo and record pictures lie; the application sets them at start.
struct SPrintDesignFolders {
    std::string strDesigns;   ///< the designs folder, with a trailing "/"
    std::string strLogo;      ///< the school logo's full path; empty: the general designs folder's
                              ///< "SchoolLogo.png", else "SchoolLogo_template.png"
    std::string strPictures;  ///< the folder of record pictures
};
SPrintDesignFolders& PrintDesignFolders();
/// The school logo's full path; empty when there is none.
std::string GetPrintDesignLogoPath();

/// The resize frame of an object while the preview edits the design.
struct SObjTracker {
    CRect m_rcPage;  ///< the object's rectangle in page units
    bool m_bSelected = false;
};

/// One object of a design.
class CPrintTemplateObj : public CObject {
public:
    CPrintTemplateObj();
    ~CPrintTemplateObj() override;
    CPrintTemplateObj(const CPrintTemplateObj&) = delete;
    CPrintTemplateObj& operator=(const CPrintTemplateObj&) = delete;

    std::string m_strBmp;  ///< picture file in the design's folder; empty: none
    std::string m_text;    ///< text with placeholders (stored form)
    int m_nTyp = 0;        ///< 0 timetable area, 1 text or picture, 3 legend
    CRect m_rect;          ///< millionths of the page
    CRect m_rectPage;      ///< the page in device units, set before each drawing
    std::unique_ptr<SObjTracker> m_pTracker;
    bool m_bSelected = false;
    CPrintTemplate* m_pTemplate = nullptr;
    int m_align = 0;         ///< position code of the text (0 middle ... 8 right)
    int m_LegendaType = -1;  ///< -1: not a legend
    int m_bUseColors = 0;
    int m_bUsePictures = 0;
    int m_nColumns = 1;
    int m_bAutoFont = 0;
    int m_bOnTop = 0;  ///< not drawn by the design's drawing pass
    CPrintFont m_font;
    CPrintFont m_fontHeader;
    CPrintFont m_fontFooter;
    COLORREF m_bgColor = kPrintNoFillColor;
    COLORREF m_fontColor = 0x300C00;
    COLORREF m_lineColor = 0;
    int m_lineTop = 0, m_lineBottom = 0, m_lineLeft = 0, m_lineRight = 0;
    int m_lineMiddle = 0;  ///< 1-3 horizontal, 4-6 and 7-9 diagonals, 10-12 ellipse
    CRect m_Padding;       ///< text margins in percent; -1: the default margin
    /// A legend's table layout ("Reportdata"); null for other objects.
    std::unique_ptr<CReportData> m_pReportData;

    /// The rectangle in device units on the current page.
    CRect GetRectOnPage() const;
    /// Sets the rectangle from one in device units on the current page (as a drag in the
    /// preview leaves it), rounded to millionths of the page.
    void SetRectOnPage(const CRect& rect);
    /// The main font at its size on the current page (the program's face when it has none);
    /// a negative ratio is made positive and stored back.
    FontSpec CreateTextFont();

    virtual void Draw(CDC& dc, CRokObject* pRecord);
    /// A legend's records for the printed record: the subjects (kind 0), teachers (3), rooms
    /// (2) or lessons (8) of its lessons, each once, by short name and name.
    /// Lessons grouped by subject (a lesson legend with "Group by subject"): one row a subject
    /// (its first lesson), in the order the subjects come, the others in groups.
    std::vector<const CRokObject*> CollectLegendRecords(const CRokObject* pRecord) const;
    /// The lessons of each row of a lesson legend (the row's own lesson, or its subject's
    /// lessons when grouped), in the order of the rows.
    std::vector<std::vector<CHodina*>> CollectLegendLessonGroups(const CRokObject* pRecord) const;
    /// Whether a lesson legend combines the lessons of each subject.
    bool IsLegendGroupedBySubject() const;
    /// A legend: its table layout over its records, in its three fonts, in its rectangle.
    void DrawLegend(CDC& dc, CRokObject* pRecord);
    void DrawPicture(CDC& dc);
    void DrawBorderLines(CDC& dc, const CRect& r);
    void DrawLine(CDC& dc, int nStyle, int x1, int y1, int x2, int y2);
    void DrawMiddleLine(CDC& dc, const CRect& r);
    void UpdateTracker();
    virtual void ExchangeXml(XMLNode& node, bool bWrite);
    virtual void AfterXmlLoad() {}

    // --- placeholders ------------------------------------------------------------------------
    /// The text with every placeholder replaced for the record.
    std::string ExpandText(const CRokObject* pRecord) const;
    /// The text with placeholders in their translated form.
    std::string GetDisplayText() const;
    /// Stores a display text, turning translated names back into text ids.
    void SetTextFromDisplay(const std::string& text);
};

/// The text a lesson legend prints in a column for a group of lessons (one lesson, or the
/// lessons of one subject) of the printed record; empty when the column is no lesson text.
std::string LegendLessonText(CRokObject* pRecord, const std::vector<CHodina*>& group, int nId);

/// One design.
class CPrintTemplate : public CObject, public CPrintTemplateColors {
public:
    CPrintTemplate();
    ~CPrintTemplate() override;
    CPrintTemplate(const CPrintTemplate&) = delete;
    CPrintTemplate& operator=(const CPrintTemplate&) = delete;

    CRokObject* m_pRecord = nullptr;
    bool m_bModified = false;
    int m_nVersion = 0;
    bool m_bDesignMode = false;  ///< the preview shows resize frames (memory only)
    bool m_bHasPreview = false;  ///< drawn into a preview (trackers are kept up to date)
    CRok* m_pRok = nullptr;
    std::vector<std::unique_ptr<CPrintTemplateObj>> m_objects;  ///< drawing order
    std::string m_strName;
    CRect m_rectPage;
    int m_bRtl = 0;
    int m_nDeviceDpi = 600;  ///< device pixels per inch of the page drawn (line widths)

    /// Appends an object owned by the design.
    CPrintTemplateObj* AddObject(std::unique_ptr<CPrintTemplateObj> pObj);
    /// The timetable area, a title and a subtitle.
    void AddDefaultObjects();
    /// The first timetable area (type 0), or null.
    CPrintTemplateObj* FindTimetableArea() const;

    std::string GetFilePath() const;
    /// The file's text (declaration, "<>" root, CR LF line ends).
    std::string WriteXmlText() const;
    /// Writes def.xml; false (the design unchanged on disk) when the file cannot be written.
    bool WritePrintDesignXml(std::string* pError = nullptr) const;
    /// Reads the design's file; false when it is missing (message "#3154") or does not parse.
    bool LoadPrintDesignXml();
    /// Reads a design from file bytes; false when they do not parse.
    bool LoadFromXmlText(const std::string& bytes);

    void DrawObjects(CDC& dc, CRokObject* pRecord, const CRect& rcPage);
};

bool IsBuiltInPrintDesignName(const std::string& name);
bool IsInternalTablePrintDesignName(const std::string& name);
/// Integer value of a design file: "%u"/"%lu" style, so "-842150451" gives 0xCDCDCDCD.
int ParseDesignInt(const std::string& text);
/// "#RRGGBB" to COLORREF (red in the low byte); 0 for a text shorter than 7 or without "#".
COLORREF ParseDesignColor(const std::string& text);
/// The property of the record that a placeholder field names: a built-in column text id
/// ("#1635" name) or a custom field name; empty when it has none.
std::string GetDesignFieldText(const CRokObject& record, const std::string& field);
/// Splits "caption:field" into the caption text id (or empty) and the field.
void SplitDesignPlaceholder(const std::string& body, std::string& caption, std::string& field);

/// The list text of the standard design (records without a design of their own).
inline constexpr const char* kStandardDesignName = "Standard design";
/// The designs in the designs folder: every sub-folder but "general" and "internal_..." ones,
/// sorted by name.
std::vector<std::string> ListPrintDesigns();
/// The records of the record's kind in its year (classes, teachers, rooms or subjects).
std::vector<CRokObject*> PrintDesignKindRecords(const CRokObject& record);
/// Every class, teacher, room and subject assigned the design (every one for an empty name)
/// loses its assignment for every print kind.
void ClearPrintDesignName(CRok& rok, const std::string& name);
/// Reads a design from its folder without telling the user; null when it cannot be read.
std::unique_ptr<CPrintTemplate> LoadPrintDesignQuietly(const std::string& name);

/// Why a name cannot be given to a new design: "#3173" for a name that is no plain folder name or
/// that of a design coming with the program, kPrintDesignExistsText for a design there already;
/// empty when it can.
inline constexpr const char* kPrintDesignExistsText = "A design of this name exists already.";
std::string CheckNewPrintDesignName(const std::string& name);
/// Copies every file of a design's folder into the folder of another name (created); false and
/// the reason when a file cannot be written.
bool CopyPrintDesignFolder(const std::string& from, const std::string& to, std::string* pError = nullptr);
/// Writes the design under a new name: the files of its folder are copied to the new folder and
/// its file written there with the new name. The design itself keeps its name.
bool SavePrintDesignAs(CPrintTemplate& design, const std::string& name, std::string* pError = nullptr);
/// Whether a file is a picture the designs can print: it opens and begins as a PNG, JPEG, BMP or
/// GIF file does.
bool IsPrintDesignPictureFile(const std::string& path);
/// Copies a picture file into the design's own folder (so the design keeps everything it prints)
/// and gives its file name there; a file already in that folder is not copied. False with the
/// reason when the file is no readable picture or cannot be copied; nothing is changed then.
bool CopyPictureIntoPrintDesign(const std::string& design, const std::string& source, std::string& name,
                                std::string* pError = nullptr);
