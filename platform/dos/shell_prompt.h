// The prompt COMMAND.COM shows, from the PROMPT text: "$" and a letter
// stand for a piece, every other character for itself.
#pragma once

#include <string>
#include <string_view>

namespace pc::dos::shell {

// Without a PROMPT in the environment DOS shows the drive and ">".
inline constexpr std::string_view kDefaultPrompt = "$N$G";

struct PromptFacts {
  std::string currentDirectory;  // as DOS function 47h gives it
  std::string version;           // "3.30"
};

std::string expandPrompt(std::string_view text, const PromptFacts& facts);

// "MS-DOS Version 3.30", as VER and $V show it.
std::string versionLine(const std::string& version);

}  // namespace pc::dos::shell
