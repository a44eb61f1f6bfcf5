#pragma once
// COwnerDrawDelegate: paints the items of owner-drawn combos and lists through the
// control's IOwnerDrawControl (CQtDC) and takes their heights from it. Private to
// the Qt back-end (Qt types).

#include <QStyledItemDelegate>

class CDialog;

namespace pux_qt {

class COwnerDrawDelegate : public QStyledItemDelegate {
public:
    COwnerDrawDelegate(CDialog& dlg, int nId, QObject* pParent) : QStyledItemDelegate(pParent), m_dlg(dlg), m_nId(nId) {}

    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    CDialog& m_dlg;
    int m_nId;
};

}  // namespace pux_qt
