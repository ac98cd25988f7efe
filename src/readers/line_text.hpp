#pragma once
// Pieces of an output line: its words, its text without the blanks around it,
// what follows a key. Views into the line: they live as long as it does.
#include <string>
#include <string_view>
#include <vector>

namespace x2q {

// Blank-separated words of a line.
std::vector<std::string_view> split_words(std::string_view line);
std::vector<std::string_view> split_words(std::string&&) = delete;  // the views would dangle
// Without leading and trailing blanks and tabs.
std::string_view trim(std::string_view s);
std::string_view trim(std::string&&) = delete;
// Whether the line, past its leading blanks, begins with `key`.
bool starts_with_word(std::string_view line, std::string_view key);
// The text after the first `key` in the line, trimmed ("" when absent).
std::string_view text_after(std::string_view line, std::string_view key);
std::string_view text_after(std::string&&, std::string_view) = delete;
// A rule under a heading or around a table: at least three of `chars` and
// nothing else, past the blanks around it.
bool is_rule(std::string_view line, std::string_view chars);
// The text in lower or upper case (ASCII letters; other bytes as they are).
std::string lower_case(std::string_view s);
std::string upper_case(std::string_view s);

}  // namespace x2q
