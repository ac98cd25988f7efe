#pragma once
// The lists of the configuration header against their counts: the companions
// take as many values as the count says, so a list that holds fewer fails
// every species, and one that holds more has values no companion sees.
#include <cstdint>
#include <string>
#include <string_view>

#include "config/read_cfg.hpp"

namespace x2q {

// The values of a list line: its words, separated by blanks, tabs or commas.
std::int32_t count_list_values(std::string_view list);

// The values a list of `count` `what` ("temperatures") lacks, said for the
// user: "" when it holds at least `count`.
std::string short_list(std::string_view what, std::int32_t count, std::string_view list);

// Before any species: stops the batch (naming the line of `cfg`) on a
// temperature or pressure list shorter than its count or an empty grain line,
// and gives a note on a list longer than its count. `batch` and `tmpl` are the
// header as the batch and the template read it.
void check_header_lists(const RunSettings& batch, const RunSettings& tmpl, const std::string& cfg);

}  // namespace x2q
