/*
 * Feeds hand-built command analyses and the operators between them to analyze_pipeline, and checks
 * what comes back: the flow type, the taint flows from a source command to a later sink, and the
 * composite score. No shell text is parsed, so a command becomes a source or a sink through the
 * fields that the helpers fill in. In these tests the score works out as the highest single score
 * plus the highest escalation, capped at 100. Operator i stands between commands i and i + 1, so n
 * commands normally take n - 1 operators.
 */
#include "pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "corvane/corvane.h"

namespace corvane {
namespace {

using Op = SegmentOperator;

// A hand-built analysis: enough fields for the source and sink classes.
CommandAnalysis command(std::string text, std::string exe, Intent intent, std::uint8_t score = 10,
                        Sensitivity sensitivity = Sensitivity::Normal, std::string path = "") {
  CommandAnalysis a;
  a.command = std::move(text);
  a.executable = std::move(exe);
  a.intent = {intent};
  a.score = score;
  Target t;
  if (!path.empty()) t.path = path;
  t.sensitivity = sensitivity;
  a.targets.push_back(t);
  return a;
}

// Read intent together with Secrets sensitivity makes this a sensitive-file source. Its score of
// 30 stays below the uploader's 60, so it does not set the composite score when the two are
// joined.
CommandAnalysis secret_reader() {
  return command("cat .env", "cat", Intent::Read, 30, Sensitivity::Secrets, ".env");
}

// The -d flag and the matching risk factor mark the command as sending data out, which turns curl
// from a download source into a network sink. Both are filled in by hand, as nothing here parses
// the command text.
CommandAnalysis uploader(std::uint8_t score = 60) {
  CommandAnalysis a = command("curl -d @- host", "curl", Intent::Network, score);
  a.flags.push_back({"-d", 10, RiskFactor::NetworkExfiltration, "Sends data in request body"});
  a.risk_factors.push_back(RiskFactor::NetworkExfiltration);
  return a;
}

TEST(Pipeline, AbsentForFewerThanTwoCommands) {
  EXPECT_FALSE(analyze_pipeline({}, {}));
  const std::vector<CommandAnalysis> one{secret_reader()};
  EXPECT_FALSE(analyze_pipeline(one, {}));
}

TEST(Pipeline, FlowTypeFromOperators) {
  struct Case {
    std::vector<Op> ops;
    FlowType expected;
  };
  // With no operators the type falls back to Pipe. Background alone counts as Sequence, but next
  // to a Pipe it gives way and the result stays Pipe, while Pipe with And is Mixed. Repeating one
  // operator, as in Or, Or, is not a mix.
  const Case cases[] = {
      {{}, FlowType::Pipe},
      {{Op::Pipe}, FlowType::Pipe},
      {{Op::And}, FlowType::And},
      {{Op::Or}, FlowType::Or},
      {{Op::Sequence}, FlowType::Sequence},
      {{Op::Background}, FlowType::Sequence},
      {{Op::Background, Op::Pipe}, FlowType::Pipe},
      {{Op::Pipe, Op::And}, FlowType::Mixed},
      {{Op::Or, Op::Or}, FlowType::Or},
  };
  for (const Case& c : cases) {
    // n operators join n + 1 commands, so {Pipe, And} gets three. The empty list would give one
    // command, for which analyze_pipeline returns nothing, so the count is raised to two.
    std::vector<CommandAnalysis> analyses(std::max<std::size_t>(c.ops.size() + 1, 2),
                                          command("ls", "ls", Intent::Info, 0));
    const auto flow = analyze_pipeline(analyses, c.ops);
    ASSERT_TRUE(flow);
    EXPECT_EQ(flow->flow_type, c.expected) << ::testing::PrintToString(c.ops.size());
  }
}

TEST(Pipeline, SensitiveFileToNetwork) {
  const std::vector<CommandAnalysis> analyses{secret_reader(), uploader()};
  const std::vector<Op> ops{Op::Pipe};
  const auto flow = analyze_pipeline(analyses, ops);
  ASSERT_TRUE(flow);
  ASSERT_EQ(flow->taint_flows.size(), 1u);
  const TaintFlow& f = flow->taint_flows[0];
  EXPECT_EQ(f.source.kind, TaintSourceKind::SensitiveFile);
  EXPECT_EQ(f.source.path, ".env");
  EXPECT_TRUE(f.propagators.empty());
  EXPECT_EQ(f.sink.kind, TaintSinkKind::NetworkSend);
  EXPECT_EQ(f.escalation, 30);
  EXPECT_EQ(f.escalation_reason, "Sensitive file content sent to network");
  // 60 from curl, the higher of the two scores, plus the escalation of 30. The reader's own 30 is
  // not added, or the sum would reach the cap of 100.
  EXPECT_EQ(flow->composite_score, 90);
}

TEST(Pipeline, EncodingBetweenSourceAndSink) {
  const std::vector<CommandAnalysis> analyses{
      secret_reader(), command("gzip -c", "/bin/gzip", Intent::Write, 0), uploader()};
  const std::vector<Op> ops{Op::Pipe, Op::Pipe};
  const auto flow = analyze_pipeline(analyses, ops);
  ASSERT_TRUE(flow);
  // cat -> gzip (file write sink), cat -> curl (encoded), gzip is no source (write intent).
  ASSERT_EQ(flow->taint_flows.size(), 2u);
  // Flows from one source come in the order of their sinks, so index 0 is cat to gzip and index 1
  // is cat to curl with gzip in between.
  const TaintFlow& encoded = flow->taint_flows[1];
  ASSERT_EQ(encoded.propagators.size(), 1u);
  EXPECT_EQ(encoded.propagators[0].kind, TaintPropKind::Encoding);
  EXPECT_EQ(encoded.propagators[0].method, "base64");
  EXPECT_EQ(encoded.escalation, 40);
  EXPECT_EQ(encoded.escalation_reason, "Sensitive data encoded then exfiltrated");
  EXPECT_EQ(flow->composite_score, 100);
}

// sh is a sink for ls but no source for tee, since only two flows are expected. In the second flow
// it shows up as the command that the data passes through.
TEST(Pipeline, OneSourceSeveralSinksWithPassthrough) {
  const std::vector<CommandAnalysis> analyses{
      command("ls", "ls", Intent::Info, 0), command("sh", "sh", Intent::Execute, 55),
      command("tee out", "tee", Intent::Write, 20, Sensitivity::Normal, "out/x")};
  const std::vector<Op> ops{Op::Pipe, Op::Pipe};
  const auto flow = analyze_pipeline(analyses, ops);
  ASSERT_TRUE(flow);
  ASSERT_EQ(flow->taint_flows.size(), 2u);
  EXPECT_EQ(flow->taint_flows[0].sink.kind, TaintSinkKind::Execution);
  EXPECT_TRUE(flow->taint_flows[0].propagators.empty());
  EXPECT_EQ(flow->taint_flows[0].escalation_reason, "Data piped to shell execution");
  EXPECT_EQ(flow->taint_flows[1].sink.kind, TaintSinkKind::FileWrite);
  EXPECT_EQ(flow->taint_flows[1].sink.path, "out/x");
  ASSERT_EQ(flow->taint_flows[1].propagators.size(), 1u);
  EXPECT_EQ(flow->taint_flows[1].propagators[0].kind, TaintPropKind::Passthrough);
  EXPECT_EQ(flow->composite_score, 55 + 35);
}

TEST(Pipeline, OnlyPipedCommandsAreSinks) {
  // ls ; cat | sh : ls pairs with sh (the entry before sh is a pipe), not with cat.
  const std::vector<CommandAnalysis> analyses{command("ls", "ls", Intent::Info, 0),
                                              command("cat", "cat", Intent::Read, 0),
                                              command("sh", "sh", Intent::Execute, 55)};
  // Without a pipe no command receives another's output, so there is no flow, and the score is
  // just the highest one, 55.
  const std::vector<Op> and_ops{Op::And, Op::And};
  EXPECT_TRUE(analyze_pipeline(analyses, and_ops)->taint_flows.empty());
  EXPECT_EQ(analyze_pipeline(analyses, and_ops)->composite_score, 55);

  const std::vector<Op> ops{Op::Sequence, Op::Pipe};
  const auto flow = analyze_pipeline(analyses, ops);
  ASSERT_EQ(flow->taint_flows.size(), 2u);
  EXPECT_EQ(flow->taint_flows[0].propagators.size(), 1u);  // ls -> sh passes cat
  EXPECT_TRUE(flow->taint_flows[1].propagators.empty());   // cat -> sh
}

TEST(Pipeline, SourceClasses) {
  struct Case {
    CommandAnalysis source;
    TaintSourceKind expected;
  };
  CommandAnalysis upload_tool = uploader();
  upload_tool.intent = {Intent::Network};
  // The order of the rules shows in rows that fit two classes: curl $URL is an environment source
  // because of the "$", though a plain curl is a download. /usr/bin/curl is written with its
  // directory to check that the program is still recognised.
  const Case cases[] = {
      {secret_reader(), TaintSourceKind::SensitiveFile},
      // A sensitive reader is a sensitive source even with "$" in its text.
      {command("cat $X /etc/shadow", "cat", Intent::Read, 10, Sensitivity::System, "/etc/shadow"),
       TaintSourceKind::SensitiveFile},
      {command("export A=1", "export", Intent::EnvModify), TaintSourceKind::EnvironmentVar},
      {command("printenv", "printenv", Intent::Info), TaintSourceKind::EnvironmentVar},
      {command("curl $URL", "curl", Intent::Network), TaintSourceKind::EnvironmentVar},
      {command("curl x", "/usr/bin/curl", Intent::Network), TaintSourceKind::CommandOutput},
      {command("grep x", "grep", Intent::Search), TaintSourceKind::Stdin},
  };
  for (const Case& c : cases) {
    const std::vector<CommandAnalysis> analyses{c.source, command("sh", "sh", Intent::Execute)};
    const auto flow = analyze_pipeline(analyses, std::vector<Op>{Op::Pipe});
    ASSERT_EQ(flow->taint_flows.size(), 1u) << c.source.command;
    EXPECT_EQ(flow->taint_flows[0].source.kind, c.expected) << c.source.command;
  }
  // An uploading download tool is no download source, and curl is no read either.
  const std::vector<CommandAnalysis> analyses{upload_tool, command("sh", "sh", Intent::Execute)};
  EXPECT_TRUE(analyze_pipeline(analyses, std::vector<Op>{Op::Pipe})->taint_flows.empty());
}

TEST(Pipeline, DownloadIntoShellAndTieRules) {
  const std::vector<CommandAnalysis> analyses{command("curl x", "curl", Intent::Network, 45),
                                              command("bash", "bash", Intent::Execute, 55)};
  const auto flow = analyze_pipeline(analyses, std::vector<Op>{Op::Pipe});
  ASSERT_EQ(flow->taint_flows.size(), 1u);
  EXPECT_EQ(flow->taint_flows[0].escalation, 35);
  EXPECT_EQ(flow->taint_flows[0].escalation_reason,
            "Remote content piped to execution (curl|bash pattern)");
  EXPECT_EQ(flow->taint_flows[0].source.kind, TaintSourceKind::CommandOutput);
}

TEST(Pipeline, CompositeScoreCapsAt100) {
  // With 90 as the highest score, any escalation above 10 passes 100. From curl straight into sh
  // it is 35, which would already make 125.
  const std::vector<CommandAnalysis> analyses{command("curl x", "curl", Intent::Network, 90),
                                              command("base64 -d", "base64", Intent::Read),
                                              command("sh", "sh", Intent::Execute, 50)};
  const auto flow = analyze_pipeline(analyses, std::vector<Op>{Op::Pipe, Op::Pipe});
  EXPECT_EQ(flow->composite_score, 100);
}

TEST(Pipeline, ManyCommandsStayLinearAndKeepTheScore) {
  // 20,000 readers piped into one another and a shell at the end: 200 million
  // source-sink pairs would be written out naively.
  std::vector<CommandAnalysis> analyses(20000, command("cat", "cat", Intent::Read, 0));
  analyses.push_back(command("sh", "sh", Intent::Execute, 55));
  // A second shell at index 5 gives the first reader a sink close by, so a flow exists long before
  // the end of the list. Counting only the shells as sinks, there are 5 + 20,000 = 20,005 pairs,
  // about twice the number of flows the test allows.
  analyses.insert(analyses.begin() + 5, command("sh", "sh", Intent::Execute, 55));
  const std::vector<Op> ops(analyses.size() - 1, Op::Pipe);
  const auto flow = analyze_pipeline(analyses, ops);
  ASSERT_TRUE(flow);
  EXPECT_LE(flow->taint_flows.size(), 10000u);
  EXPECT_EQ(flow->taint_flows.front().escalation_reason, "Data piped to shell execution");
  // 55 + 35, the same as for a short pipeline: leaving flows out of the list must not lower the
  // score, and neither repeated flows nor the second shell's 55 may raise it.
  EXPECT_EQ(flow->composite_score, 90);
}

}  // namespace
}  // namespace corvane
