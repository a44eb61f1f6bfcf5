#pragma once
// CDozorGenerDlg: the fourteen weights of the supervision-duty generator on sliders
// (template 671). It edits a private copy of the year's weights and writes all of them
// back on OK; Defaults puts the copy back to the default weights. Each slider runs from
// -11 to 11 over the steps 0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000, 100000 on either side.
// RunDozorGenerator is the grid view's command 42470: the dialog, then the generator.

#include <array>

#include "records/CDozoryKriteria.h"
#include "ui/CMLDialog.h"
#include "ui/CSliderCtrlEx.h"

class CRok;

inline constexpr int IDD_DOZOR_GENER = 671;
inline constexpr int IDC_DOZOR_GENER_GROUP = 2071;
inline constexpr int IDC_DOZOR_GENER_DEFAULTS = 3;

class CDozorGenerDlg : public CMLDialog {
    DECLARE_DYNAMIC(CDozorGenerDlg)
public:
    static constexpr int kRowCount = 16;    ///< rows of the template
    static constexpr int kUsedRows = 14;    ///< rows the weights use
    static constexpr int kStepCount = 11;   ///< steps on either side of 0
    /// Slider and caption control ids of row i (from 0).
    static constexpr std::array<int, kRowCount> kSliderIds = {1765, 1766, 1767, 1768, 1769, 1770, 1771, 1772,
                                                              1773, 1774, 1775, 1776, 1777, 1778, 1779, 1780};
    static constexpr std::array<int, kRowCount> kCaptionIds = {1231, 1232, 1315, 1316, 1317, 1236, 1237, 1238,
                                                               1239, 1240, 1241, 1242, 1243, 1244, 1245, 1246};
    /// Per used row: -1 a penalty (the positive half drawn neutral), 1 a bonus (the negative
    /// half drawn neutral), 0 either.
    static constexpr std::array<int, kUsedRows> kSignTypes = {-1, -1, 0, 0, 0, 0, 1, 1, -1, 0, -1, -1, 0, 0};
    /// The weight of positions 0..10 (position 11 stands for 100000).
    static constexpr std::array<double, kStepCount> kSteps = {0, 1, 2, 5, 10, 20, 50, 100, 200, 500, 1000};
    /// Colour of the half of a slider that a row's sign leaves neutral.
    static constexpr COLORREF kNeutralColour = RGB(224, 224, 224);

    /// The year's weights (written back on OK); the view that opens the dialog.
    explicit CDozorGenerDlg(CDozoryKriteria* pKriteria, CWnd* pView = nullptr);
    ~CDozorGenerDlg() override;

    bool OnInitDialog() override;
    /// Every slider's weight into the private copy, all fourteen into the year's weights.
    void OnOK() override;
    /// The default weights in the private copy, the sliders positioned again.
    void OnDefaults();

    /// The slider position that shows a weight: the nearest step (the lower on a tie); 11 from
    /// 2000 up; negative weights mirrored.
    static int WeightToPosition(double dWeight);
    /// The weight of a slider position (-11..11).
    static double PositionToWeight(int nPosition);

    const CSliderCtrlEx& GetSlider(int nRow) const { return m_sliders[static_cast<std::size_t>(nRow)]; }
    CSliderCtrlEx& GetSlider(int nRow) { return m_sliders[static_cast<std::size_t>(nRow)]; }
    const CDozoryKriteria& GetWorkingCopy() const { return m_copy; }

private:
    void PositionSliders();

    CDozoryKriteria* m_pKriteria;  ///< the year's weights (not owned)
    CDozoryKriteria m_copy;        ///< what the dialog edits
    std::array<CSliderCtrlEx, kRowCount> m_sliders;
};

/// The grid view's command 42470: the generator dialog over the year's weights and, on OK,
/// the supervision-duty generator (through the year's services); without a generator the
/// user is told that it is not available yet. Marks the document modified whatever the
/// result. Answers the dialog's result.
int RunDozorGenerator(CRok& rok, CWnd* pView = nullptr);
