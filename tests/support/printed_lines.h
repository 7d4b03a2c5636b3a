// Helpers for tests that compare printed lines: a line built from texts at print columns, the
// printed lines without the control characters in front of them, and a line-by-line check.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "support/harness.h"

namespace kestrel::testing {

// A printed line: texts at 1-based print columns, trailing blanks removed as the printer gets it.
std::string At(std::initializer_list<std::pair<int, std::string>> parts);

// The printed lines without the printer control characters in front of them.
std::vector<std::string> Printed(const TestSession& t);

// `expected` found in `lines` from index `from` on, line by line.
void ExpectLines(const std::vector<std::string>& lines, size_t from,
                 const std::vector<std::string>& expected);

}  // namespace kestrel::testing
