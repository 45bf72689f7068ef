// The parts of the page's SVG pictures, written inline: coordinates to one decimal, and every
// text and attribute value escaped (html_text.h), so nothing from a run folder becomes markup.
#pragma once

#include <string>

// A coordinate: 12.5.
std::string svg_number(double value);

// The opening tag of a picture of width x height pixels, read as an image named label (none for ""), with
// further attributes (svg_attribute) when given.
std::string svg_open(const std::string& css_class, double width, double height, const std::string& label,
                     const std::string& attributes = "");

// A line, of the class when it has one.
std::string svg_line(double x1, double y1, double x2, double y2, const std::string& css_class);

// A text with its baseline's start at x, y (or its end or middle, by its class's anchor).
std::string svg_text(double x, double y, const std::string& css_class, const std::string& text);

// What a part says on hover: <title>text</title>.
std::string svg_title(const std::string& text);

// ` name="value"`, the value escaped.
std::string svg_attribute(const char* name, const std::string& value);
