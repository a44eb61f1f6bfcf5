#pragma once
// The installation's example timetables: the "demos" folder of the program folder in three
// panes (the demo files with the advanced ones, the international ones by country folder,
// the tutorial files), and the dialog that lists them and opens the chosen one.

#include <string>
#include <vector>

#include "ui/CMLDialog.h"

/// One listed file.
struct SDemoFile {
    int m_nKind = 0;         ///< 0 demo files, 1 international, 2 tutorial
    std::string m_strShown;  ///< the name as listed ("country/file.pux" inside a country folder)
    std::string m_strPath;   ///< the full path it opens from
    bool m_bOpens = false;   ///< a timetable (".pux" after at least one character)
};

/// Every listed file of the three panes, each pane in the order of its folders (demos, then
/// demos/advanced; international with its sub-folders at any depth; tutorial). Entries are
/// sorted by name within a folder; "Demo files description.txt" is never listed. A missing
/// folder lists nothing.
std::vector<SDemoFile> ListDemoFiles(const std::string& programFolder);

inline constexpr int IDD_DEMO_FILES = 63236;
inline constexpr int IDC_DEMO_FILES_LIST = 41187;

/// The demo files as one list under the panes' captions; OK or a double click on a
/// timetable chooses it (GetChosenPath).
class CDemoFilesDlg : public CMLDialog {
public:
    explicit CDemoFilesDlg(std::vector<SDemoFile> files, CWnd* pParent = nullptr);

    bool OnInitDialog() override;
    void OnOK() override;
    const std::string& GetChosenPath() const { return m_strChosen; }

private:
    std::vector<SDemoFile> m_files;
    std::vector<int> m_rows;  ///< list row -> file index, -1 for a caption row
    std::string m_strChosen;
};
