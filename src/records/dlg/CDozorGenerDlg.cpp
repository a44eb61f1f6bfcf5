/*
 * Lets the user set the weights of the supervision-duty generator and then starts it.
 * RunDozorGenerator opens the dialog on the year's weights; the constructor takes a copy,
 * OnInitDialog shows that copy as slider positions, and OnOK turns the positions back into weights
 * and stores them in the year. WeightToPosition and PositionToWeight translate between the two
 * scales. Until OK the year's weights stay as they were, and the generator starts only after OK.
 */
#include "records/dlg/CDozorGenerDlg.h"

#include <cmath>
#include <string>

#include "engine/search/CAlgDozory.h"
#include "model/CRok.h"
#include "model/IRokServices.h"
#include "platform/MessageBox.h"
#include "platform/Translate.h"
#include "ui/CProgressDlg.h"

IMPLEMENT_DYNAMIC(CDozorGenerDlg, CMLDialog)

namespace {
/// Position 11 of a slider.
constexpr double kDozorGenerTopWeight = 100000.0;
/// Weights from this one up show at position 11 (twice the largest step below it).
constexpr double kDozorGenerTopFrom = 2000.0;

// The static initialiser runs on the first call only, so opening the dialog again does not
// register the template twice.
void RegisterDozorGenerTemplate() {
    static const bool bDone = [] {
        CDialogTemplate t;
        t.m_nId = IDD_DOZOR_GENER;
        t.m_strCaption = "#3121";
        t.m_controls.push_back({IDC_DOZOR_GENER_GROUP, EControlKind::GroupBox, "#2071"});
        // Builds controls for all kRowCount rows, two more than there are weights; OnInitDialog
        // hides the surplus.
        for (int i = 0; i < CDozorGenerDlg::kRowCount; ++i) {
            const auto row = static_cast<std::size_t>(i);
            t.m_controls.push_back({CDozorGenerDlg::kCaptionIds[row], EControlKind::Static, "", "",
                                    IDC_DOZOR_GENER_GROUP});
            t.m_controls.push_back({CDozorGenerDlg::kSliderIds[row], EControlKind::OwnerDraw, "", "",
                                    IDC_DOZOR_GENER_GROUP});
        }
        t.m_controls.push_back({IDOK, EControlKind::Button, "#3333", "", 0, DCS_DEFAULT});
        t.m_controls.push_back({IDCANCEL, EControlKind::Button, "#1007"});
        t.m_controls.push_back({IDC_DOZOR_GENER_DEFAULTS, EControlKind::Button, "#1345"});
        RegisterDialogTemplate(t);
        return true;
    }();
    (void)bDone;
}
}  // namespace

CDozorGenerDlg::CDozorGenerDlg(CDozoryKriteria* pKriteria, CWnd* pView)
    : CMLDialog(IDD_DOZOR_GENER, pView), m_pKriteria(pKriteria) {
    RegisterDozorGenerTemplate();
    // Only the weights are taken over; the captions shown in the dialog are those m_copy was
    // constructed with. A null pointer is tolerated here because OnInitDialog then ends the
    // dialog.
    if (m_pKriteria) m_copy.m_aWeights = m_pKriteria->m_aWeights;
    OnCommandHandler(IDC_DOZOR_GENER_DEFAULTS, BN_CLICKED, [this] { OnDefaults(); });
}

CDozorGenerDlg::~CDozorGenerDlg() = default;

// Looks for the step with the smallest distance. For 30 the distances to 20 and 50 are 10 and 20,
// so it shows at position 5; -30 is mirrored to -5. 1500 still lands on position 10, while 2000 is
// caught by the upper limit and gives 11.
int CDozorGenerDlg::WeightToPosition(double dWeight) {
    if (dWeight < 0.0) return -WeightToPosition(-dWeight);
    if (dWeight >= kDozorGenerTopFrom) return kStepCount;
    int nBest = 0;
    // The strict comparison keeps the lower step on a tie: 35 is 15 away from both 20 and 50 and
    // stays at position 5.
    for (int i = 1; i < kStepCount; ++i)
        if (std::fabs(kSteps[static_cast<std::size_t>(i)] - dWeight) <
            std::fabs(kSteps[static_cast<std::size_t>(nBest)] - dWeight))
            nBest = i;
    return nBest;
}

// Exact inverse of WeightToPosition only for weights that are steps themselves. A weight of 30
// shows at position 5 and comes back as 20, so OK rounds weights even on sliders nobody moved.
double CDozorGenerDlg::PositionToWeight(int nPosition) {
    if (nPosition < 0) return -PositionToWeight(-nPosition);
    // Must come before the array access: kSteps ends at index 10, and position 11 has no entry
    // there.
    if (nPosition >= kStepCount) return kDozorGenerTopWeight;
    return kSteps[static_cast<std::size_t>(nPosition)];
}

bool CDozorGenerDlg::OnInitDialog() {
    if (!m_pKriteria) {
        EndDialog(IDCANCEL);
        return false;
    }
    for (int i = 0; i < kUsedRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        GetDlgItem(kSliderIds[row])->ShowWindow(SW_SHOW);
        GetDlgItem(kCaptionIds[row])->ShowWindow(SW_SHOW);
        SetDlgItemText(kCaptionIds[row], m_copy.m_aCaptions[row]);
        CSliderCtrlEx& slider = m_sliders[row];
        slider.Attach(this, kSliderIds[row]);
        // Has to look at the range before SetRange overwrites it, since the old range decides
        // whether the existing colours are dropped.
        if (slider.GetRangeMin() != -kStepCount || slider.GetRangeMax() != kStepCount) slider.m_colorList.clear();
        slider.SetRange(-kStepCount, kStepCount);
        // The sign changes the colours only; the range stays -11 to 11 for each row. Row 0 has
        // sign -1 and gets reds on the left and grey on the right.
        const int nSign = kSignTypes[row];
        if (nSign == 1) {
            slider.AddColorRange(-kStepCount, 0, kNeutralColour, kNeutralColour);
        } else {
            slider.AddColorRange(-kStepCount, -10, RGB(192, 0, 0), RGB(255, 0, 0));
            slider.AddColorRange(-10, 0, RGB(255, 0, 0), RGB(255, 200, 200));
        }
        if (nSign == -1) {
            slider.AddColorRange(0, kStepCount, kNeutralColour, kNeutralColour);
        } else {
            slider.AddColorRange(0, 10, RGB(200, 255, 200), RGB(0, 255, 0));
            slider.AddColorRange(10, kStepCount, RGB(0, 255, 0), RGB(0, 192, 0));
        }
    }
    // Positions are set once the used sliders are attached and have their ranges.
    PositionSliders();
    for (int i = kUsedRows; i < kRowCount; ++i) {
        GetDlgItem(kSliderIds[static_cast<std::size_t>(i)])->ShowWindow(SW_HIDE);
        GetDlgItem(kCaptionIds[static_cast<std::size_t>(i)])->ShowWindow(SW_HIDE);
    }
    return CMLDialog::OnInitDialog();
}

void CDozorGenerDlg::PositionSliders() {
    for (int i = 0; i < kUsedRows; ++i)
        m_sliders[static_cast<std::size_t>(i)].SetPos(WeightToPosition(m_copy.m_aWeights[static_cast<std::size_t>(i)]));
}

// Touches only the private copy, so Cancel after Defaults still leaves the year's weights alone.
void CDozorGenerDlg::OnDefaults() {
    m_copy.SetDefaults();
    PositionSliders();
}

// Uses m_pKriteria without a check, relying on OnInitDialog having ended the dialog when it is
// null.
void CDozorGenerDlg::OnOK() {
    for (int i = 0; i < kUsedRows; ++i) {
        const auto row = static_cast<std::size_t>(i);
        m_copy.m_aWeights[row] = PositionToWeight(m_sliders[row].GetPos());
    }
    m_pKriteria->m_aWeights = m_copy.m_aWeights;
    EndDialog(IDOK);
}

namespace {

/// The generator's title text ("#3121") on its progress window.
constexpr int kDozorGenerTitleText = 3121;

// The progress window is optional: if it cannot be created, the generator runs without it. The
// callback ignores its argument, moves the bar one step per call and answers false each time.
void RunDozorGeneratorWithProgress(CRok& rok, CWnd* pView) {
    CAlgDozory generator(&rok);
    generator.ComputeCost();
    CProgressDlg progress(kDozorGenerTitleText, pView);
    const bool bShown = progress.CreateModelessWithRange(200);
    generator.Run([&](int) {
        if (bShown) {
            progress.StepIt();
            progress.PumpMessages();
        }
        return false;
    });
    if (bShown) progress.DestroyWindow();
}

}  // namespace

// If the year has no criteria object, the dialog ends with IDCANCEL and the && below keeps both
// ways of running the generator from being tried.
int RunDozorGenerator(CRok& rok, CWnd* pView) {
    CDozorGenerDlg dlg(rok.m_pDozoryKriteria.get(), pView);
    const int nResult = dlg.DoModal();
    // A year whose services run the generator themselves (a test's) keep that; otherwise the
    // generator runs here, over the year's duties and the weights just set.
    if (nResult == IDOK && !rok.GetServices().RunDozorGenerator(rok)) RunDozorGeneratorWithProgress(rok, pView);
    rok.SetModified();
    return nResult;
}
