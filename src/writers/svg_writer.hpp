#pragma once
// A small SVG writer: elements with attributes and text, escaped for XML,
// numbers written so that a reader gets them back (and never as nan or inf).
#include <string>
#include <utility>
#include <vector>

namespace x2q {

class Svg {
 public:
  using Attributes = std::vector<std::pair<std::string, std::string>>;

  Svg(double width, double height);
  // Opens a group; close it with end_group().
  void begin_group(const Attributes& attrs);
  void end_group();
  void line(double x1, double y1, double x2, double y2, const Attributes& style);
  void rect(double x, double y, double w, double h, const Attributes& style);
  void text(double x, double y, const std::string& content, const Attributes& style);
  // The document, every group closed.
  std::string str() const;

  // A coordinate or size as an attribute value; throws std::invalid_argument when not finite.
  static std::string number(double v);
  static std::string escaped(const std::string& s);

 private:
  void element(const std::string& name, const Attributes& geometry, const Attributes& style,
               const std::string& content = "", bool has_content = false);
  std::string body_;
  int open_ = 0;
  double width_, height_;
};

}  // namespace x2q
