// The window of a dialog of the control model: automatic layout, widgets kept in
// step with the model both ways, user actions routed to the dialog's handlers.

#include "platform/qt/QtDialogWindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSplitter>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <set>

#include "platform/Translate.h"
#include "platform/qt/COwnerDrawDelegate.h"
#include "platform/qt/COwnerDrawWidget.h"
#include "platform/qt/CPuxComboBox.h"
#include "platform/qt/CQtDC.h"
#include "platform/qt/QtConvert.h"
#include "platform/qt/QtInput.h"
#include "platform/qt/QtTaskDialog.h"

namespace pux_qt {

namespace {

/// How often the window looks for due dialog timers.
constexpr int kDialogTimerPollMs = 50;

constexpr int kHelpId = 9;
constexpr const char* kIdProperty = "puxControlId";

bool IsFieldKind(EControlKind kind) {
    return kind == EControlKind::Edit || kind == EControlKind::ComboBox || kind == EControlKind::DropDownList ||
           kind == EControlKind::ListBox || kind == EControlKind::OwnerDraw;
}

/// The widest a drop-down list whose width the template leaves open grows to its items: the
/// dialog's width less its margins where the template gives one, else half the screen's.
int DropDownListWidthCap(const CSize& dialogSize) {
    if (dialogSize.cx > 0) return std::max(120, dialogSize.cx - 40);
    const QScreen* pScreen = QGuiApplication::primaryScreen();
    return std::max(360, (pScreen ? pScreen->availableGeometry().width() : 1024) / 2);
}

/// The width the open list of a combo box needs to show its widest item whole.
int ComboItemsWidth(QComboBox& combo) {
    QAbstractItemView* pView = combo.view();
    int nWidth = pView->sizeHintForColumn(0) + 2 * pView->frameWidth() + 8;
    if (combo.count() > combo.maxVisibleItems()) nWidth += pView->verticalScrollBar()->sizeHint().width();
    const QScreen* pScreen = combo.screen();
    return pScreen ? std::min(nWidth, pScreen->availableGeometry().width()) : nWidth;
}

bool IsMultiline(const CDialogControl& control) {
    return control.GetKind() == EControlKind::Edit && (control.GetStyle() & DCS_MULTILINE);
}

/// The text a static, button or frame shows: translated unless the control says not to.
QString ShownText(const CDialogControl& control) {
    const std::string text = control.GetWindowText();
    return ToQString(control.GetStyle() & DCS_NOTRANSLATE ? text : TranslateText(text));
}

/// A text with "&" marks as a label without a buddy shows it: "&&" is "&", a single "&" goes.
QString StripMnemonics(const QString& text) {
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return out;
}


/// Multi-line edits show LF; the model keeps the line ends it was given.
QString ToEditorText(const std::string& text) {
    QString s = ToQString(text);
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

Qt::Alignment TextAlignment(unsigned style) {
    if (style & DCS_CENTER) return Qt::AlignHCenter | Qt::AlignVCenter;
    if (style & DCS_RIGHTALIGN) return Qt::AlignRight | Qt::AlignVCenter;
    return Qt::AlignLeft | Qt::AlignVCenter;
}

/// What a link shows: "?" for a help topic, an address without its "mailto:".
QString LinkDisplayText(const QString& text) {
    if (text.startsWith(QLatin1Char('?'))) return QStringLiteral("?");
    if (text.startsWith(QStringLiteral("mailto:"))) return text.mid(7);
    return text;
}

}  // namespace

// --- construction --------------------------------------------------------------------------------

CQtDialogWindow::CQtDialogWindow(CDialog& dlg, QWidget* pParent, bool bModal)
    : QDialog(pParent), m_dlg(dlg), m_bModal(bModal) {
    setObjectName(QStringLiteral("dialog%1").arg(dlg.GetTemplateId()));
    setSizeGripEnabled(true);
    setModal(bModal);
    CDialogModel& model = m_dlg.GetModel();
    m_pPreviousListener = model.GetListener();
    model.SetListener(this);
    Build();
    qApp->installEventFilter(this);
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* pNow) {
        if (m_nSyncing || m_bFinished || !pNow || !OwnsWidget(pNow)) return;
        const int nId = ControlIdOf(pNow);
        if (nId > 0 && nId != m_dlg.GetModel().GetFocusId()) Act(nId, [&]() { m_dlg.UserFocus(nId); });
    });
    // The dialog's own timers tick on this thread through the model.
    auto* pTimer = new QTimer(this);
    connect(pTimer, &QTimer::timeout, this, [this]() {
        if (!m_bFinished && !m_nActing) Act(0, [&]() { m_dlg.FireDueTimers(); });
    });
    pTimer->start(kDialogTimerPollMs);
}

CQtDialogWindow::~CQtDialogWindow() { Detach(); }

bool CQtDialogWindow::OwnsWidget(const QWidget* pWidget) const {
    // A window of its own owns what it holds; an embedded one what lies inside it.
    return isWindow() ? pWidget->window() == this : (pWidget == this || isAncestorOf(pWidget));
}

void CQtDialogWindow::Detach() {
    if (qApp) qApp->removeEventFilter(this);
    disconnect(m_focusConnection);
    if (m_dlg.GetModel().GetListener() == this) m_dlg.GetModel().SetListener(m_pPreviousListener);
    m_bFinished = true;
}

CQtDialogWindow::View* CQtDialogWindow::FindView(int nId) {
    const CDialogControl* pControl = m_dlg.GetDlgItem(nId);
    auto it = pControl ? m_views.find(pControl) : m_views.end();
    return it == m_views.end() ? nullptr : &it->second;
}

const CQtDialogWindow::View* CQtDialogWindow::FindView(int nId) const {
    const CDialogControl* pControl = m_dlg.GetDlgItem(nId);
    auto it = pControl ? m_views.find(pControl) : m_views.end();
    return it == m_views.end() ? nullptr : &it->second;
}

QWidget* CQtDialogWindow::GetControlWidget(int nId) const {
    const View* pView = FindView(nId);
    return pView ? pView->pWidget : nullptr;
}

int CQtDialogWindow::ControlIdOf(QWidget* pWidget) const {
    for (QWidget* p = pWidget; p && p != this; p = p->parentWidget()) {
        const QVariant id = p->property(kIdProperty);
        if (id.isValid()) return id.toInt();
    }
    return 0;
}

bool CQtDialogWindow::IsBottomButton(const CDialogControl& control) const {
    const int nId = control.GetDlgCtrlID();
    return control.GetKind() == EControlKind::Button && EffectiveGroup(control) == 0 &&
           (nId == IDOK || nId == IDCANCEL || nId == kHelpId);
}

int CQtDialogWindow::EffectiveGroup(const CDialogControl& control) const {
    std::set<int> seen{control.GetDlgCtrlID()};
    for (int nGroup = control.GetGroup(); nGroup != 0;) {
        const CDialogControl* pGroup = m_dlg.GetDlgItem(nGroup);
        if (!pGroup || pGroup->GetKind() != EControlKind::GroupBox || !seen.insert(nGroup).second) return 0;
        nGroup = pGroup->GetGroup();
    }
    return control.GetGroup();
}

int CQtDialogWindow::FitDropDownsWidth(int nWidth) {
    // Drop-down lists sized to their items widen the dialog up to the screen's width (at most
    // the smallest screen's, 1024): past that they share the width the dialog has without them.
    std::vector<CPuxComboBox*> combos;
    for (CPuxComboBox* pCombo : findChildren<CPuxComboBox*>())
        if (pCombo->m_bFitsItems) combos.push_back(pCombo);
    if (combos.empty()) return nWidth;
    const QScreen* pScreen = screen() ? screen() : QGuiApplication::primaryScreen();
    const int nLimit = std::min(1024, pScreen ? pScreen->availableGeometry().width() : 1024);
    if (nWidth <= nLimit) return nWidth;
    // The window is not shown yet: the widgets' cached sizes and every layout's (nested ones
    // too) are dropped by hand.
    const std::function<void(QLayout*)> invalidateLayout = [&invalidateLayout](QLayout* pLayout) {
        for (int i = 0; i < pLayout->count(); ++i)
            if (QLayout* pInner = pLayout->itemAt(i)->layout()) invalidateLayout(pInner);
        pLayout->invalidate();
    };
    const auto invalidate = [this, &combos, &invalidateLayout](bool bCompact) {
        for (CPuxComboBox* pCombo : combos) {
            pCombo->m_bCompactHint = bCompact;
            for (QWidget* p = pCombo; p && p != this; p = p->parentWidget()) p->updateGeometry();
        }
        for (QWidget* p : findChildren<QWidget*>())
            if (p->layout()) invalidateLayout(p->layout());
        if (layout()) invalidateLayout(layout());
    };
    invalidate(true);
    const int nCompact = sizeHint().width();
    invalidate(false);
    return std::max(nCompact, nLimit);
}

bool CQtDialogWindow::ExpandsVertically(const CDialogControl& control, int nDepth) const {
    switch (control.GetKind()) {
    case EControlKind::ListBox: return true;
    case EControlKind::Edit: return IsMultiline(control);
    case EControlKind::OwnerDraw: {
        IOwnerDrawControl* pOwner = control.GetOwnerDraw();
        const CSize preferred = pOwner ? pOwner->GetPreferredSize() : CSize();
        return preferred.cx <= 0 || preferred.cy <= 0;
    }
    case EControlKind::GroupBox:
        if (nDepth > 16) return false;
        for (const auto& pChild : m_dlg.GetModel().GetControls())
            if (pChild.get() != &control && EffectiveGroup(*pChild) == control.GetDlgCtrlID() &&
                pChild->IsWindowVisible() && ExpandsVertically(*pChild, nDepth + 1))
                return true;
        return false;
    default: return false;
    }
}

CQtDialogWindow::Container& CQtDialogWindow::ContainerOf(const CDialogControl& control) {
    auto it = m_containers.find(EffectiveGroup(control));
    return it != m_containers.end() ? it->second : m_containers[0];
}

void CQtDialogWindow::Build() {
    auto& controls = m_dlg.GetModel().GetControls();
    m_pMainLayout = new QVBoxLayout(this);
    auto* pBody = new QGridLayout;
    pBody->setColumnStretch(1, 1);
    m_containers[0] = Container{pBody};
    m_pBodyColumns = new QHBoxLayout;
    if (const SDialogPaneSplit* pSplit = FindDialogPaneSplit(&m_dlg)) {
        m_split = *pSplit;
        m_pColumnSplitter = new QSplitter(Qt::Horizontal);
        m_pColumnSplitter->setObjectName(QStringLiteral("columnSplitter"));
        m_pColumnSplitter->setChildrenCollapsible(false);
        m_pBodyColumns->addWidget(m_pColumnSplitter, 1);
    }
    if (!m_pColumnSplitter) InferTemplateColumns();
    AddBodyColumn(pBody);
    if (m_pColumnSplitter && m_split.m_nFirstPaneId != 0 && m_dlg.GetDlgItem(m_split.m_nFirstPaneId)) {
        // The controls before the first pane fill rows across the whole width; the body's
        // grid takes over at that pane.
        m_pHead = new QWidget;
        m_pHead->setObjectName(QStringLiteral("paneHead"));
        auto* pHeadGrid = new QGridLayout(m_pHead);
        pHeadGrid->setContentsMargins(0, 0, 0, 0);
        pHeadGrid->setColumnStretch(1, 1);
        m_containers[0] = Container{pHeadGrid};
        m_pHeadBody = pBody;
        m_pMainLayout->addWidget(m_pHead, 0);
    }
    m_pMainLayout->addLayout(m_pBodyColumns, 1);

    // Frames first, so that controls listed before their frame find it.
    for (const auto& pControl : controls)
        if (pControl->GetKind() == EControlKind::GroupBox && !m_containers.count(pControl->GetDlgCtrlID())) {
            QWidget* pBox = CreateWidget(*pControl);
            auto* pGrid = new QGridLayout(pBox);
            pGrid->setColumnStretch(1, 1);
            m_containers[pControl->GetDlgCtrlID()] = Container{pGrid};
            m_views[pControl.get()] = View{pControl.get(), pBox, nullptr, false};
        }
    // Which containers have labelled rows (their check boxes then line up with the fields).
    for (std::size_t i = 0; i < controls.size(); ++i) {
        const CDialogControl& c = *controls[i];
        const CDialogControl* pNext = i + 1 < controls.size() ? controls[i + 1].get() : nullptr;
        const bool bStaticLabel = c.GetKind() == EControlKind::Static && !c.GetOwnerDraw() && pNext &&
                                  IsFieldKind(pNext->GetKind()) &&
                                  pNext->GetLabel().empty() && EffectiveGroup(*pNext) == EffectiveGroup(c);
        if ((!c.GetLabel().empty() && !IsBottomButton(c)) || bStaticLabel) ContainerOf(c).bHasLabels = true;
    }
    QLabel* pPendingLabel = nullptr;
    for (std::size_t i = 0; i < controls.size(); ++i)
        PlaceControl(*controls[i], i + 1 < controls.size() ? controls[i + 1].get() : nullptr, pPendingLabel);

    // The button row: Help at the left, OK and Cancel at the right.
    m_pBottomRow = new QHBoxLayout;
    const auto addBottom = [&](int nId) {
        View* pView = FindView(nId);
        if (pView && pView->bBottom) m_pBottomRow->addWidget(pView->pWidget);
    };
    addBottom(kHelpId);
    m_pBottomRow->addStretch(1);
    addBottom(IDOK);
    addBottom(IDCANCEL);
    m_pMainLayout->addLayout(m_pBottomRow);

    AlignLabelColumns();
    m_bLabelsAligned = true;

    // Without a control that takes extra height, the extra height goes below the body.
    if (!m_containers[0].bStretches && !m_bInFoot)
        m_containers[0].pGrid->setRowStretch(m_containers[0].pGrid->rowCount(), 1);

    for (auto& entry : m_views)
        SyncView(entry.second, DCC_TEXT | DCC_CHECK | DCC_ITEMS | DCC_SELECTION | DCC_VISIBLE | DCC_ENABLED | DCC_STYLE);
    SyncControl(0, DCC_CAPTION | DCC_LAYOUT);
    // The fields' widths are known once they hold their items and texts.
    AlignHeadingRows();
    UpdateTabOrder();

    if (m_pHead && m_split.m_nPanesTop > 0) {
        // The panes start no higher than asked: the rows above them take the height left.
        const int nAbove = m_pMainLayout->contentsMargins().top() + m_pMainLayout->spacing();
        m_pHead->setMinimumHeight(std::max(0, m_split.m_nPanesTop - nAbove));
        auto* pHeadGrid = static_cast<QGridLayout*>(m_pHead->layout());
        pHeadGrid->setRowStretch(pHeadGrid->rowCount(), 1);
    }
    const QSize hint = sizeHint();
    const CSize modelSize = m_dlg.GetModel().GetSize();
    // Columns that share the width get what their fields ask for (a long rule name chosen in a
    // column beside a narrow one), within the screen and 1024 pixels across.
    const QScreen* pShownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    const int nShares =
        std::min(ColumnSharesWidth(), std::min(1024, pShownOn ? pShownOn->availableGeometry().width() : 1024));
    resize(std::max({FitDropDownsWidth(hint.width()), nShares, 360, modelSize.cx}),
           std::max(hint.height(), modelSize.cy));
    // The bars where the dialog asked for them (the shares of the splitters' room).
    const auto place = [](QSplitter* pSplitter, double dShare) {
        if (!pSplitter || pSplitter->count() != 2 || !(dShare > 0.0 && dShare < 1.0)) return;
        pSplitter->setSizes({static_cast<int>(dShare * 10000), static_cast<int>((1.0 - dShare) * 10000)});
    };
    place(m_pColumnSplitter, m_split.m_dColumns);
    place(m_pRowSplitter, m_split.m_dRows);
    SyncFocus();
}

void CQtDialogWindow::AlignHeadingRows() {
    const auto placeOf = [](QGridLayout* pGrid, QLayout* pLayout, int& nRow, int& nColumn, int& nSpan) {
        int nRowSpan = 0;
        const int nIndex = pGrid->indexOf(pLayout);
        if (nIndex < 0) return false;
        pGrid->getItemPosition(nIndex, &nRow, &nColumn, &nRowSpan, &nSpan);
        return true;
    };
    for (auto& entry : m_containers) {
        Container& box = entry.second;
        for (QHBoxLayout* pHeadings : box.headingRows) {
            int nRow = 0, nColumn = 0, nSpan = 0;
            if (!placeOf(box.pGrid, pHeadings, nRow, nColumn, nSpan)) continue;
            int nParts = pHeadings->count() - 1;  // the row's last item is its stretch
            // The rows of fields right below, alike (as many parts, the same cell): as many
            // parts as the headings, or one more, their title, when they take the whole row.
            std::vector<QHBoxLayout*> rows;
            int nRowsColumn = -1, nRowsSpan = 0, nRowsParts = -1;
            for (int r = nRow + 1; r < box.pGrid->rowCount(); ++r) {
                QLayoutItem* pItem = box.pGrid->itemAtPosition(r, box.pGrid->columnCount() - 1);
                auto* pRow = pItem ? qobject_cast<QHBoxLayout*>(pItem->layout()) : nullptr;
                int nAt = 0, nColumnAt = 0, nSpanAt = 0;
                if (!pRow || !placeOf(box.pGrid, pRow, nAt, nColumnAt, nSpanAt)) break;
                const int nPartsAt = pRow->count() - 1;
                if (nRowsParts < 0 && nPartsAt != nParts && !(nPartsAt == nParts + 1 && nColumnAt == 0 && nSpanAt == 2))
                    break;
                if (nRowsParts >= 0 && (nPartsAt != nRowsParts || nColumnAt != nRowsColumn || nSpanAt != nRowsSpan)) break;
                nRowsColumn = nColumnAt;
                nRowsSpan = nSpanAt;
                nRowsParts = nPartsAt;
                rows.push_back(pRow);
            }
            if (rows.empty()) continue;
            // Over fields that take the whole row (they have no labels) the headings take it too,
            // with an empty part over the rows' titles.
            if (nRowsColumn == 0 && nRowsSpan == 2 && nColumn == 1 && !box.pGrid->itemAtPosition(nRow, 0)) {
                box.pGrid->removeItem(pHeadings);
                box.pGrid->addLayout(pHeadings, nRow, 0, 1, 2);
                box.fieldColumnItems.erase(
                    std::remove(box.fieldColumnItems.begin(), box.fieldColumnItems.end(), pHeadings),
                    box.fieldColumnItems.end());
                nColumn = 0;
                nSpan = 2;
                if (nRowsParts == nParts + 1) {
                    pHeadings->insertWidget(0, new QLabel);
                    ++nParts;
                }
            }
            if (nColumn != nRowsColumn || nSpan != nRowsSpan || nParts != nRowsParts) continue;
            for (int i = 0; i <= nParts; ++i) {
                pHeadings->setStretch(i, rows.front()->stretch(i));
                if (i == nParts) break;
                QWidget* pHeading = pHeadings->itemAt(i)->widget();
                int nWidth = pHeading ? pHeading->sizeHint().width() : 0;
                for (QHBoxLayout* pRow : rows)
                    if (QWidget* pField = pRow->itemAt(i)->widget()) nWidth = std::max(nWidth, pField->sizeHint().width());
                if (pHeading) pHeading->setMinimumWidth(nWidth);
                for (QHBoxLayout* pRow : rows)
                    if (QWidget* pField = pRow->itemAt(i)->widget()) pField->setMinimumWidth(nWidth);
            }
        }
    }
}

void CQtDialogWindow::AlignLabelColumns() {
    // The left inset of each frame's grid against the body, frames nested in frames adding up.
    std::map<int, int> insets{{0, 0}};
    const std::function<int(int, int)> insetOf = [&](int nGroup, int nDepth) -> int {
        if (auto it = insets.find(nGroup); it != insets.end()) return it->second;
        const CDialogControl* pGroup = m_dlg.GetDlgItem(nGroup);
        auto view = pGroup ? m_views.find(pGroup) : m_views.end();
        if (!pGroup || view == m_views.end() || nDepth > 16) return insets[nGroup] = 0;
        QWidget* pBox = view->second.pWidget;
        pBox->ensurePolished();
        const int nOwn = pBox->contentsMargins().left() + m_containers[nGroup].pGrid->contentsMargins().left();
        return insets[nGroup] = nOwn + insetOf(EffectiveGroup(*pGroup), nDepth + 1);
    };
    // A label stands while the field it names (or, without a field, its own control) is shown:
    // hidden fields take no place in the label column (the widgets' own state is not yet the
    // model's before the window shows).
    std::map<const QWidget*, const CDialogControl*> controlOf;
    for (const auto& [pControl, view] : m_views)
        if (view.pWidget) controlOf[view.pWidget] = pControl;
    const auto shown = [&](const QLabel* pLabel) {
        const QWidget* pFor = pLabel->buddy() ? pLabel->buddy() : pLabel;
        const auto it = controlOf.find(pFor);
        return it == controlOf.end() || it->second->IsWindowVisible();
    };
    // The widest shown label decides where the fields of the body and of every frame begin;
    // a frame whose labels are all hidden gives its controls the whole width.
    int nColumn = 0;
    std::map<int, bool> labelsShown;
    for (auto& [nGroup, box] : m_containers) {
        if (!box.bHasLabels) continue;
        for (int nRow = 0; nRow < box.pGrid->rowCount(); ++nRow) {
            QLayoutItem* pItem = box.pGrid->itemAtPosition(nRow, 0);
            auto* pLabel = pItem ? qobject_cast<QLabel*>(pItem->widget()) : nullptr;
            int nRowSpan = 0, nColSpan = 0, r = 0, c = 0;
            if (pLabel) box.pGrid->getItemPosition(box.pGrid->indexOf(pLabel), &r, &c, &nRowSpan, &nColSpan);
            if (!pLabel || nColSpan != 1 || !shown(pLabel)) continue;
            labelsShown[nGroup] = true;
            nColumn = std::max(nColumn, pLabel->sizeHint().width() + insetOf(nGroup, 0));
        }
    }
    for (auto& [nGroup, box] : m_containers) {
        if (!box.bHasLabels) continue;
        const bool bShown = labelsShown[nGroup];
        box.pGrid->setColumnMinimumWidth(0, bShown ? std::max(0, nColumn - insetOf(nGroup, 0)) : 0);
        // The controls that stand in the field column beside no label of their own (check
        // boxes, radios, rows of buttons) take both columns while no label is shown.
        for (QLayoutItem* pShifted : box.fieldColumnItems) {
            const int n = box.pGrid->indexOf(pShifted);
            if (n < 0) continue;
            int r = 0, c = 0, nRowSpan = 0, nColSpan = 0;
            box.pGrid->getItemPosition(n, &r, &c, &nRowSpan, &nColSpan);
            const int nWantColumn = bShown ? 1 : 0, nWantSpan = bShown ? 1 : 2;
            if (c == nWantColumn && nColSpan == nWantSpan) continue;
            const Qt::Alignment align = pShifted->alignment();
            box.pGrid->addItem(box.pGrid->takeAt(n), r, nWantColumn, 1, nWantSpan, align);
            // takeAt left a row of controls without its parent, and a row without one takes no
            // spacing: its buttons stood edge to edge.
            if (QLayout* pRow = pShifted->layout(); pRow && !pRow->parent()) pRow->setParent(box.pGrid);
        }
    }
}

void CQtDialogWindow::NoteLast(Container& box, QWidget* pWidget, int nRow, int nColumn, int nSpan) {
    box.pLast = pWidget;
    box.nLastRow = nRow;
    box.nLastColumn = nColumn;
    box.nLastSpan = nSpan;
    box.pRowBox = nullptr;
    box.bHeadingRow = false;
}

void CQtDialogWindow::PlaceInSameRow(Container& box, CDialogControl& control, QWidget* pWidget) {
    const auto stretchOf = [&box](QWidget* p, const CDialogControl* pControl) {
        if (box.bHeadingRow) return 1;
        // A text that wraps takes the row's free width: squeezed to its smallest width it
        // would stand as a narrow column of words cut at the row's height.
        // A label that names what stands beside it ("Class:") keeps its own width, so that the
        // name stands right after it rather than at the row's far end.
        if (auto* pLabel = qobject_cast<QLabel*>(p); pLabel && pLabel->wordWrap())
            return pControl && ShownText(*pControl).trimmed().endsWith(QLatin1Char(':')) ? 0 : 1;
        return pControl && IsFieldKind(pControl->GetKind()) && p->sizePolicy().horizontalPolicy() != QSizePolicy::Fixed ? 1 : 0;
    };
    if (!box.pRowBox) {
        // The last control leaves its cell for a row of controls that takes the cell.
        box.bHeadingRow = qobject_cast<QLabel*>(box.pLast) && box.nLastColumn == 1 && box.nLastSpan == 1;
        const int nAlone = box.pGrid->indexOf(box.pLast);
        const Qt::Alignment align = nAlone >= 0 ? box.pGrid->itemAt(nAlone)->alignment() : Qt::Alignment();
        // The row of controls stands where the last control stood, also in the field column.
        const auto shifted = std::find(box.fieldColumnItems.begin(), box.fieldColumnItems.end(),
                                       nAlone >= 0 ? box.pGrid->itemAt(nAlone) : nullptr);
        const bool bShifted = shifted != box.fieldColumnItems.end();
        if (bShifted) box.fieldColumnItems.erase(shifted);
        box.pGrid->removeWidget(box.pLast);
        box.pRowBox = new QHBoxLayout;
        box.pRowBox->setContentsMargins(0, 0, 0, 0);
        const CDialogControl* pLastControl = nullptr;
        for (const auto& entry : m_views)
            if (entry.second.pWidget == box.pLast) pLastControl = entry.first;
        box.pRowBox->addWidget(box.pLast, stretchOf(box.pLast, pLastControl));
        box.pRowBox->addStretch(0);
        box.pGrid->addLayout(box.pRowBox, box.nLastRow, box.nLastColumn, 1, box.nLastSpan, align);
        if (bShifted) box.fieldColumnItems.push_back(box.pRowBox);
        if (box.bHeadingRow) box.headingRows.push_back(box.pRowBox);
    }
    // A text beside a field with a width in the template keeps at least that width, so the
    // fields of rows whose texts differ ("= 10", "= 10000") end alike (a row of headings
    // takes its widths from the columns below it).
    if (auto* pLabel = qobject_cast<QLabel*>(pWidget); pLabel && !box.bHeadingRow && control.GetWindowRect().Width() > 0)
        pLabel->setMinimumWidth(control.GetWindowRect().Width());
    const int nStretch = stretchOf(pWidget, &control);
    box.pRowBox->insertWidget(box.pRowBox->count() - 1, pWidget, nStretch);
    // Without a part that takes the width, the row keeps to the left of its cell.
    bool bAnyStretch = false;
    for (int i = 0; i + 1 < box.pRowBox->count(); ++i) bAnyStretch |= box.pRowBox->stretch(i) > 0;
    box.pRowBox->setStretch(box.pRowBox->count() - 1, bAnyStretch ? 0 : 1);
}

void CQtDialogWindow::AddBodyColumn(QGridLayout* pGrid) {
    if (!m_pColumnSplitter) {
        m_pBodyColumns->addLayout(pGrid, 1);
        m_bodyColumnControls.emplace_back();
        return;
    }
    auto* pHost = new QWidget;
    pHost->setMinimumWidth(m_split.m_nMinWidth);
    pGrid->setContentsMargins(0, 0, 0, 0);
    pHost->setLayout(pGrid);
    m_pColumnSplitter->addWidget(pHost);
}

void CQtDialogWindow::UpdateBodyColumnStretch() {
    if (m_pColumnSplitter || !m_pBodyColumns) return;
    const int nCount = std::min(m_pBodyColumns->count(), static_cast<int>(m_bodyColumnControls.size()));
    bool bAnyStretch = false;
    for (int i = 0; i < nCount; ++i) {
        const auto& column = m_bodyColumnControls[static_cast<std::size_t>(i)];
        const bool bShown = column.empty() || std::any_of(column.begin(), column.end(),
                                                          [](const CDialogControl* p) { return p->IsWindowVisible(); });
        bool bWraps = false;
        // A column of push buttons only (a list's New, Edit, Delete beside it) keeps its own
        // width: sharing the body's width as a list's column does, it ran the dialog across the
        // screen with its buttons alone in the right half.
        bool bButtonsOnly = !column.empty();
        for (const CDialogControl* pControl : column) {
            const View* pView = FindView(pControl->GetDlgCtrlID());
            const auto* pButton = pView ? qobject_cast<const QPushButton*>(pView->pWidget) : nullptr;
            bButtonsOnly = bButtonsOnly && pButton && !pButton->isCheckable();
            const auto* pLabel = pView ? qobject_cast<const QLabel*>(pView->pWidget) : nullptr;
            // A text its natural width would wrap onto more lines than it needs.
            bWraps = bWraps || (pControl->IsWindowVisible() && pLabel && pLabel->wordWrap() &&
                                pLabel->fontMetrics().horizontalAdvance(pLabel->text()) > pLabel->sizeHint().width());
        }
        // Columns from the template's places share the width as the template does.
        const int nWeight = static_cast<std::size_t>(i) < m_bodyColumnWeights.size()
                                ? m_bodyColumnWeights[static_cast<std::size_t>(i)]
                                : 1;
        const int nStretch = bShown && !bButtonsOnly && (!m_bNaturalColumns || bWraps) ? nWeight : 0;
        bAnyStretch = bAnyStretch || nStretch > 0;
        if (m_pBodyColumns->stretch(i) != nStretch) m_pBodyColumns->setStretch(i, nStretch);
    }
    // The spacer after the columns takes the free width that no column takes.
    if (m_bNaturalColumns && m_pBodyColumns->count() > nCount)
        m_pBodyColumns->setStretch(m_pBodyColumns->count() - 1, bAnyStretch ? 0 : 1);
}

void CQtDialogWindow::GrowToShownControls() {
    if (m_bGrowQueued) return;
    m_bGrowQueued = true;
    // The window was sized to the controls shown when it opened; controls shown later get
    // only their least width from the layout (a drop-down list cut to a few characters).
    QTimer::singleShot(0, this, [this] {
        m_bGrowQueued = false;
        if (!isVisible() || isMaximized()) return;
        const QSize hint = sizeHint();
        const QScreen* pScreen = screen() ? screen() : QGuiApplication::primaryScreen();
        const QRect available = pScreen ? pScreen->availableGeometry() : QRect(0, 0, 1024, 768);
        const int nWish = ColumnSharesWidth();
        const int nWidth = std::max(width(), std::min(nWish, std::min(1024, available.width())));
        const int nHeight = std::max(height(), std::min(hint.height(), available.height()));
        if (nWidth != width() || nHeight != height()) resize(nWidth, nHeight);
    });
}

int CQtDialogWindow::ColumnSharesWidth() {
    const int nWish = sizeHint().width();
    if (m_pColumnSplitter || !m_pBodyColumns) return nWish;
    int nStretch = 0;
    for (int i = 0; i < m_pBodyColumns->count(); ++i) nStretch += m_pBodyColumns->stretch(i);
    if (nStretch <= 0) return nWish;
    // The body's width as the columns' stretch shares it out, each column given at least its wish.
    int nShared = 0;
    int nFixed = 0;
    for (int i = 0; i < m_pBodyColumns->count(); ++i) {
        QLayoutItem* pItem = m_pBodyColumns->itemAt(i);
        if (!pItem || pItem->isEmpty()) continue;
        const int nHint = pItem->sizeHint().width();
        const int nItemStretch = m_pBodyColumns->stretch(i);
        if (nItemStretch > 0)
            nShared = std::max(nShared, (nHint * nStretch + nItemStretch - 1) / nItemStretch);
        else
            nFixed += nHint;
    }
    const int nNeeded = nShared + nFixed + std::max(0, m_pBodyColumns->count() - 1) * m_pBodyColumns->spacing();
    return nWish + std::max(0, nNeeded - m_pBodyColumns->sizeHint().width());
}

void CQtDialogWindow::KeepColumnsNatural() {
    if (m_pColumnSplitter || !m_pBodyColumns || m_bNaturalColumns) return;
    m_bNaturalColumns = true;
    m_pBodyColumns->addStretch(1);
    UpdateBodyColumnStretch();
}

void CQtDialogWindow::StartBodyColumn() {
    Container& old = m_containers[0];
    if (!old.bStretches) old.pGrid->setRowStretch(old.pGrid->rowCount(), 1);
    auto* pGrid = new QGridLayout;
    pGrid->setColumnStretch(1, 1);
    Container next{pGrid};
    next.bHasLabels = old.bHasLabels;
    next.bNewColumn = true;
    AddBodyColumn(pGrid);
    m_containers[0] = next;
}

void CQtDialogWindow::InferTemplateColumns() {
    // A template laid out by hand shows its columns through its places: a control that lies
    // right of every control of its column and beside them starts the next column; controls
    // that come back to the left start the rows below every column. The template says
    // nothing of columns where any body control has no place, where its own flags place
    // columns, where a column is no taller than a row (a text and its field side by side),
    // or where a control comes back left while beside the columns.
    constexpr int kMinColumnHeight = 60;
    std::vector<const CDialogControl*> body;
    for (const auto& pControl : m_dlg.GetModel().GetControls()) {
        if (EffectiveGroup(*pControl) != 0 || IsBottomButton(*pControl)) continue;
        const CRect rect = pControl->GetWindowRect();
        if (rect.IsRectEmpty() || (pControl->GetStyle() & (DCS_NEWCOLUMN | DCS_SAMEROW))) return;
        body.push_back(pControl.get());
    }
    if (body.size() < 2) return;
    struct SColumn {
        const CDialogControl* pStart;
        CRect extent;
    };
    std::vector<SColumn> columns{{body.front(), body.front()->GetWindowRect()}};
    const CDialogControl* pFoot = nullptr;
    int nColumnsBottom = columns.back().extent.bottom;
    int nFootTop = 0;
    for (std::size_t i = 1; i < body.size(); ++i) {
        const CRect rect = body[i]->GetWindowRect();
        CRect& column = columns.back().extent;
        if (pFoot) {
            if (rect.top < nFootTop) return;
        } else if (rect.left >= column.right && rect.top < column.bottom && rect.bottom > column.top &&
                   column.Height() >= kMinColumnHeight) {
            columns.push_back({body[i], rect});
        } else if (columns.size() > 1 && rect.left < column.left) {
            if (rect.top < nColumnsBottom) return;
            pFoot = body[i];
            nFootTop = nColumnsBottom;
        } else {
            column.UnionRect(column, rect);
        }
        if (!pFoot) nColumnsBottom = std::max(nColumnsBottom, columns.back().extent.bottom);
    }
    if (columns.size() < 2 || columns.back().extent.Height() < kMinColumnHeight) return;
    for (std::size_t i = 1; i < columns.size(); ++i) m_templateColumnStarts.insert(columns[i].pStart);
    for (const SColumn& column : columns) m_bodyColumnWeights.push_back(std::max(1, column.extent.Width()));
    m_pTemplateFoot = pFoot;
}

void CQtDialogWindow::StartBodyFoot() {
    Container& old = m_containers[0];
    if (!old.bStretches) old.pGrid->setRowStretch(old.pGrid->rowCount(), 1);
    auto* pGrid = new QGridLayout;
    pGrid->setColumnStretch(1, 1);
    Container next{pGrid};
    next.bHasLabels = old.bHasLabels;
    m_pMainLayout->addLayout(pGrid, 0);
    m_containers[0] = next;
    m_bInFoot = true;
}

void CQtDialogWindow::PlaceControl(CDialogControl& control, const CDialogControl* pNext, QLabel*& pPendingLabel) {
    if (m_views.count(&control) && control.GetKind() != EControlKind::GroupBox) return;
    if (m_pHeadBody && control.GetDlgCtrlID() == m_split.m_nFirstPaneId) {
        Container body{m_pHeadBody};
        body.bHasLabels = m_containers[0].bHasLabels;
        m_containers[0] = body;
        m_pHeadBody = nullptr;
    }
    if (((control.GetStyle() & DCS_NEWCOLUMN) || m_templateColumnStarts.count(&control)) && EffectiveGroup(control) == 0)
        StartBodyColumn();
    if (&control == m_pTemplateFoot) StartBodyFoot();
    if (!m_pColumnSplitter && !m_bInFoot && !m_bodyColumnControls.empty() && EffectiveGroup(control) == 0 &&
        !IsBottomButton(control))
        m_bodyColumnControls.back().push_back(&control);
    const EControlKind kind = control.GetKind();
    if (kind == EControlKind::GroupBox && !m_containers.count(control.GetDlgCtrlID())) {
        QWidget* pBox = CreateWidget(control);
        auto* pGrid = new QGridLayout(pBox);
        pGrid->setColumnStretch(1, 1);
        m_containers[control.GetDlgCtrlID()] = Container{pGrid};
        m_views[&control] = View{&control, pBox, nullptr, false};
    }
    if (IsBottomButton(control)) {
        m_views[&control] = View{&control, CreateWidget(control), nullptr, true};
        return;
    }
    QWidget* pWidget = kind == EControlKind::GroupBox ? m_views[&control].pWidget : CreateWidget(control);
    View& view = m_views[&control];
    view.pControl = &control;
    view.pWidget = pWidget;
    Container& box = ContainerOf(control);
    QGridLayout* pGrid = box.pGrid;
    const bool bTall = ExpandsVertically(control);
    const Qt::Alignment labelAlign = (bTall ? Qt::AlignTop : Qt::AlignVCenter) | Qt::AlignLeft;

    if ((control.GetStyle() & DCS_SAMEROW) && box.pLast && kind != EControlKind::GroupBox) {
        PlaceInSameRow(box, control, pWidget);
        pPendingLabel = nullptr;
        return;
    }
    if (kind != EControlKind::Button) box.pButtonRow = nullptr;
    switch (kind) {
    case EControlKind::Static: {
        auto* pLabel = dynamic_cast<QLabel*>(pWidget);
        if (!pLabel) {
            NoteLast(box, pWidget, box.nRow, 0, 2);
            pGrid->addWidget(pWidget, box.nRow++, 0, 1, 2);
            return;
        }
        if (control.GetStyle() & DCS_FIELDCOLUMN) {
            NoteLast(box, pLabel, box.nRow, 1, 1);
            pGrid->addWidget(pLabel, box.nRow++, 1);
            return;
        }
        // A field placed beside the control before it takes no label of its own: the text
        // then stays a row of its own (it would otherwise belong to no layout). A heading is
        // never a field's label: it stands over what follows.
        if (pNext && IsFieldKind(pNext->GetKind()) && pNext->GetLabel().empty() && !(pNext->GetStyle() & DCS_SAMEROW) &&
            EffectiveGroup(*pNext) == EffectiveGroup(control) && !control.GetWindowText().empty() &&
            !(control.GetStyle() & DCS_HEADING)) {
            pPendingLabel = pLabel;  // placed beside the field that follows
            return;
        }
        pLabel->setWordWrap(true);
        NoteLast(box, pLabel, box.nRow, 0, 2);
        pGrid->addWidget(pLabel, box.nRow++, 0, 1, 2);
        return;
    }
    case EControlKind::Button: {
        // A column that starts with a button is a list's buttons beside it (New, Edit,
        // Delete): one below another, as such a column reads, not a row across the screen.
        if (box.bNewColumn && box.nRow == 0 && !box.pButtonRow) box.bButtonColumn = true;
        if (box.bButtonColumn) {
            NoteLast(box, pWidget, box.nRow, 0, 2);
            pGrid->addWidget(pWidget, box.nRow++, 0, 1, 2);
            return;
        }
        if (!box.pButtonRow) {
            box.pButtonRow = new QHBoxLayout;
            box.pButtonRow->addStretch(1);
            if (box.bHasLabels) {
                pGrid->addLayout(box.pButtonRow, box.nRow++, 1);
                box.fieldColumnItems.push_back(box.pButtonRow);
            } else
                pGrid->addLayout(box.pButtonRow, box.nRow++, 0, 1, 2);
        }
        box.pButtonRow->insertWidget(box.pButtonRow->count() - 1, pWidget);
        box.pLast = nullptr;  // a button row takes no further controls beside it
        return;
    }
    default: break;
    }

    // The two controls of a registered row split share a splitter in one row.
    const int nSplitId = control.GetDlgCtrlID();
    if (m_pColumnSplitter && m_split.m_nUpperId != 0 && EffectiveGroup(control) == 0 &&
        (nSplitId == m_split.m_nUpperId || (nSplitId == m_split.m_nLowerId && m_pRowSplitter))) {
        if (!m_pRowSplitter) {
            m_pRowSplitter = new QSplitter(Qt::Vertical);
            m_pRowSplitter->setObjectName(QStringLiteral("rowSplitter"));
            m_pRowSplitter->setChildrenCollapsible(false);
            const int nRow = box.nRow++;
            pGrid->addWidget(m_pRowSplitter, nRow, 0, 1, 2);
            pGrid->setRowStretch(nRow, 3);
            box.bStretches = true;
        }
        pWidget->setMinimumHeight(m_split.m_nMinHeight);
        m_pRowSplitter->addWidget(pWidget);
        box.pLast = nullptr;
        pPendingLabel = nullptr;
        return;
    }
    QLabel* pLabel = nullptr;
    if (!control.GetLabel().empty()) {
        pLabel = new QLabel(ToQString(TranslateText(control.GetLabel())));
        pLabel->setObjectName(QStringLiteral("label%1").arg(control.GetDlgCtrlID()));
    } else if (pPendingLabel && IsFieldKind(kind)) {
        pLabel = pPendingLabel;
    }
    pPendingLabel = nullptr;
    const int nRow = box.nRow++;
    if (pLabel) {
        pLabel->setBuddy(pWidget);
        pGrid->addWidget(pLabel, nRow, 0, labelAlign);
        pGrid->addWidget(pWidget, nRow, 1);
        NoteLast(box, pWidget, nRow, 1, 1);
        view.pLabel = pLabel;  // shown, hidden and enabled with the field
    } else if (box.bHasLabels && (kind == EControlKind::Check || kind == EControlKind::Radio || kind == EControlKind::Link)) {
        pGrid->addWidget(pWidget, nRow, 1);
        if (QLayoutItem* pItem = pGrid->itemAtPosition(nRow, 1)) box.fieldColumnItems.push_back(pItem);
        NoteLast(box, pWidget, nRow, 1, 1);
    } else {
        pGrid->addWidget(pWidget, nRow, 0, 1, 2);
        NoteLast(box, pWidget, nRow, 0, 2);
    }
    // A control of fixed width keeps to the left of its cell rather than capping the column.
    if (pWidget->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed)
        if (QLayoutItem* pItem = pGrid->itemAtPosition(nRow, pLabel ? 1 : 0)) pItem->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    if (bTall) {
        // Lists take the most of the extra height, several-line texts a share of it.
        pGrid->setRowStretch(nRow, IsMultiline(control) ? 1 : 3);
        box.bStretches = true;
    }
}

namespace {

/// The rows of a list box of DCS_ELIDEITEMS: never wider than the list's visible part, so the
/// view cuts a long text with "..." (the item's tooltip holds the whole text).
class CElidingItemDelegate : public QStyledItemDelegate {
public:
    explicit CElidingItemDelegate(QListWidget* pList) : QStyledItemDelegate(pList), m_pList(pList) {}
    void paint(QPainter* pPainter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QStyleOptionViewItem cut(option);
        cut.rect.setRight(std::min(cut.rect.right(), m_pList->viewport()->width() - 1));
        cut.textElideMode = Qt::ElideRight;
        QStyledItemDelegate::paint(pPainter, cut, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setWidth(std::min(size.width(), std::max(1, m_pList->viewport()->width())));
        return size;
    }

private:
    QListWidget* m_pList;
};

}  // namespace

QWidget* CQtDialogWindow::CreateWidget(CDialogControl& control) {
    const int nId = control.GetDlgCtrlID();
    CDialogControl* pControl = &control;
    QWidget* pWidget = nullptr;
    const auto click = [this, nId]() { Act(nId, [&]() { m_dlg.UserClick(nId); }); };
    const EControlKind kind = control.GetKind();
    if (control.GetOwnerDraw() && (kind == EControlKind::Static || kind == EControlKind::Link ||
                                   kind == EControlKind::Button || kind == EControlKind::Check ||
                                   kind == EControlKind::Radio)) {
        // Its behaviour paints it (flat buttons, help links, headers): drawn through CQtDC.
        const QFontMetrics metrics(font());
        const QString text = StripMnemonics(ShownText(control));
        const QSize fallback = kind == EControlKind::Static ? QSize(240, 40)
                               : kind == EControlKind::Link
                                   ? QSize(metrics.horizontalAdvance(LinkDisplayText(text)) + 8, metrics.height() + 6)
                                   : QSize(metrics.horizontalAdvance(text) + 40, metrics.height() + 12);
        auto* pOwnerDraw = new COwnerDrawWidget(*this, control, kind != EControlKind::Static, fallback);
        pOwnerDraw->setSizePolicy(kind == EControlKind::Static ? QSizePolicy::Preferred : QSizePolicy::Fixed, QSizePolicy::Fixed);
        pWidget = pOwnerDraw;
    }
    if (!pWidget) switch (kind) {
    case EControlKind::Static: pWidget = new QLabel; break;
    case EControlKind::Link: {
        auto* pLabel = new QLabel;
        pLabel->setTextFormat(Qt::RichText);
        pLabel->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        pLabel->setOpenExternalLinks(false);
        connect(pLabel, &QLabel::linkActivated, this, click);
        pWidget = pLabel;
        break;
    }
    case EControlKind::Edit:
        if (control.GetStyle() & DCS_MULTILINE) {
            auto* pEdit = new QPlainTextEdit;
            pEdit->setTabChangesFocus(true);
            connect(pEdit, &QPlainTextEdit::textChanged, this, [this, pEdit, pControl, nId]() {
                if (m_nSyncing) return;
                QString text = pEdit->toPlainText();
                if (pControl->GetWindowText().find("\r\n") != std::string::npos)
                    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
                const std::string value = FromQString(text);
                Act(nId, [&]() { m_dlg.UserSetText(nId, value); });
            });
            pWidget = pEdit;
        } else {
            auto* pEdit = new QLineEdit;
            connect(pEdit, &QLineEdit::textEdited, this, [this, nId](const QString& text) {
                const std::string value = FromQString(text);
                Act(nId, [&]() { m_dlg.UserSetText(nId, value); });
            });
            pWidget = pEdit;
        }
        break;
    case EControlKind::Button: {
        auto* pButton = new QPushButton;
        pButton->setAutoDefault(false);
        connect(pButton, &QPushButton::clicked, this, click);
        pWidget = pButton;
        break;
    }
    case EControlKind::Check:
    case EControlKind::Radio: {
        QAbstractButton* pButton = nullptr;
        if (control.GetStyle() & DCS_PUSHLIKE) {
            auto* pPush = new QPushButton;
            pPush->setCheckable(true);
            pPush->setAutoDefault(false);
            pButton = pPush;
        } else if (control.GetKind() == EControlKind::Check) {
            auto* pCheck = new QCheckBox;
            pCheck->setTristate((control.GetStyle() & DCS_TRISTATE) != 0);
            pButton = pCheck;
        } else {
            pButton = new QRadioButton;
        }
        // The model decides the states (radio groups, manual buttons); the widget shows them.
        pButton->setAutoExclusive(false);
        connect(pButton, &QAbstractButton::clicked, this, click);
        pWidget = pButton;
        break;
    }
    case EControlKind::ComboBox:
    case EControlKind::DropDownList: {
        auto* pCombo = new CPuxComboBox;
        pCombo->setEditable(control.GetKind() == EControlKind::ComboBox);
        pCombo->setInsertPolicy(QComboBox::NoInsert);
        pCombo->setMinimumContentsLength(12);
        // A drop-down list is as wide as its widest item (at least 12 characters) unless the
        // template gives it a width, which it keeps; the open list shows every item whole.
        const int nGivenWidth = control.GetWindowRect().Width();
        if (nGivenWidth > 0) {
            pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            pCombo->m_nGivenWidth = nGivenWidth;
        } else if (kind == EControlKind::DropDownList) {
            pCombo->setSizeAdjustPolicy(QComboBox::AdjustToContents);
            pCombo->setMaximumWidth(DropDownListWidthCap(m_dlg.GetModel().GetSize()));
            pCombo->m_bFitsItems = true;
            // Another item chosen may be wider: the window grows to it (a rule's long name
            // chosen after a short one stayed cut).
            connect(pCombo, &QComboBox::currentIndexChanged, this, [this] {
                if (isVisible()) GrowToShownControls();
            });
        } else {
            pCombo->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        }
        connect(pCombo, &QComboBox::activated, this, [this, nId](int nIndex) {
            Act(nId, [&]() { m_dlg.UserSelect(nId, nIndex); });
        });
        if (QLineEdit* pEdit = pCombo->lineEdit())
            connect(pEdit, &QLineEdit::textEdited, this, [this, nId](const QString& text) {
                const std::string value = FromQString(text);
                Act(nId, [&]() { m_dlg.UserSetText(nId, value); });
            });
        pCombo->m_onPopup = [this, pCombo, pControl, nId](bool bShown) {
            if (bShown) pCombo->view()->setMinimumWidth(std::max(pControl->GetDroppedWidth(), ComboItemsWidth(*pCombo)));
            if (m_nSyncing) return;
            Act(nId, [&]() { pControl->Notify(bShown ? CBN_DROPDOWN : CBN_CLOSEUP); });
        };
        if (control.GetStyle() & DCS_OWNERDRAWITEMS) {
            pCombo->setItemDelegate(new COwnerDrawDelegate(m_dlg, nId, pCombo));
            pCombo->m_paintCurrent = [pCombo, pControl, nId](QPainter& painter, const QRect& field) {
                IOwnerDrawControl* pOwner = pControl->GetOwnerDraw();
                if (!pOwner) return;
                CQtDC dc(painter);
                // The box's own font, which its size was measured with, like the other fields'.
                CFont font;
                font.CreateFontIndirect(CQtDC::FontSpecOf(pCombo->font()));
                dc.SelectObject(&font);
                CDrawItemStruct item;
                item.m_nCtlId = nId;
                item.m_nItemId = pControl->GetCurSel();
                item.m_nItemState = ODS_COMBOBOXEDIT | (pControl->IsWindowEnabled() ? 0 : ODS_DISABLED);
                item.m_pDC = &dc;
                item.m_rcItem = FromQRect(field);
                item.m_nItemData = pControl->GetItemData(pControl->GetCurSel());
                try {
                    pOwner->OnDrawItem(item);
                } catch (...) {
                    // A painting fault must not leave the event loop.
                }
            };
        }
        pWidget = pCombo;
        break;
    }
    case EControlKind::ListBox: {
        auto* pList = new QListWidget;
        pList->setSelectionMode(control.GetStyle() & DCS_MULTISELECT ? QAbstractItemView::ExtendedSelection
                                                                     : QAbstractItemView::SingleSelection);
        if (control.GetStyle() & DCS_OWNERDRAWITEMS) pList->setItemDelegate(new COwnerDrawDelegate(m_dlg, nId, pList));
        if (control.GetStyle() & DCS_ELIDEITEMS) {
            // Each row is as wide as the list: a long text ends in "..." instead of scrolling.
            pList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            pList->setTextElideMode(Qt::ElideRight);
            pList->setResizeMode(QListView::Adjust);
            pList->setItemDelegate(new CElidingItemDelegate(pList));
        }
        if (control.GetStyle() & DCS_MULTISELECT) {
            connect(pList, &QListWidget::itemSelectionChanged, this, [this, pList, pControl, nId]() {
                if (m_nSyncing) return;
                // Read the whole selection first: setting the model shows it in the list again.
                std::vector<bool> selection;
                for (int i = 0; i < pList->count(); ++i) selection.push_back(pList->item(i)->isSelected());
                Act(nId, [&]() {
                    m_dlg.UserFocus(nId);
                    for (std::size_t i = 0; i < selection.size(); ++i) pControl->SetSel(static_cast<int>(i), selection[i]);
                    pControl->Notify(LBN_SELCHANGE);
                });
            });
        } else {
            connect(pList, &QListWidget::currentRowChanged, this, [this, nId](int nRow) {
                if (m_nSyncing || nRow < 0) return;
                Act(nId, [&]() { m_dlg.UserSelect(nId, nRow); });
            });
        }
        connect(pList, &QListWidget::itemDoubleClicked, this, [this, pList, nId](QListWidgetItem* pItem) {
            const int nRow = pList->row(pItem);
            Act(nId, [&]() { m_dlg.UserDoubleClick(nId, nRow); });
        });
        pWidget = pList;
        break;
    }
    case EControlKind::GroupBox: pWidget = new QGroupBox; break;
    case EControlKind::OwnerDraw: {
        auto* pOwnerDraw = new COwnerDrawWidget(*this, control, false, QSize(240, 140));
        pOwnerDraw->setSizePolicy(ExpandsVertically(control) ? QSizePolicy::Expanding : QSizePolicy::Fixed,
                                  ExpandsVertically(control) ? QSizePolicy::Expanding : QSizePolicy::Fixed);
        pWidget = pOwnerDraw;
        break;
    }
    }
    if (kind == EControlKind::Static && (control.GetStyle() & DCS_HEADING)) {
        QFont heading = pWidget->font();
        heading.setBold(true);
        if (heading.pointSizeF() > 0)
            heading.setPointSizeF(heading.pointSizeF() * 1.25);
        else
            heading.setPixelSize(std::max(1, heading.pixelSize() * 5 / 4));
        pWidget->setFont(heading);
    }
    pWidget->setObjectName(QStringLiteral("ctl%1").arg(nId));
    pWidget->setProperty(kIdProperty, nId);
    return pWidget;
}

void CQtDialogWindow::ApplyStyle(const CDialogControl& control, QWidget* pWidget) {
    const unsigned style = control.GetStyle();
    if (auto* pEdit = dynamic_cast<QLineEdit*>(pWidget)) {
        pEdit->setReadOnly(style & DCS_READONLY);
        pEdit->setEchoMode(style & DCS_PASSWORD ? QLineEdit::Password : QLineEdit::Normal);
        pEdit->setAlignment(TextAlignment(style));
        if (style & DCS_NUMBER) {
            if (!pEdit->validator())
                pEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), pEdit));
        } else if (pEdit->validator()) {
            pEdit->setValidator(nullptr);
        }
        pEdit->setMaxLength(std::max(control.GetLimitText() > 0 ? control.GetLimitText() : 32767,
                                     static_cast<int>(ToQString(control.GetWindowText()).size())));
    } else if (auto* pText = dynamic_cast<QPlainTextEdit*>(pWidget)) {
        pText->setReadOnly(style & DCS_READONLY);
    } else if (auto* pButton = dynamic_cast<QPushButton*>(pWidget); pButton && !pButton->isCheckable()) {
        bool bDefault = (style & DCS_DEFAULT) != 0;
        if (!bDefault && control.GetDlgCtrlID() == IDOK) {
            bDefault = true;  // OK is the default unless another button claims it
            for (const auto& pOther : m_dlg.GetModel().GetControls())
                if (pOther->GetKind() == EControlKind::Button && (pOther->GetStyle() & DCS_DEFAULT)) bDefault = false;
        }
        pButton->setDefault(bDefault);
    } else if (auto* pLabel = dynamic_cast<QLabel*>(pWidget)) {
        pLabel->setAlignment(TextAlignment(style) | (pLabel->wordWrap() ? Qt::AlignTop : Qt::Alignment()));
    } else if (auto* pList = dynamic_cast<QListWidget*>(pWidget)) {
        pList->setSelectionMode(style & DCS_MULTISELECT ? QAbstractItemView::ExtendedSelection
                                                        : QAbstractItemView::SingleSelection);
    }
}

// --- model -> widgets --------------------------------------------------------------------------------

void CQtDialogWindow::OnControlChanged(int nId, unsigned what) {
    if (m_bFinished) return;
    if (what & DCC_ADDED) {
        CDialogControl* pControl = m_dlg.GetDlgItem(nId);
        if (pControl && !m_views.count(pControl)) {
            QLabel* pPending = nullptr;
            PlaceControl(*pControl, nullptr, pPending);
            if (IsBottomButton(*pControl)) m_pBottomRow->addWidget(m_views[pControl].pWidget);
            SyncControl(nId, DCC_TEXT | DCC_CHECK | DCC_ITEMS | DCC_SELECTION | DCC_VISIBLE | DCC_ENABLED | DCC_STYLE);
            UpdateTabOrder();
        }
        return;
    }
    SyncControl(nId, what);
}

void CQtDialogWindow::SyncControl(int nId, unsigned what) {
    ++m_nSyncing;
    if (nId == 0) {
        if (what & DCC_CAPTION) setWindowTitle(ToWindowTitle(m_dlg.GetModel().GetCaption()));
        if (what & DCC_LAYOUT) setLayoutDirection(m_dlg.GetModel().IsRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
        if ((what & DCC_PAINT) && isVisible()) PaintNow();
        --m_nSyncing;
        return;
    }
    --m_nSyncing;
    if (View* pView = FindView(nId)) SyncView(*pView, what);
}

void CQtDialogWindow::PaintNow() {
    // The event loop does not run while the program works: until the window system has
    // exposed the new window, its waiting events are taken in (the user's input stays queued);
    // an exposed window is painted at once.
    if (windowHandle() && !windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    repaint();
}

void CQtDialogWindow::SyncView(View& view, unsigned what) {
    if (!view.pWidget || !view.pControl) return;
    View* pView = &view;
    ++m_nSyncing;
    const CDialogControl& control = *pView->pControl;
    QWidget* pWidget = pView->pWidget;
    if (what & DCC_STYLE) ApplyStyle(control, pWidget);
    const bool bOwnerPainted = dynamic_cast<COwnerDrawWidget*>(pWidget) != nullptr;
    if (bOwnerPainted && (what & (DCC_TEXT | DCC_CHECK | DCC_ITEMS | DCC_SELECTION))) {
        pWidget->updateGeometry();
        pWidget->update();
        what &= ~(DCC_TEXT | DCC_CHECK | DCC_ITEMS | DCC_SELECTION);
    }
    if (what & DCC_TEXT) {
        switch (control.GetKind()) {
        case EControlKind::Static: {
            auto* pLabel = static_cast<QLabel*>(pWidget);
            pLabel->setText(pLabel->buddy() ? ShownText(control) : StripMnemonics(ShownText(control)));
            if (m_bNaturalColumns) UpdateBodyColumnStretch();
            break;
        }
        case EControlKind::Link:
            static_cast<QLabel*>(pWidget)->setText(
                QStringLiteral("<a href=\"#\">%1</a>").arg(LinkDisplayText(ShownText(control)).toHtmlEscaped()));
            break;
        case EControlKind::Edit:
            if (auto* pEdit = dynamic_cast<QLineEdit*>(pWidget)) {
                const QString text = ToQString(control.GetWindowText());
                // The limit binds the user's typing only; the program may set a longer text.
                const int nLimit = control.GetLimitText() > 0 ? control.GetLimitText() : 32767;
                // Only a new limit is set: Qt sets the text again with it, which took away the
                // whole text Tab chooses in a field, so typing after Tab added to the text (a
                // subject's short name that its name had filled in, "Z", became "ZZO").
                const int nMaxLength = std::max(nLimit, static_cast<int>(text.size()));
                if (pEdit->maxLength() != nMaxLength) pEdit->setMaxLength(nMaxLength);
                if (pEdit->text() != text) {
                    const int nCursor = pEdit->cursorPosition();
                    pEdit->setText(text);
                    pEdit->setCursorPosition(std::min<int>(nCursor, static_cast<int>(text.size())));
                }
            } else if (auto* pText = dynamic_cast<QPlainTextEdit*>(pWidget)) {
                const QString text = ToEditorText(control.GetWindowText());
                if (pText->toPlainText() != text) pText->setPlainText(text);
            }
            break;
        case EControlKind::Button:
            static_cast<QAbstractButton*>(pWidget)->setText(ButtonTextOrStandard(control.GetDlgCtrlID(), ShownText(control)));
            break;
        case EControlKind::Check:
        case EControlKind::Radio: static_cast<QAbstractButton*>(pWidget)->setText(ShownText(control)); break;
        case EControlKind::GroupBox: static_cast<QGroupBox*>(pWidget)->setTitle(ShownText(control)); break;
        case EControlKind::ComboBox: {
            auto* pCombo = static_cast<QComboBox*>(pWidget);
            const QString text = ToQString(control.GetWindowText());
            if (pCombo->currentText() != text) pCombo->setEditText(text);
            break;
        }
        case EControlKind::DropDownList:
        case EControlKind::ListBox: break;
        case EControlKind::OwnerDraw: pWidget->update(); break;
        }
    }
    if (what & DCC_CHECK) {
        if (auto* pCheck = dynamic_cast<QCheckBox*>(pWidget))
            pCheck->setCheckState(control.GetCheck() == BST_CHECKED         ? Qt::Checked
                                  : control.GetCheck() == BST_INDETERMINATE ? Qt::PartiallyChecked
                                                                            : Qt::Unchecked);
        else if (auto* pButton = dynamic_cast<QAbstractButton*>(pWidget); pButton && pButton->isCheckable())
            pButton->setChecked(control.GetCheck() == BST_CHECKED);
    }
    if (what & DCC_ITEMS) SyncItems(control, pWidget);
    if (what & DCC_SELECTION) SyncSelection(control, pWidget);
    if (what & DCC_VISIBLE) {
        // Shown controls appear with the window; only a change after that is applied.
        const bool bVisible = control.IsWindowVisible();
        if (!bVisible || isVisible() || pWidget->isHidden()) pWidget->setVisible(bVisible);
        if (pView->pLabel) pView->pLabel->setVisible(bVisible);
        // A label shown or hidden can change the label column (AlignLabelColumns).
        if (pView->pLabel && m_bLabelsAligned) AlignLabelColumns();
        UpdateBodyColumnStretch();
        if (bVisible && isVisible()) GrowToShownControls();
    }
    if (what & DCC_ENABLED) {
        pWidget->setEnabled(control.IsWindowEnabled());
        if (pView->pLabel) pView->pLabel->setEnabled(control.IsWindowEnabled());
    }
    if (what & DCC_REDRAW) pWidget->update();
    --m_nSyncing;
    if (control.GetKind() == EControlKind::Radio && (what & (DCC_CHECK | DCC_VISIBLE | DCC_ENABLED | DCC_STYLE)))
        UpdateRadioTabStops();
    if (what & DCC_FOCUS) SyncFocus();
}

void CQtDialogWindow::SyncItems(const CDialogControl& control, QWidget* pWidget) {
    if (auto* pCombo = dynamic_cast<QComboBox*>(pWidget)) {
        const QSignalBlocker blocker(pCombo);
        pCombo->clear();
        for (const CControlItem& item : control.GetItems()) pCombo->addItem(ToQString(item.m_strText));
        SyncSelection(control, pWidget);
    } else if (auto* pList = dynamic_cast<QListWidget*>(pWidget)) {
        const QSignalBlocker blocker(pList);
        pList->clear();
        const bool bElide = control.GetStyle() & DCS_ELIDEITEMS;
        for (const CControlItem& item : control.GetItems()) {
            pList->addItem(ToQString(item.m_strText));
            if (bElide) pList->item(pList->count() - 1)->setToolTip(ToQString(item.m_strText));
        }
        SyncSelection(control, pWidget);
    } else if (control.GetKind() == EControlKind::OwnerDraw) {
        pWidget->updateGeometry();
        pWidget->update();
    }
}

void CQtDialogWindow::SyncSelection(const CDialogControl& control, QWidget* pWidget) {
    if (auto* pCombo = dynamic_cast<QComboBox*>(pWidget)) {
        const QSignalBlocker blocker(pCombo);
        pCombo->setCurrentIndex(control.GetCurSel());
        if (pCombo->isEditable()) pCombo->setEditText(ToQString(control.GetWindowText()));
    } else if (auto* pList = dynamic_cast<QListWidget*>(pWidget)) {
        const QSignalBlocker blocker(pList);
        if (control.GetStyle() & DCS_MULTISELECT) {
            for (int i = 0; i < pList->count(); ++i) pList->item(i)->setSelected(control.GetSel(i) > 0);
        } else if (control.GetCurSel() >= 0) {
            pList->setCurrentRow(control.GetCurSel());
        } else {
            pList->clearSelection();
            pList->setCurrentRow(-1);
        }
    } else if (control.GetKind() == EControlKind::OwnerDraw) {
        pWidget->update();
    }
}

void CQtDialogWindow::SyncFocus() {
    const int nId = m_dlg.GetModel().GetFocusId();
    QWidget* pWidget = GetControlWidget(nId);
    if (!pWidget) return;
    // A field the dialog goes to shows its text selected, as one reached by Tab, so what is
    // typed replaces it: a teacher's gaps limit switched on put a "2" before its "10" (210).
    auto* pLine = qobject_cast<QLineEdit*>(pWidget);
    if (auto* pCombo = qobject_cast<QComboBox*>(pWidget); pCombo && pCombo->isEditable()) pLine = pCombo->lineEdit();
    const bool bSelect = m_dlg.GetModel().TakeTextSelection(nId) && pLine;
    if (QApplication::focusWidget() != pWidget && !pWidget->isAncestorOf(QApplication::focusWidget())) {
        ++m_nSyncing;
        pWidget->setFocus(Qt::OtherFocusReason);
        --m_nSyncing;
    }
    if (bSelect) pLine->selectAll();
}

void CQtDialogWindow::UpdateTabOrder() {
    std::vector<QWidget*> order;
    std::vector<QWidget*> bottom;
    for (const auto& pControl : m_dlg.GetModel().GetControls()) {
        auto it = m_views.find(pControl.get());
        if (it == m_views.end() || !it->second.pWidget) continue;
        const EControlKind kind = pControl->GetKind();
        if (kind == EControlKind::Static || kind == EControlKind::GroupBox) continue;
        (it->second.bBottom ? bottom : order).push_back(it->second.pWidget);
    }
    // The button row reads left to right after the body.
    std::sort(bottom.begin(), bottom.end(),
              [this](QWidget* a, QWidget* b) { return m_pBottomRow->indexOf(a) < m_pBottomRow->indexOf(b); });
    order.insert(order.end(), bottom.begin(), bottom.end());
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1], order[i]);
    UpdateRadioTabStops();
}

void CQtDialogWindow::UpdateRadioTabStops() {
    const CDialogModel& model = m_dlg.GetModel();
    for (const auto& pControl : model.GetControls()) {
        if (pControl->GetKind() != EControlKind::Radio) continue;
        auto it = m_views.find(pControl.get());
        if (it == m_views.end() || !it->second.pWidget) continue;
        it->second.pWidget->setFocusPolicy(model.IsTabStop(*pControl) ? Qt::StrongFocus : Qt::ClickFocus);
    }
}

void CQtDialogWindow::StoreRects() {
    if (m_bFinished) return;
    ++m_nSyncing;
    for (auto& entry : m_views) {
        View& view = entry.second;
        if (!view.pWidget) continue;
        const QRect rect(view.pWidget->mapTo(this, QPoint(0, 0)), view.pWidget->size());
        view.pControl->MoveWindow(FromQRect(rect));
    }
    m_dlg.GetModel().SetSize(CSize(width(), height()));
    --m_nSyncing;
}

// --- widgets -> model ---------------------------------------------------------------------------------

void CQtDialogWindow::Act(int nId, const std::function<void()>& action) {
    if (m_bFinished) return;
    ++m_nActing;
    try {
        action();
        m_dlg.PumpPostedMessages();
    } catch (...) {
        if (!m_error) m_error = std::current_exception();
    }
    --m_nActing;
    // The acted control shows what the model kept (a handler may have refused or cut it).
    if (nId > 0 && !m_error) SyncControl(nId, DCC_TEXT | DCC_CHECK | DCC_SELECTION);
    FinishIfEnded();
    if (m_afterAction) {
        const std::function<void()> after = m_afterAction;  // it may replace itself
        after();
    }
}

void CQtDialogWindow::FinishIfEnded() {
    if (m_bFinished || (!m_error && !m_dlg.IsEnded())) return;
    m_bFinished = true;
    if (m_bModal)
        QDialog::done(m_error ? -1 : m_dlg.GetModalResult());
    else
        hide();
}

void CQtDialogWindow::PaintOwnerDraw(int nId, QPainter& painter, const QSize& size, int nScrollWidth,
                                     int nScrollHeight) {
    painter.fillRect(QRect(QPoint(0, 0), size), palette().base());
    CQtDC dc(painter, CSize(size.width() - nScrollWidth, size.height()));
    try {
        m_dlg.PaintControl(nId, dc, nScrollWidth, nScrollHeight);
    } catch (...) {
        // A painting fault must not leave the event loop; the control stays blank.
    }
}

void CQtDialogWindow::RunModal() {
    if (m_dlg.IsEnded()) return;
    if (const std::optional<CRect> anchor = m_dlg.GetDropDownAnchor()) {
        adjustSize();
        move(anchor->right - width(), anchor->bottom);
    }
    exec();
    GiveKeyboardBack(parentWidget());
    Detach();
    if (m_error) std::rethrow_exception(m_error);
}

bool CQtDialogWindow::eventFilter(QObject* pWatched, QEvent* pEvent) {
    if (m_bFinished) return false;
    if (pEvent->type() == QEvent::Resize || pEvent->type() == QEvent::Move) {
        if (pWatched != this && pWatched->property(kIdProperty).isValid()) {
            auto* pWidget = static_cast<QWidget*>(pWatched);
            if (OwnsWidget(pWidget)) StoreRects();
        }
        return false;
    }
    if (pEvent->type() != QEvent::KeyPress || !pWatched->isWidgetType()) return false;
    auto* pWidget = static_cast<QWidget*>(pWatched);
    QWidget* pFocus = QApplication::focusWidget();
    // Once per key press: when it reaches the focused control (or the window without one).
    if (!OwnsWidget(pWidget) || pWidget != (pFocus ? pFocus : this)) return false;
    if (dynamic_cast<COwnerDrawWidget*>(pFocus)) return false;  // its keys go through UserKey
    const int nId = ControlIdOf(pFocus);
    const CDialogControl* pControl = nId > 0 ? m_dlg.GetDlgItem(nId) : nullptr;
    const auto* pKey = static_cast<QKeyEvent*>(pEvent);
    const CControlKeyEvent key = KeyDownOf(*pKey);
    if (key.m_nChar == VK_ESCAPE || (key.m_nChar == VK_RETURN && !(pControl && IsMultiline(*pControl)))) {
        // The dialog keys act through the model only (default button, Cancel).
        Act(0, [&]() { m_dlg.UserKey(key); });
        return true;
    }
    if (key.m_nChar == 0) return false;
    bool bConsumed = false;
    const bool bArrow = key.m_nChar == VK_LEFT || key.m_nChar == VK_UP || key.m_nChar == VK_RIGHT ||
                        key.m_nChar == VK_DOWN;
    if (bArrow && !(key.m_nFlags & (MK_CONTROL | MK_ALT)) && pControl && pControl->GetKind() == EControlKind::Radio) {
        // The arrow keys choose within the radio group (the model's rule); Qt's own moves
        // would only pass the focus on, the buttons not being exclusive by themselves.
        Act(0, [&]() { bConsumed = m_dlg.UserKey(key); });
        return bConsumed;
    }
    Act(0, [&]() { bConsumed = m_dlg.PreTranslateKey(key); });
    return bConsumed;
}

void CQtDialogWindow::closeEvent(QCloseEvent* pEvent) {
    if (!m_bFinished) Act(0, [&]() { m_dlg.UserClose(); });
    if (m_bFinished)
        pEvent->accept();
    else
        pEvent->ignore();
}

void CQtDialogWindow::reject() {
    if (m_bFinished) {
        QDialog::reject();
        return;
    }
    Act(0, [&]() { m_dlg.UserClose(); });
}

void CQtDialogWindow::accept() {
    if (m_bFinished) {
        QDialog::accept();
        return;
    }
    Act(0, [&]() { m_dlg.OnCommand(IDOK, BN_CLICKED); });
}

void CQtDialogWindow::showEvent(QShowEvent* pEvent) {
    QDialog::showEvent(pEvent);
    StoreRects();
    SyncFocus();
}

void CQtDialogWindow::resizeEvent(QResizeEvent* pEvent) {
    QDialog::resizeEvent(pEvent);
    StoreRects();
    // A window that grew (to controls shown later, or as its layout asked) past the screen's
    // edge moves back onto it: the advanced relationship dialog ran off the bottom and the right
    // of a 1024 x 768 screen, its buttons out of reach. One larger than the screen keeps its top
    // left corner on it.
    MoveGrownWindowOntoScreen(this, pEvent->oldSize());
}

void MoveGrownWindowOntoScreen(QWidget* pWindow, const QSize& old) {
    if (!pWindow->isVisible() || pWindow->isMaximized() || !old.isValid() ||
        (pWindow->width() <= old.width() && pWindow->height() <= old.height()))
        return;
    QTimer::singleShot(0, pWindow, [pWindow] {
        if (!pWindow->isVisible() || pWindow->isMaximized()) return;
        const QScreen* pScreen = pWindow->screen() ? pWindow->screen() : QGuiApplication::primaryScreen();
        if (!pScreen) return;
        const QRect available = pScreen->availableGeometry();
        const QRect frame = pWindow->frameGeometry();
        const QPoint inside(std::max(available.left(), std::min(frame.left(), available.right() + 1 - frame.width())),
                            std::max(available.top(), std::min(frame.top(), available.bottom() + 1 - frame.height())));
        if (inside != frame.topLeft()) pWindow->move(pWindow->pos() + (inside - frame.topLeft()));
    });
}

}  // namespace pux_qt
