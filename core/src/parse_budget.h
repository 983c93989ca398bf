// A tree-sitter parse bounded in work: a count of the runtime's progress reports and a
// CPU-time backstop. classify's bash parse and the parses of the files `corvane scan`
// reads share it, each with limits of its own.
#pragma once

#include <tree_sitter/api.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "parse_tree.h"

namespace corvane {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define CORVANE_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define CORVANE_SANITIZED 1
#endif
#endif
// Sanitized builds stretch CPU-time limits by their slowdown, so that realistic input
// parses fully there as well, with the same margin.
#ifdef CORVANE_SANITIZED
inline constexpr std::int64_t kSanitizerSlowdown = 5;
#else
inline constexpr std::int64_t kSanitizerSlowdown = 1;
#endif

struct ParseLimits {
  std::uint32_t max_reports = 0;     // progress reports, one every 100 parser operations
  std::int64_t max_nanoseconds = 0;  // CPU time of the thread, sanitizer slowdown included
  std::size_t timed_from_bytes = 0;  // inputs this long are timed from the start
};

// The work one parse has done, seen from the runtime's progress reports.
class ParseBudget {
 public:
  // A long input may spend a while before the first report; a short one is timed from
  // its first report, so that most parses never read the clock.
  ParseBudget(std::size_t bytes, const ParseLimits& limits);
  bool is_spent();

 private:
  ParseLimits limits_;
  std::uint32_t reports_ = 0;
  std::int64_t start_ns_ = 0;
};

struct ParserDeleter {
  void operator()(TSParser* parser) const { ts_parser_delete(parser); }
};
using ParserPtr = std::unique_ptr<TSParser, ParserDeleter>;

// A parser for the grammar; the runtime refuses a grammar only when they were built for
// incompatible language versions, a fault of the build: it aborts with a message.
ParserPtr new_grammar_parser(const TSLanguage* language, std::string_view grammar);

// Null when the budget ran out. The parser is reset before and after a cancelled parse.
TreePtr parse_within(TSParser* parser, std::string_view text, ParseBudget& budget);

}  // namespace corvane
