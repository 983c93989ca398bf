// Output of the command: colour choice and writing.
#include "output.h"

#include <unistd.h>

#include <cstdlib>

namespace corvane::cli {

bool wants_colour(std::FILE* stream, ColorChoice choice) {
  if (choice != ColorChoice::Auto) return choice == ColorChoice::Always;
  return isatty(fileno(stream)) != 0 && std::getenv("NO_COLOR") == nullptr;
}

bool write_all(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size();
}

}  // namespace corvane::cli
