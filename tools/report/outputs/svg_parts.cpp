/*
 * Each function returns a piece of markup as a string, and the caller joins the pieces and closes
 * the svg element itself.
 */
#include "svg_parts.h"

#include "figure_text.h"
#include "html_text.h"

std::string svg_number(double value) { return fixed_text(value, 1); }

// The leading space lets attributes follow a tag's name or one another directly.
std::string svg_attribute(const char* name, const std::string& value) {
  return std::string(" ") + name + "=\"" + html_text(value) + "\"";
}

std::string svg_open(const std::string& css_class, double width, double height, const std::string& label,
                     const std::string& attributes) {
  // The viewBox repeats the width and height, so one unit is one pixel. attributes is appended
  // unescaped and has to come from svg_attribute.
  return "<svg" + svg_attribute("class", css_class) + svg_attribute("width", svg_number(width)) +
         svg_attribute("height", svg_number(height)) +
         svg_attribute("viewBox", "0 0 " + svg_number(width) + " " + svg_number(height)) + " role=\"img\"" +
         (label.empty() ? std::string() : svg_attribute("aria-label", label)) + attributes + ">";
}

std::string svg_line(double x1, double y1, double x2, double y2, const std::string& css_class) {
  return "<line" + (css_class.empty() ? std::string() : svg_attribute("class", css_class)) +
         svg_attribute("x1", svg_number(x1)) + svg_attribute("x2", svg_number(x2)) +
         svg_attribute("y1", svg_number(y1)) + svg_attribute("y2", svg_number(y2)) + "/>";
}

std::string svg_text(double x, double y, const std::string& css_class, const std::string& text) {
  return "<text" + (css_class.empty() ? std::string() : svg_attribute("class", css_class)) + " x=\"" + svg_number(x) +
         "\" y=\"" + svg_number(y) + "\">" + html_text(text) + "</text>";
}

// It describes the element that contains it, so it goes before that element's closing tag.
std::string svg_title(const std::string& text) { return "<title>" + html_text(text) + "</title>"; }
