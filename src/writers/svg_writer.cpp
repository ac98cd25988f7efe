#include "writers/svg_writer.hpp"

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace x2q {

Svg::Svg(double width, double height) : width_(width), height_(height) {}

std::string Svg::number(double v) {
  if (!std::isfinite(v)) throw std::invalid_argument("SVG: a coordinate that is not a finite number");
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  return buf;
}

std::string Svg::escaped(const std::string& s) {
  std::string out;
  for (const char c : s) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

void Svg::element(const std::string& name, const Attributes& geometry, const Attributes& style,
                  const std::string& content, bool has_content) {
  body_ += std::string(static_cast<std::size_t>(2 * (open_ + 1)), ' ') + "<" + name;
  for (const auto& [k, v] : geometry) body_ += " " + k + "=\"" + v + "\"";
  for (const auto& [k, v] : style) body_ += " " + k + "=\"" + escaped(v) + "\"";
  body_ += has_content ? ">" + escaped(content) + "</" + name + ">\n" : "/>\n";
}

void Svg::begin_group(const Attributes& attrs) {
  body_ += std::string(static_cast<std::size_t>(2 * (open_ + 1)), ' ') + "<g";
  for (const auto& [k, v] : attrs) body_ += " " + k + "=\"" + escaped(v) + "\"";
  body_ += ">\n";
  ++open_;
}

void Svg::end_group() {
  if (open_ == 0) throw std::logic_error("SVG: no group to close");
  --open_;
  body_ += std::string(static_cast<std::size_t>(2 * (open_ + 1)), ' ') + "</g>\n";
}

void Svg::line(double x1, double y1, double x2, double y2, const Attributes& style) {
  element("line", {{"x1", number(x1)}, {"y1", number(y1)}, {"x2", number(x2)}, {"y2", number(y2)}}, style);
}

void Svg::rect(double x, double y, double w, double h, const Attributes& style) {
  element("rect", {{"x", number(x)}, {"y", number(y)}, {"width", number(w)}, {"height", number(h)}}, style);
}

void Svg::text(double x, double y, const std::string& content, const Attributes& style) {
  element("text", {{"x", number(x)}, {"y", number(y)}}, style, content, true);
}

std::string Svg::str() const {
  std::string doc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    number(width_) + "\" height=\"" + number(height_) + "\" viewBox=\"0 0 " + number(width_) + " " +
                    number(height_) + "\">\n" + body_;
  for (int k = 0; k < open_; ++k) doc += "</g>\n";
  return doc + "</svg>\n";
}

}  // namespace x2q
