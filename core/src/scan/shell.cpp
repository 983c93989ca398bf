// Shell scripts (by extension or shebang), git hooks and .envrc: the whole file is shell.
#include "scan/extractors.h"
#include "scan/syntax.h"

namespace corvane::scanning {

void extract_shell(std::string_view file, ScanSource source, Collector& out) {
  MappedText script;
  script.copy(file, 0, file.size());
  add_shell_script(script, source, "", kNoValue, out);
}

}  // namespace corvane::scanning
