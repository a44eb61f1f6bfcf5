#pragma once
// CViacHodinDlg: up to ten lessons made in one go from a table. Each row names a class, a
// group, a teacher, a subject, a count per week, a length, the home-room and shared-room
// flags and rooms; OK makes a lesson of every complete row. The rows can be saved under a
// name as a variant and loaded again; the variants live in "lvar.dat" beside the settings.
// CVarNameDlg asks for a variant's name.

#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/CFastObList.h"
#include "platform/CObject.h"
#include "ui/CMLDialog.h"

class CArchive;
class CHodina;
class CRok;
class CTrieda;
class CUcitel;

/// One row of the table: what one lesson is made of (names, not records).
class CPopisHodiny : public CObject {
    DECLARE_DYNCREATE(CPopisHodiny)
public:
    std::vector<std::string> m_ucitelia;  ///< teacher names (the first is used)
    std::vector<std::string> m_triedy;    ///< class names (the first is used)
    std::vector<std::string> m_skupiny;   ///< group names (the first is used)
    std::string m_strPredmet;             ///< subject name
    int m_nCount = 0;                     ///< lessons per week
    int m_nLength = 0;                    ///< length in periods minus 1 (-1 none chosen)
    int m_bHome = 0;                      ///< the first room slot takes "*home"
    int m_bShared = 0;                    ///< the first room slot takes "*shared"
    std::vector<std::string> m_ucebne;    ///< room names or short names of the first slot

    /// Fills the row from an existing lesson.
    void FromHodina(const CHodina& hodina);
    /// Empties the count, length, flags and the teacher, class and group lists.
    void Reset();
    /// The row's part of "lvar.dat" (version 1).
    void Serialize(CArchive& ar) override;
};

/// A saved set of rows.
class CVariantaHodin : public CObject {
    DECLARE_DYNCREATE(CVariantaHodin)
public:
    CVariantaHodin() { Reset(); }
    void Reset();
    /// Version 2 (with the row count); version 1 reads as ten rows.
    void Serialize(CArchive& ar) override;

    std::string m_strName;
    std::array<CPopisHodiny, 10> m_rows;
    int m_nRowCount = 10;
};

using CVariantList = std::vector<std::unique_ptr<CVariantaHodin>>;

/// "lvar.dat" beside the settings file.
std::filesystem::path GetLessonVariantsPath();
/// Writes the variants to the file (errors are swallowed: false).
bool SaveLessonVariants(const CVariantList& variants, const std::filesystem::path& path);
/// Reads the variants; a missing or damaged file leaves what was read so far.
void LoadLessonVariants(CVariantList& variants, const std::filesystem::path& path);
/// The archive form of the variant list alone (file version, then the object list).
void SerializeLessonVariants(CArchive& ar, CVariantList& variants);

inline constexpr int IDD_VIAC_HODIN = 391;
inline constexpr int IDC_VH_VARIANTS = 1300;
inline constexpr int IDC_VH_ROWS = 1301;
inline constexpr int IDC_VH_SAVE = 1474;
inline constexpr int kViacHodinRows = 10;
/// Control ids of row r: column base + r.
inline constexpr int kVhClass = 4000, kVhGroup = 5000, kVhTeacher = 6000, kVhSubject = 7000, kVhCount = 8000,
                     kVhLength = 9000, kVhHome = 10000, kVhShared = 11000, kVhRooms = 12000;

class CViacHodinDlg : public CMLDialog {
    DECLARE_DYNAMIC(CViacHodinDlg)
public:
    CViacHodinDlg(CRok* pRok, CUcitel* pUcitel, CTrieda* pTrieda, CWnd* pParent = nullptr);
    ~CViacHodinDlg() override;

    bool OnInitDialog() override;
    /// Checks every row ("#2730"), then makes a lesson of each complete row.
    void OnOK() override;

    void ReadRow(int r);
    void WriteRow(int r);
    void FillGroups(int r);
    void ShowRows();
    void ApplyPresets();
    void OnRowCount();
    void OnClassChanged(int r);
    /// With Shift held: the control's choice (or check) goes to the same column of every row below.
    void OnCopyDown(int nId);
    void OnPickRooms(int r);
    void OnLoadVariant();
    void OnSaveVariant();
    /// The first row (from 0) that has a later combo box without a choice, or -1.
    int FindIncompleteRow() const;

    CRok* m_pRok;
    int m_nRowCount = kViacHodinRows;
    CUcitel* m_pUcitel;
    CTrieda* m_pTrieda;
    CFastDObList m_lstInitial;  ///< CPopisHodiny rows given by the caller (owned)
    std::array<CPopisHodiny, kViacHodinRows> m_rows;
    CVariantList m_variants;
    std::filesystem::path m_variantsPath;  ///< where the variants are kept
};

inline constexpr int IDD_VAR_NAME = 392;
inline constexpr int IDC_VN_NAME = 1300;

class CVarNameDlg : public CMLDialog {
    DECLARE_DYNAMIC(CVarNameDlg)
public:
    explicit CVarNameDlg(std::vector<std::string> names, CWnd* pParent = nullptr);
    bool OnInitDialog() override;
    void OnOK() override;

    std::vector<std::string> m_names;
    std::string m_strName;
};
