// A batch file's replaceable parameters and how COMMAND.COM puts them,
// and the environment's variables, into each line before it runs it.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pc::dos {

// %0..%9 of a running batch file: the words of the command line that
// started it, %0 the batch file's name as typed. SHIFT moves them down
// one, so words behind the tenth come into reach as %9.
class BatchParameters {
 public:
  BatchParameters() = default;
  // Words are split at blanks, tabs, commas, semicolons and equals signs;
  // every word is kept, however many there are.
  explicit BatchParameters(std::string_view commandLine);

  // %n (n from 0 to 9): empty when there is no such word.
  std::string_view at(size_t n) const;
  void shift();

 private:
  std::vector<std::string> words_;
  size_t first_ = 0;
};

// The value of an environment variable by its name in upper case.
using VariableLookup = std::function<std::optional<std::string>(std::string_view)>;

// A batch line as COMMAND.COM runs it: %0..%9 become the parameters, %%
// one %, %NAME% the variable NAME (any case; empty when it is not set).
// A % at the end of the line is dropped; a % with no second one behind it
// is dropped and the text behind it stays as it is.
std::string expandBatchLine(std::string_view line, const BatchParameters& parameters, const VariableLookup& variable);

}  // namespace pc::dos
