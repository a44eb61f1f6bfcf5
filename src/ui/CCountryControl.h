#pragma once
// CCountryControl: a country and continent choice on a world map, kept for saved command-bar
// layouts that name it. It draws two captions, a hot rectangle that lights up under the mouse
// and the world map; a click on the hot rectangle offers the continents in a popup menu. The
// program makes none of its own; a layout that names it, or Clone, does.

#include <functional>
#include <memory>
#include <string>

#include "platform/Geometry.h"

class CDC;

class CCountryControl {
public:
    /// The map picture, relative to the program folder.
    static constexpr const char* kMapFile = "skins/country/world.emf";

    /// The program folder (with "/" at the end), where the map is looked for.
    explicit CCountryControl(std::string programFolder = {}) : m_strProgramFolder(std::move(programFolder)) {}

    void Draw(CDC& dc);
    /// The hot flag follows the point; true when the hot rectangle wants a repaint.
    bool OnMouseMove(const CPoint& point);
    /// A click in the hot rectangle tracks the continents' menu at its top-left corner (the
    /// point in screen coordinates through fnToScreen); answers the chosen item (1 Europe,
    /// 2 North America) or 0.
    int OnClick(const CPoint& point, const std::function<CPoint(CPoint)>& fnToScreen = {});
    /// A new control with the same base settings: not hot, rectangles zero until drawn.
    std::unique_ptr<CCountryControl> Clone() const { return std::make_unique<CCountryControl>(m_strProgramFolder); }
    /// The map was found and read at the last draw.
    bool m_bMapRead = false;

    bool m_bHot = false;
    CRect m_rcHot;
    CRect m_rcMap;
    CRect m_rcContinent;

private:
    std::string m_strProgramFolder;
};
