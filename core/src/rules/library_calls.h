// Library functions of interpreter one-liners that delete or truncate, with the shell
// command each one amounts to, so that `python3 -c "import shutil; shutil.rmtree('/')"`
// is judged as `rm -r -- /` by the destructive table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "guard/command.h"

namespace corvane::guarding {

struct LibraryCall {
  std::string_view language;   // "python", "javascript", "ruby", "perl", "php"
  std::string_view function;   // the name as called once imports are resolved: "shutil.rmtree"
  std::string_view shell;      // the equivalent command words: "rm -r"
  std::string_view recursive;  // the command when the call asks for recursion
                               // (fs.rmSync(p, {recursive: true})); empty: no such option
};

std::span<const LibraryCall> library_calls();

// The row of `function` in `language`, or null.
const LibraryCall* find_library_call(std::string_view language, std::string_view function);

// The shell command a call amounts to: its words, "--", then the call's string arguments
// as literal words.
SimpleCommand shell_equivalent(const LibraryCall& call, std::span<const std::string> arguments,
                               bool recursive);

}  // namespace corvane::guarding
