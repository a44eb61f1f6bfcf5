/*
 * Draws one row of an item view by filling a CDrawItemStruct, whose device context wraps Qt's
 * painter, and handing it to the control's owner-draw object; the same object is asked for the
 * row's height. The control is looked up by its id on each call, so no pointer to it is kept
 * between calls. Without a control or an owner, the stock Qt delegate paints the row.
 */
#include "platform/qt/COwnerDrawDelegate.h"

#include <QPainter>

#include "platform/DialogModel.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtConvert.h"

namespace pux_qt {

void COwnerDrawDelegate::paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    CDialogControl* pControl = m_dlg.GetDlgItem(m_nId);
    IOwnerDrawControl* pOwner = pControl ? pControl->GetOwnerDraw() : nullptr;
    if (!pOwner) {
        QStyledItemDelegate::paint(pPainter, option, index);
        return;
    }
    // The inner scope ends the CQtDC before restore(), so its clean-up still falls inside the
    // saved painter state.
    pPainter->save();
    {
        CQtDC dc(*pPainter);
        // The list's own font, like the items of the lists that are not owner-drawn.
        CFont font;
        font.CreateFontIndirect(CQtDC::FontSpecOf(option.font));
        dc.SelectObject(&font);
        CDrawItemStruct item;
        item.m_nCtlId = m_nId;
        item.m_nItemId = index.row();
        item.m_nItemState = (option.state & QStyle::State_Selected ? ODS_SELECTED : 0) |
                            (option.state & QStyle::State_HasFocus ? ODS_FOCUS : 0) |
                            (option.state & QStyle::State_Enabled ? 0 : ODS_DISABLED);
        item.m_pDC = &dc;
        item.m_rcItem = FromQRect(option.rect);
        item.m_nItemData = pControl->GetItemData(index.row());
        try {
            pOwner->OnDrawItem(item);
        } catch (...) {
            // A painting fault must not leave the event loop; the item stays blank.
        }
    }
    pPainter->restore();
}

QSize COwnerDrawDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    if (CDialogControl* pControl = m_dlg.GetDlgItem(m_nId)) {
        IOwnerDrawControl* pOwner = pControl->GetOwnerDraw();
        const int nHeight = pOwner ? pOwner->OnMeasureItem(index.row()) : 0;
        // An owner's answer of 0 or less counts as no answer: 24 gives 24, 0 gives
        // GetItemHeight().
        size.setHeight(nHeight > 0 ? nHeight : pControl->GetItemHeight());
    }
    return size;
}

}  // namespace pux_qt
