#pragma once
// CSliderCtrlEx: a horizontal slider whose channel is painted with colour ranges, each
// a gradient over an interval of the slider's values; the thumb and the ticks are drawn
// over them. It takes over an owner-drawn control of a dialog: a click or a drag moves the
// thumb to the nearest value, the arrow, Page and Home/End keys step it.

#include <string>
#include <vector>

#include "platform/Colour.h"
#include "platform/DialogModel.h"

class CSliderCtrlEx : public IOwnerDrawControl {
public:
    /// One colour range: values low..high, a gradient from the start to the end colour.
    struct clrRange {
        int nLow = 0;
        int nHigh = 0;
        COLORREF crStart = 0;
        COLORREF crEnd = 0;
    };

    CSliderCtrlEx() = default;

    /// Takes over the dialog's control (an owner-drawn control); false when it is missing.
    bool Attach(CDialog* pDialog, int nId);

    // --- the trackbar's state -----------------------------------------------------------
    /// The range of values; the position is held inside it.
    void SetRange(int nMin, int nMax, bool bRedraw = true);
    int GetRangeMin() const { return m_nMin; }
    int GetRangeMax() const { return m_nMax; }
    int GetPos() const { return m_nPos; }
    /// The position, held inside the range.
    void SetPos(int nPos);

    // --- colour ranges ------------------------------------------------------------------
    /// Appends a range; false (nothing added) when it reaches beyond the slider's range.
    bool AddColorRange(int nLow, int nHigh, COLORREF crStart, COLORREF crEnd);
    /// The colour ranges; callers may empty them before adding others.
    std::vector<clrRange> m_colorList;
    /// Ranges that reach the slider's ends are extended to the control's edges (on).
    bool m_bExtendColours = true;
    /// Names of the values from the minimum up, drawn in a line below the channel under their
    /// ticks (the first from its tick to the right, the last up to its tick, the others
    /// centred); empty: no line. A click on a name moves the thumb to its value.
    std::vector<std::string> m_valueLabels;
    /// The height of the line of names.
    static constexpr int kLabelLineHeight = 18;
    /// The first and the last value name keep this much room to the control's edges.
    static constexpr int kLabelMargin = 4;

    /// The pixel of a value's centre in a control of that width.
    int ValueToPixel(int nValue, int nWidth) const;
    /// The value nearest to a pixel in a control of that width.
    int PixelToValue(int nX, int nWidth) const;

    // --- IOwnerDrawControl --------------------------------------------------------------
    void OnPaint(CDC& dc, const CRect& client) override;
    bool OnMouse(const CControlMouseEvent& event) override;
    bool OnKey(const CControlKeyEvent& event) override;
    CSize GetPreferredSize() const override { return {240, m_valueLabels.empty() ? 26 : 26 + kLabelLineHeight}; }

    /// Half the thumb's width: the channel starts and ends this far inside the control.
    static constexpr int kThumbHalf = 5;
    /// The notification the control sends its dialog when the user moves the thumb.
    static constexpr int kNotifyPosChanged = 0x0100;

private:
    void MoveByUser(int nPos);

    CDialogControl* m_pControl = nullptr;  ///< not owned
    int m_nMin = 0;
    int m_nMax = 100;
    int m_nPos = 0;
    bool m_bDragging = false;
};
