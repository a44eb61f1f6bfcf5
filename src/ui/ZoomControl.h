#pragma once
// The zoom of the status bar: the slider's scroll steps and the zoom pane's text.
// A zoom is a percentage from 0 to 400; -1 means fit to window.

#include <string>

/// The new zoom after a slider scroll (codes of ERibbonZoomScroll) from the stored zoom.
int ApplyZoomScroll(int nCode, int nZoom, int nSliderPosition);
/// The slider position of a zoom: -1 stays, 401 and more give 400.
int ZoomSliderPosition(int nZoom);
/// The zoom pane's text: "%i%%" of the zoom, the text of "#3510" for -1, 400 above it.
std::string ZoomPaneText(int nZoom);
/// One step of the zoom keys: in multiplies by 1.5 (at least one more, at most 3000), out
/// divides by 1.5 (at least 1); fit to window (-1) counts as 100.
int ZoomKeyStep(int nZoom, bool bIn);
