#pragma once
// The Qt window of a CViewWnd: a widget that paints the view through CQtDC,
// passes the mouse, wheel and keys on and carries the vertical scroll bar. Free of
// Qt types; the widget itself is reached through CreateViewWidget (QtViewWidget.h)
// by back-end code that embeds it in a frame.

#include <string>

#include "platform/Geometry.h"

class CViewWnd;

/// Shows the view in a top-level window of that client size and title; false without a
/// Qt application. The window closes with CloseViewWindow or when the view is destroyed.
bool OpenViewWindow(CViewWnd& view, const std::string& title, int cx, int cy);
/// Closes and deletes the view's window (nothing without one).
void CloseViewWindow(CViewWnd& view);
/// Processes the pending window events (paints, resizes), for scripts and tests.
void ProcessViewWindowEvents();
/// A mouse button pressed and released at the client point of the view's window, as a
/// user's click (left or right button); false without a window.
bool ClickViewWindow(CViewWnd& view, CPoint point, bool bRight = false);
/// Grabs the view's window as a PNG; false without a window or when the file fails.
bool GrabViewWindow(CViewWnd& view, const std::string& path);
