// The shell's own builtins that are neither wrappers nor readers: sourcing a file, setting
// the shell's options.
#include <algorithm>

#include "knowledge/families.h"

namespace corvane::knowledge {
namespace {

using K = PathKind;

// Every file sourced is a literal path inside the project: its own settings and scripts.
bool sources_project_file(const Invocation& in) {
  return !in.parsed.operands.empty() &&
         std::all_of(in.parsed.operands.begin(), in.parsed.operands.end(), [&](std::size_t k) {
           const Word& word = in.args[k];
           const PathKind kind = shell::classify_word(word, in.place);
           return word.is_literal() && (kind == K::Inside || kind == K::Relative);
         });
}

// set's options that change how the shell runs the rest of the line, not what it runs.
bool only_harmless_shell_options(const Invocation& in) {
  static constexpr std::string_view kHarmless[] = {
      "errexit",  "nounset",   "xtrace",      "pipefail", "verbose", "noclobber", "noglob",
      "errtrace", "functrace", "notify",      "noexec",   "emacs",   "vi",        "ignoreeof",
      "monitor",  "hashall",   "braceexpand", "physical", "posix"};
  for (const auto& option : in.parsed.options) {
    if (option.name == "o" && option.value &&
        std::find(std::begin(kHarmless), std::end(kHarmless), *option.value) ==
            std::end(kHarmless)) {
      return false;
    }
  }
  return true;
}

// `set -euo pipefail` and `set +x`: "+" turns an option off, read as the same letters.
constexpr OptionSpec kSetOptions{"o", {}, {}, false, false};
constexpr OptionSpec kSourceOptions{"", {}, {}, false, false};

constexpr Row kSource[] = {
    {.id = "shell.source-project-file",
     .effect = Effect::Cap,
     .decision = GuardDecision::None,
     .check = sources_project_file,
     .description = "sources the project's own settings or scripts",
     .examples = kWords<"source .env", ". ./venv/bin/activate", "source scripts/dev-env.sh">,
     .near_misses = kWords<"source ~/.bashrc", "source /tmp/x.sh", "source $ENV_FILE">},
};

constexpr Row kSet[] = {
    {.id = "shell.set-options",
     .effect = Effect::Proof,
     .check = only_harmless_shell_options,
     .harmless = kWords<"-e", "-u", "-x", "-v", "-o", "-E", "-T", "-f", "-C", "-h", "-b", "-m",
                        "-n", "-B", "-P">,
     .operands = Operands::None,
     .description = "set only changes how the shell runs the line",
     .examples = kWords<"set -euo pipefail", "set -x", "set -e; set -o pipefail">,
     .near_misses = kWords<"set -o allexport-x", "set -- a b">},
};

constexpr Program kPrograms[] = {
    {"source", nullptr, &kSourceOptions, kSource},
    {".", nullptr, &kSourceOptions, kSource},
    {"set", nullptr, &kSetOptions, kSet},
};

}  // namespace

constexpr Family kShellFamily{"shell", kPrograms};

}  // namespace corvane::knowledge
