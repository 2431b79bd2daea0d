#pragma once
// Pictures of the chart's drawing area, painted by the area itself.
#include <string>

class TKurvex;

enum class PictureFormat { Png, Bmp, Svg, Pdf, Emf };

// The format an output file's extension names (any case); false for another extension.
bool PictureFormatOf(const std::string& fileName, PictureFormat& format);

// Sizes the chart so that its drawing area is width x height pixels and makes it
// paintable without showing a window: toolbar and status bar are hidden, so that the
// component is the area with its frame of 2 pixels.
void PrepareForRendering(TKurvex& chart, int width, int height);

// Paints the drawing area into the file ("-": standard output). False (with a reason) when the file could not
// be written.
bool RenderDrawingArea(TKurvex& chart, const std::string& fileName, PictureFormat format, std::string& failure);
