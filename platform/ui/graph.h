#pragma once
// Graph controls of the panel runtime: a list of plots (curves, intensity maps, rectangles,
// points, lines, texts) with handles, two axes with manual or automatic ranges and linear or
// logarithmic mapping, and up to two cursors. Plot functions return the new plot handle (> 0)
// or a negative status; everything else returns kOk or a negative status and changes nothing
// on failure. Coordinates are data units; intensity maps lie over x = 0..nx-1, y = 0..ny-1.
// Cursors are numbered from 1; point indexes from 0.

#include "platform/ui/ui_types.h"

#include <string>

namespace zv::ui {

/// A curve of n points (x[i], y[i]); n >= 1.
int PlotXY(int panel, int graph, const double* x, const double* y, int n, PlotStyle style,
           PointStyle pointStyle, LineStyle lineStyle, int pointFrequency, int color);
/// A curve of n points (i, y[i]).
int PlotY(int panel, int graph, const double* y, int n, PlotStyle style, PointStyle pointStyle,
          LineStyle lineStyle, int pointFrequency, int color);
/// An intensity map of ny rows of nx values (row j at j * nx) coloured by `colorMap` (mapSize
/// entries, any order; kept sorted by value); values above the highest entry take hiColor.
int PlotIntensity(int panel, int graph, const double* z, int nx, int ny, const ColorMapEntry* colorMap,
                  int mapSize, int hiColor, bool interpolateColors, bool interpolatePixels);
/// A rectangle with corners (x1, y1) and (x2, y2), framed in `color`, filled with fillColor
/// (kTransparent: no fill).
int PlotRectangle(int panel, int graph, double x1, double y1, double x2, double y2, int color, int fillColor);
/// One marker at (x, y).
int PlotPoint(int panel, int graph, double x, double y, PointStyle pointStyle, int color);
/// A straight line from (x1, y1) to (x2, y2).
int PlotLine(int panel, int graph, double x1, double y1, double x2, double y2, int color);
/// A text whose lower-left corner is at (x, y).
int PlotText(int panel, int graph, double x, double y, const std::string& text, int color);

/// Deletes one plot, or every plot with plotHandle -1. Cursors on a deleted plot stay where
/// they are, detached.
int DeleteGraphPlot(int panel, int graph, int plotHandle);
/// Number of plots on the graph.
int GetNumGraphPlots(int panel, int graph, int& count);

int SetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, int value);
int SetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, const std::string& value);
int GetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, int& value);
int GetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, std::string& value);
template <class E>
requires std::is_enum_v<E>
int SetPlotAttribute(int panel, int graph, int plotHandle, PlotAttr attr, E value) {
  return SetPlotAttribute(panel, graph, plotHandle, attr, AsInt(value));
}

/// Tells the front end to redraw the graph now, also while its refresh is suspended.
int RefreshGraph(int panel, int graph);

/// Manual scaling needs min < max (and min > 0 on a logarithmic axis); automatic scaling
/// ignores min and max and keeps the last manual limits.
int SetAxisScalingMode(int panel, int graph, Axis axis, ScaleMode mode, double min, double max);
/// The axis mode and its current range: the manual limits, or the range of the plotted data
/// when autoscaled (0..10 without data; a single value v gives v-1..v+1, on a log axis v/10..v*10).
int GetAxisScalingMode(int panel, int graph, Axis axis, ScaleMode& mode, double& min, double& max);

/// Places cursor `cursor` at (x, y); a snapping cursor moves to the nearest point of the graph's
/// curves and attaches to it, a free cursor is detached.
int SetGraphCursor(int panel, int graph, int cursor, double x, double y);
int GetGraphCursor(int panel, int graph, int cursor, double& x, double& y);
/// Attaches the cursor to point `index` of a curve and moves it there.
int SetGraphCursorIndex(int panel, int graph, int cursor, int plotHandle, int index);
/// The curve and point the cursor sits on; kErrNotAttached for a free cursor.
int GetGraphCursorIndex(int panel, int graph, int cursor, int& plotHandle, int& index);
int SetActiveGraphCursor(int panel, int graph, int cursor);
int GetActiveGraphCursor(int panel, int graph, int& cursor);
int SetCursorAttribute(int panel, int graph, int cursor, CursorAttr attr, int value);
int GetCursorAttribute(int panel, int graph, int cursor, CursorAttr attr, int& value);
template <class E>
requires std::is_enum_v<E>
int SetCursorAttribute(int panel, int graph, int cursor, CursorAttr attr, E value) {
  return SetCursorAttribute(panel, graph, cursor, attr, AsInt(value));
}

/// Mouse position over a control in pixels from its top-left corner, as the front end (or a
/// simulated click) last reported it for that control; kErrNotFound when none was reported.
int GetRelativeMouseState(int panel, int control, int& x, int& y);

}  // namespace zv::ui
