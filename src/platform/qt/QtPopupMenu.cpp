// Popup menus as QMenu; markup rows as labels.

#include "platform/qt/QtPopupMenu.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidgetAction>
#include <QXmlStreamReader>

#include "platform/qt/QtConvert.h"

namespace pux_qt {

// Turns a CMenuModel into a QMenu, runs it and returns the chosen entry's id, or 0 for no choice.
// FillQMenu adds actions and calls itself for submenus; a model with a column break goes to
// FillColumnMenu, which lays buttons on a panel inside a single widget action. A choice therefore
// comes back in one of two ways: exec returns an ordinary action that carries its id as data,
// while a button leaves its id in a property of the shown menu and closes it. Markup rows are
// first parsed into text and style for the whole row.
MenuMarkupRow ParseMenuMarkup(const std::string& markup) {
    MenuMarkupRow row;
    // Several top-level elements may follow each other: read them under one root.
    QXmlStreamReader xml(QStringLiteral("<root>") + ToQString(markup) + QStringLiteral("</root>"));
    QString text;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QXmlStreamAttributes attrs = xml.attributes();
            // The first Background read wins, so an outer element's colour is kept over those
            // inside it; for Foreground, FontSize and the picture the last one read wins.
            if (attrs.hasAttribute(QStringLiteral("Background")) && row.strBackground.empty())
                row.strBackground = FromQString(attrs.value(QStringLiteral("Background")).toString());
            if (attrs.hasAttribute(QStringLiteral("Foreground")))
                row.strForeground = FromQString(attrs.value(QStringLiteral("Foreground")).toString());
            if (attrs.value(QStringLiteral("FontWeight")).compare(QStringLiteral("Bold"), Qt::CaseInsensitive) == 0)
                row.bBold = true;
            if (attrs.hasAttribute(QStringLiteral("FontSize")))
                row.nFontSize = attrs.value(QStringLiteral("FontSize")).toInt();
            if (xml.name() == QStringLiteral("Image") && attrs.hasAttribute(QStringLiteral("Source")))
                row.strPicture = FromQString(attrs.value(QStringLiteral("Source")).toString());
        } else if (token == QXmlStreamReader::Characters) {
            text += xml.text();
        }
    }
    // Text that is not well-formed XML, such as "A & B", is shown as it stands. A new row is used
    // so that attributes read before the error do not style it.
    if (xml.hasError()) {
        MenuMarkupRow plain;
        plain.strText = markup;
        return plain;
    }
    // Line breaks and indents between elements collapse to single spaces: "Total", a line break
    // and "12" become "Total 12".
    row.strText = FromQString(text.simplified());
    return row;
}

namespace {

QWidgetAction* MakeMarkupAction(QMenu& menu, const std::string& markup) {
    const MenuMarkupRow row = ParseMenuMarkup(markup);
    auto* pAction = new QWidgetAction(&menu);
    // Made without a parent: setDefaultWidget below hands the row to the action, which belongs to
    // the menu.
    auto* pRow = new QWidget;
    pRow->setObjectName(QStringLiteral("menuMarkupRow"));
    auto* pLayout = new QHBoxLayout(pRow);
    pLayout->setContentsMargins(7, 5, 7, 5);
    if (!row.strPicture.empty() && QFile::exists(ToQString(row.strPicture))) {
        auto* pPicture = new QLabel;
        pPicture->setPixmap(QIcon(ToQString(row.strPicture)).pixmap(32, 32));
        pLayout->addWidget(pPicture);
    }
    auto* pText = new QLabel(ToQString(row.strText));
    // The markup has been parsed already; without this, a text with tag-like characters could be
    // taken for rich text.
    pText->setTextFormat(Qt::PlainText);
    QString css;
    if (!row.strForeground.empty()) css += QStringLiteral("color:%1;").arg(ToQString(row.strForeground));
    if (row.bBold) css += QStringLiteral("font-weight:bold;");
    if (row.nFontSize > 0) css += QStringLiteral("font-size:%1px;").arg(row.nFontSize);
    pText->setStyleSheet(css);
    pLayout->addWidget(pText, 1);
    if (!row.strBackground.empty()) {
        const QColor background(ToQString(row.strBackground));
        // The rule names the row's object name so that the labels inside do not take the
        // background. name() writes #rrggbb, so an alpha part is dropped: "#80ff0000" paints as
        // #ff0000.
        if (background.isValid()) pRow->setStyleSheet(QStringLiteral("#menuMarkupRow{background:%1;}").arg(background.name()));
    }
    pRow->setAttribute(Qt::WA_StyledBackground);
    pAction->setDefaultWidget(pRow);
    pAction->setEnabled(false);  // a header, never chosen
    return pAction;
}

// Set on the shown menu by ChooseMenuEntry and read by RunPopupMenu; while unset it reads as 0, no
// choice.
constexpr const char* kMenuChosenProperty = "puxChosenId";

// One flagged entry is enough to lay out the whole menu in columns, even when it is the first.
bool MenuHasColumns(const CMenuModel& model) {
    for (const CMenuEntry& entry : model.m_entries)
        if (entry.m_bNewColumn) return true;
    return false;
}

/// The menu that is shown (the one exec runs): a submenu's choice closes it too.
QMenu* MenuTopOf(QMenu* pMenu) {
    // Follows the links set where submenus are made. The Qt parent would not do, as a submenu
    // opened from a column belongs to its button, not to a menu. The menu that exec runs has no
    // link and ends the walk.
    while (pMenu && pMenu->property("puxParentMenu").value<QObject*>())
        pMenu = qobject_cast<QMenu*>(pMenu->property("puxParentMenu").value<QObject*>());
    return pMenu;
}

// The id must be stored before the close, which ends exec and lets RunPopupMenu read it.
void ChooseMenuEntry(QMenu* pMenu, int nId) {
    QMenu* pTop = MenuTopOf(pMenu);
    pTop->setProperty(kMenuChosenProperty, nId);
    pTop->close();
}

/// A menu whose entries run in columns: the entries as flat buttons, a new column at each
/// entry that begins one (QMenu itself only wraps when a column outgrows the screen).
void FillColumnMenu(QMenu& menu, const CMenuModel& model) {
    auto* pAction = new QWidgetAction(&menu);
    auto* pPanel = new QWidget;
    pPanel->setObjectName(QStringLiteral("menuColumns"));
    auto* pColumns = new QHBoxLayout(pPanel);
    pColumns->setContentsMargins(2, 2, 2, 2);
    pColumns->setSpacing(2);
    QVBoxLayout* pColumn = nullptr;
    // Finishes the current column with a stretch, which keeps its entries at the top, and draws a
    // line before the next one. The first call finds no column and only makes one.
    const auto newColumn = [&]() {
        if (pColumn) pColumn->addStretch(1);
        if (pColumn) {
            auto* pLine = new QFrame;
            pLine->setFrameShape(QFrame::VLine);
            pLine->setFrameShadow(QFrame::Sunken);
            pColumns->addWidget(pLine);
        }
        pColumn = new QVBoxLayout;
        pColumn->setSpacing(0);
        pColumns->addLayout(pColumn);
    };
    newColumn();
    for (const CMenuEntry& entry : model.m_entries) {
        // A break on the very first entry adds no empty column, since the column opened above is
        // still unused.
        if (entry.m_bNewColumn && pColumn->count() > 0) newColumn();
        // A group line is left out at the top of a column, where the column's own edge divides
        // already; an explicit separator is drawn there too.
        if (entry.m_bSeparator || (entry.m_bBeginGroup && pColumn->count() > 0)) {
            auto* pLine = new QFrame;
            pLine->setFrameShape(QFrame::HLine);
            pLine->setFrameShadow(QFrame::Sunken);
            pColumn->addWidget(pLine);
            if (entry.m_bSeparator) continue;
        }
        if (entry.m_bMarkup) {
            // In a column only the text and the bold flag of the markup are used.
            const MenuMarkupRow row = ParseMenuMarkup(entry.m_strText);
            auto* pLabel = new QLabel(ToQString(row.strText));
            pLabel->setTextFormat(Qt::PlainText);
            pLabel->setContentsMargins(7, 4, 7, 4);
            if (row.bBold) {
                QFont font = pLabel->font();
                font.setBold(true);
                pLabel->setFont(font);
            }
            pColumn->addWidget(pLabel);
            continue;
        }
        auto* pButton = new QPushButton;
        pButton->setObjectName(QStringLiteral("menuEntry%1").arg(entry.m_nId));
        pButton->setText(ToQString(entry.m_strText));
        pButton->setFlat(true);
        pButton->setAutoDefault(false);
        pButton->setFocusPolicy(Qt::TabFocus);
        pButton->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        pButton->setStyleSheet(QStringLiteral("QPushButton{text-align:left;padding:3px 12px;border:none;}"
                                              "QPushButton:hover{background:palette(highlight);color:palette(highlighted-text);}"));
        // Id 0 is what RunPopupMenu returns for no choice, so an entry without an id can be
        // clicked only if it opens a submenu.
        pButton->setEnabled(entry.m_bEnabled && (entry.m_nId != 0 || entry.m_pSubmenu));
        if (entry.m_bChecked) {
            pButton->setCheckable(true);
            pButton->setChecked(true);
        }
        if (!entry.m_strIcon.empty() && QFile::exists(ToQString(entry.m_strIcon)))
            pButton->setIcon(QIcon(ToQString(entry.m_strIcon)));
        if (entry.m_pSubmenu) {
            // The button owns the submenu, so it goes when the panel goes.
            auto* pSub = new QMenu(pButton);
            pSub->setProperty("puxParentMenu", QVariant::fromValue<QObject*>(&menu));
            FillQMenu(*pSub, *entry.m_pSubmenu);
            // The button opens this submenu by itself, so the outer exec does not return its
            // action; the id is passed on through the property instead. If the submenu is in
            // columns as well, its own buttons call ChooseMenuEntry.
            QObject::connect(pSub, &QMenu::triggered, &menu, [pMenu = &menu](QAction* pChosen) {
                if (pChosen->isEnabled() && pChosen->data().toInt() != 0) ChooseMenuEntry(pMenu, pChosen->data().toInt());
            });
            pButton->setMenu(pSub);
        } else {
            // The id is copied into the handler, so a click does not read the model again.
            QObject::connect(pButton, &QPushButton::clicked, &menu,
                             [pMenu = &menu, nId = entry.m_nId]() { ChooseMenuEntry(pMenu, nId); });
        }
        pColumn->addWidget(pButton);
    }
    if (pColumn) pColumn->addStretch(1);
    pAction->setDefaultWidget(pPanel);
    menu.addAction(pAction);
}

}  // namespace

// Fills one level of the menu. It and FillColumnMenu call each other for submenus, so ordinary
// menus and menus in columns can be nested in any order.
void FillQMenu(QMenu& menu, const CMenuModel& model) {
    if (MenuHasColumns(model)) {
        FillColumnMenu(menu, model);
        return;
    }
    for (const CMenuEntry& entry : model.m_entries) {
        if (entry.m_bSeparator) {
            menu.addSeparator();
            continue;
        }
        // A group that begins the menu gets no separator above it.
        if (entry.m_bBeginGroup && !menu.isEmpty()) menu.addSeparator();
        if (entry.m_bMarkup) {
            menu.addAction(MakeMarkupAction(menu, entry.m_strText));
            continue;
        }
        if (entry.m_pSubmenu) {
            QMenu* pSub = menu.addMenu(ToQString(entry.m_strText));
            pSub->setEnabled(entry.m_bEnabled);
            // Needed when a menu in columns lies below this one: its choice has to climb through
            // here to close the menu that is shown.
            pSub->setProperty("puxParentMenu", QVariant::fromValue<QObject*>(&menu));
            FillQMenu(*pSub, *entry.m_pSubmenu);
            continue;
        }
        QAction* pAction = menu.addAction(ToQString(entry.m_strText));
        // RunPopupMenu reads the id back from here, as does the handler in FillColumnMenu when
        // this menu opens from a column.
        pAction->setData(entry.m_nId);
        pAction->setEnabled(entry.m_bEnabled && entry.m_nId != 0);
        if (entry.m_bChecked) {
            pAction->setCheckable(true);
            pAction->setChecked(true);
        }
        if (!entry.m_strIcon.empty() && QFile::exists(ToQString(entry.m_strIcon)))
            pAction->setIcon(QIcon(ToQString(entry.m_strIcon)));
    }
}

// Blocks until the menu closes. The menu lives on the stack, so its actions, panels and submenus
// are gone on return and only the id is left.
int RunPopupMenu(const CMenuModel& model, const CPoint& screenPoint, QWidget* pOwner) {
    QMenu menu(pOwner);
    menu.setObjectName(QStringLiteral("popupMenu"));
    FillQMenu(menu, model);
    // With no entry to show, the answer is 0 and no menu appears.
    if (menu.isEmpty()) return 0;
    QAction* pChosen = menu.exec(ToQPoint(screenPoint));
    if (pChosen) return pChosen->isEnabled() ? pChosen->data().toInt() : 0;
    return menu.property(kMenuChosenProperty).toInt();  // an entry of a menu in columns
}

}  // namespace pux_qt
