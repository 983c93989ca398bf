// Compact JSON text of analysis results: keys in field declaration order, enumerations
// as their serialized names, absent optionals as null. Everything is appended to the
// caller's buffer; texts are copied byte for byte apart from the escapes JSON needs.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "corvane/corvane.h"
#include "json_writer.h"

namespace corvane {
namespace {

using json::Writer;

// Each literal carries the comma, key and colon that belong before the next value, so literals and
// value calls must stay in pairs: dropping or moving one half still compiles but gives invalid
// JSON. A target without a path keeps its key, as `"path":null`.
void write_target(Writer& w, const Target& target) {
  w.raw(R"({"path":)");
  w.optional_string(target.path);
  w.raw(R"(,"scope":)");
  w.name_of(target.scope);
  w.raw(R"(,"sensitivity":)");
  w.name_of(target.sensitivity);
  w.raw('}');
}

// The writer has `number` overloads for the two 8-bit types only. Widening a numeric field to
// `int` would make the call ambiguous and stop the build; it would not silently cut the value.
void write_flag(Writer& w, const FlagAnalysis& flag) {
  w.raw(R"({"flag":)");
  w.string(flag.flag);
  w.raw(R"(,"modifier":)");
  w.number(flag.modifier);
  w.raw(R"(,"risk_factor":)");
  w.name_of(flag.risk_factor);
  w.raw(R"(,"description":)");
  w.string(flag.description);
  w.raw('}');
}

// The lambdas capture the writer by reference, so nested records go to the same buffer in order.
// `list` adds the brackets and commas itself and gives `[]` for an empty vector.
void write_command(Writer& w, const CommandAnalysis& command) {
  w.raw(R"({"command":)");
  w.string(command.command);
  w.raw(R"(,"executable":)");
  w.optional_string(command.executable);
  w.raw(R"(,"intent":)");
  w.name_list(command.intent);
  w.raw(R"(,"targets":)");
  w.list(command.targets, [&w](const Target& t) { write_target(w, t); });
  w.raw(R"(,"flags":)");
  w.list(command.flags, [&w](const FlagAnalysis& f) { write_flag(w, f); });
  w.raw(R"(,"score":)");
  w.number(command.score);
  w.raw(R"(,"risk_factors":)");
  w.name_list(command.risk_factors);
  w.raw(R"(,"reversibility":)");
  w.name_of(command.reversibility);
  w.raw(R"(,"capabilities":)");
  w.name_list(command.capabilities);
  w.raw('}');
}

void write_source(Writer& w, const TaintSource& source) {
  w.raw(R"({"type":)");
  w.name_of(source.kind);
  // Other kinds leave the key out and do not write null, so a reader has to look at `type` before
  // it looks for `path`.
  if (source.kind == TaintSourceKind::SensitiveFile) {
    w.raw(R"(,"path":)");
    w.string(source.path);
  }
  w.raw('}');
}

// Only the encoding step carries data, so it alone is an object.
void write_propagator(Writer& w, const TaintProp& prop) {
  // The elements of `propagators` therefore have two shapes: a plain string for the other kinds,
  // and an object such as `{"encoding":{"method":"base64"}}` for this one. The final literal
  // closes both braces.
  if (prop.kind != TaintPropKind::Encoding) {
    w.name_of(prop.kind);
    return;
  }
  w.raw(R"({"encoding":{"method":)");
  w.string(prop.method);
  w.raw("}}");
}

void write_sink(Writer& w, const TaintSink& sink) {
  w.raw(R"({"type":)");
  w.name_of(sink.kind);
  // As in write_source, the path is present for this one kind and omitted otherwise.
  if (sink.kind == TaintSinkKind::FileWrite) {
    w.raw(R"(,"path":)");
    w.string(sink.path);
  }
  w.raw('}');
}

void write_taint_flow(Writer& w, const TaintFlow& flow) {
  w.raw(R"({"source":)");
  write_source(w, flow.source);
  w.raw(R"(,"propagators":)");
  w.list(flow.propagators, [&w](const TaintProp& p) { write_propagator(w, p); });
  w.raw(R"(,"sink":)");
  write_sink(w, flow.sink);
  w.raw(R"(,"escalation":)");
  w.number(flow.escalation);
  w.raw(R"(,"escalation_reason":)");
  w.string(flow.escalation_reason);
  w.raw('}');
}

void write_pipeline(Writer& w, const std::optional<PipelineFlow>& pipeline) {
  // A null has to be written here because write_result has already put the key and its colon into
  // the buffer.
  if (!pipeline) {
    w.raw("null");
    return;
  }
  w.raw(R"({"flow_type":)");
  w.name_of(pipeline->flow_type);
  w.raw(R"(,"taint_flows":)");
  w.list(pipeline->taint_flows, [&w](const TaintFlow& f) { write_taint_flow(w, f); });
  w.raw(R"(,"composite_score":)");
  w.number(pipeline->composite_score);
  w.raw('}');
}

void write_mitre(Writer& w, const MitreMapping& mapping) {
  w.raw(R"({"technique_id":)");
  w.string(mapping.technique_id);
  w.raw(R"(,"technique_name":)");
  w.string(mapping.technique_name);
  w.raw(R"(,"tactic":)");
  w.string(mapping.tactic);
  w.raw('}');
}

// No newline follows the closing brace, so the array form of write_json can put a comma or bracket
// directly behind it.
void write_result(Writer& w, const AnalysisResult& result) {
  w.raw(R"({"command":)");
  w.string(result.command);
  w.raw(R"(,"score":)");
  w.number(result.score);
  w.raw(R"(,"level":)");
  w.name_of(result.level);
  w.raw(R"(,"quick_decision":)");
  w.name_of(result.quick_decision);
  w.raw(R"(,"reason":)");
  w.string(result.reason);
  w.raw(R"(,"risk_factors":)");
  w.name_list(result.risk_factors);
  w.raw(R"(,"sub_commands":)");
  w.list(result.sub_commands, [&w](const CommandAnalysis& c) { write_command(w, c); });
  w.raw(R"(,"pipeline_flow":)");
  write_pipeline(w, result.pipeline_flow);
  w.raw(R"(,"mitre_mappings":)");
  w.list(result.mitre_mappings, [&w](const MitreMapping& m) { write_mitre(w, m); });
  w.raw(R"(,"parse_confidence":)");
  w.name_of(result.parse_confidence);
  w.raw('}');
}

// A close upper guess of the text's size for unescaped texts, so that one reservation
// usually suffices: the fixed parts of each record plus its texts.
std::size_t estimate_size(const AnalysisResult& result) {
  // The constants are round allowances for keys and punctuation, not limits. An estimate that is
  // too low, for instance with many escapes, costs a reallocation but loses no output, since the
  // writer appends to a growing string.
  std::size_t size = 256 + result.command.size() + result.reason.size() +
                     24 * result.risk_factors.size() + 96 * result.mitre_mappings.size();
  for (const CommandAnalysis& c : result.sub_commands) {
    // Intents are not counted one by one; they draw on the fixed 192.
    size += 192 + c.command.size() + (c.executable ? c.executable->size() : 0) +
            64 * c.targets.size() + 24 * (c.risk_factors.size() + c.capabilities.size());
    for (const Target& t : c.targets) size += t.path ? t.path->size() : 0;
    for (const FlagAnalysis& f : c.flags) size += 80 + f.flag.size() + f.description.size();
  }
  if (result.pipeline_flow) {
    size += 64;
    for (const TaintFlow& f : result.pipeline_flow->taint_flows) {
      size += 160 + f.source.path.size() + f.sink.path.size() + f.escalation_reason.size() +
              32 * f.propagators.size();
    }
  }
  return size;
}

}  // namespace

void write_json(const AnalysisResult& result, std::string& out) {
  // `reserve` takes a total capacity, so the text already in the buffer has to be counted too. The
  // result is appended behind that text.
  out.reserve(out.size() + estimate_size(result));
  Writer w(out);
  write_result(w, result);
}

void write_json(std::span<const AnalysisResult> results, std::string& out) {
  // Two brackets and one byte per result for the commas: three results reserve 5 and use 4. An
  // empty span gives `[]`.
  std::size_t size = 2 + results.size();
  for (const AnalysisResult& r : results) size += estimate_size(r);
  out.reserve(out.size() + size);
  Writer w(out);
  w.raw('[');
  bool first = true;
  for (const AnalysisResult& r : results) {
    if (!first) w.raw(',');
    first = false;
    write_result(w, r);
  }
  w.raw(']');
}

}  // namespace corvane
