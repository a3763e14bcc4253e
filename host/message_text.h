// Error messages quote what the user wrote, and that may be anything: NUL
// bytes, terminal control codes, bytes that are not UTF-8, a word of ten
// megabytes. Before a message is printed, such bytes are shown as <XX>
// (as the transcript shows control bytes) and an overlong word is cut.
#pragma once

#include <string>
#include <string_view>

namespace host {

// Words (runs of non-blank characters) longer than this are cut.
constexpr size_t kLongestShownWord = 200;

std::string printableMessage(std::string_view message);

}  // namespace host
