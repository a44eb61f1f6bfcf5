#pragma once
// CPuxComboBox: a combo box that reports its list opening and closing and lets its
// owner draw the closed box's current item. Private to the Qt back-end (Qt types).

#include <QComboBox>

#include <functional>

namespace pux_qt {

class CPuxComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    /// Told true when the list opens, false when it closed.
    std::function<void(bool)> m_onPopup;
    /// Paints the current item into the closed box's field; empty: Qt paints it.
    std::function<void(QPainter&, const QRect&)> m_paintCurrent;

    /// Sized to its widest item (the dialog's sizing): the layout may still narrow it down to
    /// minimumContentsLength characters; with m_bCompactHint it asks for no more than that.
    bool m_bFitsItems = false;
    bool m_bCompactHint = false;
    /// The width the dialog's template gives the box (0: none): it asks for that width.
    int m_nGivenWidth = 0;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    void showPopup() override;
    void hidePopup() override;

protected:
    void paintEvent(QPaintEvent* pEvent) override;

private:
    /// The size for minimumContentsLength characters (the height of the box's own hint).
    QSize CompactSize() const;
};

}  // namespace pux_qt
