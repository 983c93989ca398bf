/*
 * Runs a tree-sitter parse under a budget of progress reports and thread CPU time. parse_within
 * gives the runtime two callbacks: read_text supplies the text, and cancel_when_spent asks the
 * ParseBudget in the payload whether to stop. The budget keeps its counts between calls, so parses
 * given the same one draw on a single allowance.
 */
#include "parse_budget.h"

#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvane {
namespace {

std::int64_t thread_cpu_nanoseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

bool cancel_when_spent(TSParseState* state) {
  return static_cast<ParseBudget*>(state->payload)->is_spent();
}

const char* read_text(void* payload, std::uint32_t byte, TSPoint /*position*/,
                      std::uint32_t* bytes_read) {
  const std::string_view text = *static_cast<const std::string_view*>(payload);
  // The rest of the text goes out as one chunk without a copy, so its bytes must outlive the
  // parse; a length of zero tells the runtime that the input has ended.
  if (byte >= text.size()) {
    *bytes_read = 0;
    return "";
  }
  *bytes_read = static_cast<std::uint32_t>(text.size() - byte);
  return text.data() + byte;
}

}  // namespace

ParseBudget::ParseBudget(std::size_t bytes, const ParseLimits& limits) : limits_(limits) {
  if (bytes >= limits_.timed_from_bytes) start_ns_ = thread_cpu_nanoseconds();
}

bool ParseBudget::is_spent() {
  // For a short input the clock starts here, so its first report measures almost no time; a long
  // one has its start from the constructor.
  if (reports_ == 0 && start_ns_ == 0) start_ns_ = thread_cpu_nanoseconds();
  if (++reports_ > limits_.max_reports) return true;
  return thread_cpu_nanoseconds() - start_ns_ > limits_.max_nanoseconds;
}

ParserPtr new_grammar_parser(const TSLanguage* language, std::string_view grammar) {
  ParserPtr parser(ts_parser_new());
  if (!ts_parser_set_language(parser.get(), language)) {
    std::fprintf(stderr,
                 "failed to set tree-sitter-%s language: Incompatible language version %u. "
                 "Expected minimum %u, maximum %u\n",
                 std::string(grammar).c_str(),
                 static_cast<unsigned>(ts_language_abi_version(language)),
                 static_cast<unsigned>(TREE_SITTER_MIN_COMPATIBLE_LANGUAGE_VERSION),
                 static_cast<unsigned>(TREE_SITTER_LANGUAGE_VERSION));
    std::abort();
  }
  return parser;
}

TreePtr parse_within(TSParser* parser, std::string_view text, ParseBudget& budget) {
  // Clears any unfinished parse, which the runtime would otherwise resume instead of starting on
  // this text.
  ts_parser_reset(parser);
  const TSInput input{&text, read_text, TSInputEncodingUTF8, nullptr};
  const TSParseOptions options{&budget, cancel_when_spent};
  TreePtr tree(ts_parser_parse_with_options(parser, nullptr, input, options));
  // The runtime keeps a cancelled parse to resume it; the reset frees it at once.
  if (!tree) ts_parser_reset(parser);
  return tree;
}

}  // namespace corvane
